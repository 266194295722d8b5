#!/usr/bin/env bash
# Builds the package a second time with build-package.sh and requires the
# same bytes as the package in PACKAGE_DIR (the first build, made under
# umask 022, TZ=UTC and LC_ALL=C.UTF-8). The second build differs in what a
# reproducible build must not depend on: the folder it is built in (name and
# depth), the time of building, the umask, the time zone and the locale;
# both compile everything afresh (no ccache). Both take SOURCE_DATE_EPOCH
# from debian/changelog.
# Usage: reproducible-package.sh SOURCE_DIR PACKAGE_DIR SECOND_DIR
set -uo pipefail
src=$1
first=$(realpath "$2")
second=$3
BUILD_UMASK=002 BUILD_TZ=Asia/Shanghai BUILD_LC_ALL=C \
    bash "$(dirname "$0")/build-package.sh" "$src" "$second" "" "second-build/deeper" || exit 1
second=$(realpath "$second")

failures=0
for f in "$first"/*.deb; do
    name=$(basename "$f")
    if cmp -s "$f" "$second/$name"; then
        echo "ok   $name is the same, $(sha256sum <"$f" | cut -c1-16)"
        continue
    fi
    echo "FAIL $name differs"
    failures=$((failures + 1))
    [ -f "$second/$name" ] || continue
    # What differs: the listings (names, modes, owners, times), the
    # control files, then each file's bytes.
    diff <(dpkg-deb -c "$f") <(dpkg-deb -c "$second/$name") | head -n 20
    diff <(dpkg-deb -I "$f") <(dpkg-deb -I "$second/$name") | head -n 20
    rm -rf "$second/x1" "$second/x2"
    dpkg-deb -x "$f" "$second/x1" && dpkg-deb -x "$second/$name" "$second/x2"
    diff -rq "$second/x1" "$second/x2" | head -n 20
done
echo "$failures failed"
[ "$failures" -eq 0 ]
