#!/usr/bin/env bash
# Runs the package's autopkgtest (debian/tests) on this machine (the null
# virt server): autopkgtest installs the package that build-package.sh made,
# with what the tests depend on, and runs them. A package that was not
# installed before is removed afterwards. Other installs on the machine take
# the same lock (TALLARO_APT_LOCK), so that no two apt runs meet.
# Exits 77 (skipped) without autopkgtest or without root (installing needs
# it).
# Usage: autopkgtest-package.sh SOURCE_DIR PACKAGE_DIR
set -uo pipefail
src=$(realpath "$1")
dir=$(realpath "$2")
command -v autopkgtest >/dev/null || { echo "SKIPPED: no autopkgtest (package autopkgtest)"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: autopkgtest with the null server installs the package: needs root"; exit 77; }
debs=("$dir"/tallaro_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL no tallaro_*.deb in $dir"; exit 1; }
installed=$(dpkg-query -W -f='${Status}' tallaro 2>/dev/null | grep -c 'install ok installed')
out=$(mktemp -d)
trap 'rm -rf "$out"; [ "$installed" -gt 0 ] || dpkg --purge tallaro >/dev/null 2>&1' EXIT
# The tests come from the tracked files alone, not from build folders.
mkdir -p "$out/src"
(cd "$src" && git ls-files -z --cached | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$out/src" || exit 1
flock "${TALLARO_APT_LOCK:-/tmp/tallaro-apt.lock}" \
    autopkgtest --output-dir "$out/results" "${debs[0]}" "$out/src" -- null
