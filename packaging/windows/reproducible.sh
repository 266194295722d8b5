#!/usr/bin/env bash
# Builds the Windows zip and installer a second time, from a copy of the
# source tree in another, deeper directory, with another umask and time zone,
# and requires the same bytes as those of BUILD_DIR: the program as shipped
# (stripped), the zip and the installer. Both take SOURCE_DATE_EPOCH from the
# last commit. (The program as built keeps its debugging information, which
# is not shipped and names the build's directories.)
# Usage: reproducible.sh SOURCE_DIR BUILD_DIR PRESET
set -uo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
preset=$3
out=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "keeping $out" || trap 'rm -rf "$out"' EXIT
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct) || exit 1
export SOURCE_DATE_EPOCH
targets=(tallaro_zip tallaro_installer)
# Made afresh with this SOURCE_DATE_EPOCH.
rm -f "$build"/packaging/windows/*.zip "$build"/packaging/windows/*-setup.exe
cmake --build "$build" --target "${targets[@]}" >"$out/first.log" 2>&1 ||
    { tail -n 30 "$out/first.log"; echo "FAIL building the packages in $build"; exit 1; }

copy=$out/second-build/deeper/tallaro-source
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --no-recursion) |
    tar -xf - -C "$copy" || exit 1
( umask 002 && export TZ=Asia/Shanghai && cd "$copy" &&
  cmake --preset "$preset" -B "$copy/b" -DBUILD_TESTING=OFF && cmake --build "$copy/b" --target "${targets[@]}" ) \
    >"$out/second.log" 2>&1 || { tail -n 30 "$out/second.log"; echo "FAIL building the packages again"; exit 1; }

failures=0
for f in packaging/windows/stage-zip/*/tallaro.exe packaging/windows/*.zip packaging/windows/*-setup.exe; do
    for first in "$build"/$f; do
        rel=${first#"$build"/}
        if cmp -s "$first" "$copy/b/$rel"; then
            echo "ok   $rel is the same in both builds ($(stat -c %s "$first") bytes)"
        else
            echo "FAIL $rel differs between the builds"
            cmp "$first" "$copy/b/$rel" | head -n 3
            failures=$((failures + 1))
        fi
    done
done
[ $failures -eq 0 ]
