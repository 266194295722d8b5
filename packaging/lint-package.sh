#!/usr/bin/env bash
# Builds the Debian package the README's way (release preset, then CPack)
# into a scratch directory and holds it to Debian's own checks: lintian down
# to its informational tags (hardening among them), blhc on the build's
# compile and link lines (the flags of dpkg-buildflags on every one), the
# AppStream validator on the installed metainfo, desktop-file-validate on the
# desktop entry, and man on the manual page.
# Exits 77 (skipped) only when one of those tools is missing and nothing
# else failed.
# Given BUILT_DIR holding a package built that way from these very sources
# and its verbose build log (as reproducible-package.sh leaves them), it
# checks those instead of building; otherwise it builds.
# Usage: lint-package.sh SOURCE_DIR [PRESET [BUILT_DIR]]   (release, release-arm64 or release-armhf)
set -uo pipefail
src=$(realpath "$1")
preset=${2:-release}
built=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
missing=()
have() { command -v "$1" >/dev/null || { missing+=("$1 (package $2)"); return 1; }; }
check() {  # check NAME COMMAND...: passes when COMMAND succeeds and prints nothing
    local said
    said=$("${@:2}" 2>&1)
    local status=$?
    if [ $status -eq 0 ] && [ -z "$said" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1 (status $status)"
        [ -n "$said" ] && sed 's/^/     /' <<<"$said"
        failures=$((failures + 1))
    fi
}

if [ -n "$built" ] && [ -f "$built/build.log" ] && compgen -G "$built/tallaro_*.deb" >/dev/null &&
   [ "$(cat "$built/sources.sha256" 2>/dev/null)" == "$(bash "$(dirname "$0")/sources-digest.sh" "$src")" ]; then
    echo "checking the $preset package built in $built"
    mkdir -p "$out/deb" && cp "$built"/tallaro_*.deb "$out/deb/" && cp "$built/build.log" "$out/build.log" || exit 1
else
    echo "building the $preset preset in $out/build"
    if ! { cmake -S "$src" --preset "$preset" -B "$out/build" &&
           cmake --build "$out/build" --verbose &&
           (cd "$out/build" && cpack -G DEB -B "$out/deb"); } >"$out/build.log" 2>&1; then
        tail -n 40 "$out/build.log"
        echo "FAIL building the package"
        exit 1
    fi
fi
debs=("$out"/deb/tallaro_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL no tallaro_*.deb"; exit 1; }
echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$out/root"
usr=$out/root/usr
app_id=io.github.tallaro.tallaro

# Every tag down to the informational ones fails (missing hardening,
# sections left unstripped …); the package needs no overrides.
lint() {
    local said
    said=$(lintian --display-info --fail-on error,warning,info "$deb" 2>&1 | grep -v '^running with root privileges')
    [ -z "$said" ] || { echo "$said"; return 1; }
}
have lintian lintian && check "lintian --display-info: no tag" lint

# blhc reads a dpkg-buildpackage log: the header line names the architecture
# (where to expect which hardening); PIE is the compiler's default on Debian
# (--debian), immediate binding is asked for everywhere (--bindnow).
build_log_flags() {
    { echo "dpkg-buildpackage: info: host architecture $(dpkg-deb -f "$deb" Architecture)"
      cat "$out/build.log"; } >"$out/blhc.log"
    blhc --debian --bindnow "$out/blhc.log"
}
have blhc blhc && check "blhc: every compile and link line has Debian's flags" build_log_flags

if have appstreamcli appstream; then
    # Quiet only when the validator has no remark at all, pedantic ones
    # included.
    validate() { appstreamcli validate --no-net --pedantic --no-color "$1" | grep -v '^✔ Validation was successful\.$'; [ "${PIPESTATUS[0]}" -eq 0 ]; }
    check "appstreamcli validate --pedantic: metainfo" validate "$usr/share/metainfo/$app_id.metainfo.xml"
    # The metainfo, its desktop entry and the icon as installed together.
    validate_tree() { appstreamcli validate-tree --no-net --pedantic --no-color "$out/root" | grep -v '^✔ Validation was successful\.$'; [ "${PIPESTATUS[0]}" -eq 0 ]; }
    check "appstreamcli validate-tree --pedantic" validate_tree
fi

# gzip -9n: best compression (extra flags 2), neither the file's name nor
# its time stamp (flags 0, time 0), so that rebuilds give the same bytes.
gzip_header() {
    local f header=""
    for f in $(cd "$out/root" && find . -name '*.gz' | sort); do
        header=$(od -An -tu1 -j3 -N6 "$out/root/$f" | xargs)
        [ "$header" == "0 0 0 0 0 2" ] || echo "$f: flags, time and extra flags are $header"
    done
}
check "gzip -9n" gzip_header

have desktop-file-validate desktop-file-utils &&
    check "desktop-file-validate" desktop-file-validate "$usr/share/applications/$app_id.desktop"

if have man man-db && have groff groff-base; then
    page=$usr/share/man/man1/tallaro.1.gz
    check "man --warnings: manual page" sh -c 'man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null' _ "$page"
    shows_name() { MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^ *tallaro - counter-side cash tally' || echo "no NAME line"; }
    check "man -l shows the page" shows_name
fi

echo "$failures failed"
[ "$failures" -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: missing tools: ${missing[*]}"
    exit 77
fi
