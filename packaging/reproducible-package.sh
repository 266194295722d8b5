#!/usr/bin/env bash
# Builds the Debian package twice from copies of the source tree, the way the
# README shows (release preset, then CPack), and requires byte-identical
# packages. The two builds differ in everything a reproducible build must not
# depend on: the source and build directories (names and depth), the time of
# building, the umask and the time zone. Both take SOURCE_DATE_EPOCH from the
# last commit.
# Exits 77 (skipped) when the source tree is not a git checkout (no commit
# to date the package by).
# With KEEP_DIR, the first build's package and build log are left there
# (KEEP_DIR/tallaro_*.deb, KEEP_DIR/build.log), with the digest of the
# sources they were built from (KEEP_DIR/sources.sha256), for
# lint-package.sh, which then needs no build of its own.
# Usage: reproducible-package.sh SOURCE_DIR [PRESET [KEEP_DIR]]   (release, release-arm64, release-armhf)
set -uo pipefail
src=$(realpath "$1")
preset=${2:-release}
keep_dir=${3:-}
out=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$out"' EXIT; [ -n "${KEEP:-}" ] && echo "keeping $out"
if [ -n "$keep_dir" ]; then
    rm -rf "$keep_dir" && mkdir -p "$keep_dir" || exit 1
fi

SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null) ||
    { echo "SKIPPED: $src is not a git checkout"; exit 77; }
export SOURCE_DATE_EPOCH

# build NAME SOURCE_COPY UMASK TZ: copies the tracked files of the source tree
# (as they are in the working tree), builds in the preset's own build
# directory (build-PRESET inside the copy) and packs.
build() {
    local name=$1 copy=$2
    mkdir -p "$copy" "$out/deb-$name"
    (cd "$src" && git ls-files -z --cached | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$copy" || return 1
    ( umask "$3" && export TZ=$4 && cd "$copy" &&
      cmake --preset "$preset" && cmake --build --preset "$preset" --verbose &&
      cd "build-$preset" && cpack -G DEB -B "$out/deb-$name" ) >"$out/$name.log" 2>&1 ||
        { tail -n 40 "$out/$name.log"; echo "FAIL building the package ($name)"; return 1; }
}
echo "building the $preset preset twice (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
build first "$out/a/src" 022 UTC || exit 1
build second "$out/second-build/deeper/tallaro-source" 002 Asia/Shanghai || exit 1

first=$(ls "$out"/deb-first/tallaro_*.deb)
second=$(ls "$out"/deb-second/tallaro_*.deb)
echo "package: $(basename "$first") $(sha256sum <"$first" | cut -c1-16)"
if cmp -s "$first" "$second"; then
    echo "ok   the two packages are identical"
    if [ -n "$keep_dir" ]; then
        { cp "$first" "$keep_dir"/ && cp "$out/first.log" "$keep_dir/build.log" &&
          bash "$(dirname "$0")/sources-digest.sh" "$src" >"$keep_dir/sources.sha256"; } || exit 1
    fi
    exit 0
fi
echo "FAIL the two packages differ"
# What differs: the listings (names, modes, owners, times), the control
# files, then each file's bytes.
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -n 20
diff <(dpkg-deb -I "$first") <(dpkg-deb -I "$second") | head -n 20
dpkg-deb -x "$first" "$out/x-first" && dpkg-deb -x "$second" "$out/x-second"
diff -rq "$out/x-first" "$out/x-second" | head -n 20
grep -c "$out" -r "$out/x-second" 2>/dev/null | grep -v ':0$' | sed 's/^/build path in: /' | head
exit 1
