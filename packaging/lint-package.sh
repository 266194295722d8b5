#!/usr/bin/env bash
# Holds the package that build-package.sh made to Debian's own checks:
# lintian on the .changes and the source package down to its informational
# and pedantic tags (hardening and unstripped sections, the files of debian/
# among them; debian/ overrides a tag only with its reason), blhc on dpkg-buildpackage's own log (the flags of
# dpkg-buildflags on every compile and link line), the AppStream validator
# on the installed metainfo, desktop-file-validate on the desktop entry, and
# man on the manual page.
# Exits 77 (skipped) only when one of those tools is missing and nothing
# else failed.
# Usage: lint-package.sh PACKAGE_DIR
set -uo pipefail
dir=$(realpath "$1")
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

changes=$(ls "$dir"/tallaro_*.changes 2>/dev/null | head -n 1)
debs=("$dir"/tallaro_*.deb)
deb=${debs[0]}
[ -f "$deb" ] && [ -f "$changes" ] && [ -f "$dir/build.log" ] && compgen -G "$dir/tallaro_*.dsc" >/dev/null ||
    { echo "FAIL no package, .changes, source package or build log in $dir"; exit 1; }
echo "package: $(basename "$changes")"
dpkg-deb -x "$deb" "$out/root"
usr=$out/root/usr
app_id=io.github.tallaro.tallaro

# Every tag fails, informational and pedantic ones included; overridden tags
# are listed (with their reasons in debian/) but pass.
lint() {
    local said
    said=$(lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$changes" "$dir"/tallaro_*.dsc 2>&1 |
           grep -v '^running with root privileges')
    [ -z "$said" ] || { echo "$said"; return 1; }
}
have lintian lintian && check "lintian --display-info --pedantic: no tag" lint

# dpkg-buildpackage's log names the host architecture (which hardening to
# expect where); PIE is the compiler's default on Debian (--debian), and
# immediate binding is asked for everywhere (--bindnow).
have blhc blhc && check "blhc: every compile and link line has Debian's flags" \
    blhc --debian --bindnow "$dir/build.log"

if have appstreamcli appstream; then
    # Quiet only when the validator has no remark at all, pedantic ones
    # included.
    validate() { appstreamcli validate --no-net --pedantic --no-color "$1" | grep -v '^✔ Validation was successful\.$'; [ "${PIPESTATUS[0]}" -eq 0 ]; }
    check "appstreamcli validate --pedantic: metainfo" validate "$usr/share/metainfo/$app_id.metainfo.xml"
    # The metainfo, its desktop entry and the icon as installed together.
    validate_tree() { appstreamcli validate-tree --no-net --pedantic --no-color "$out/root" | grep -v '^✔ Validation was successful\.$'; [ "${PIPESTATUS[0]}" -eq 0 ]; }
    check "appstreamcli validate-tree --pedantic" validate_tree
fi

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
