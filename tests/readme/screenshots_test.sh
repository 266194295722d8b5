#!/usr/bin/env bash
# The README's pictures are remade by `bash tools/screenshots`: it builds the
# release preset, runs the program on a virtual X server with a window
# manager, enters a bill and saves both windows. Here into a folder of the
# test's own; each picture must be its window at its form's outer size, and
# the program must have ended by its exit button (the script waits for it).
#   screenshots_test.sh SOURCE_DIR
set -uo pipefail
cd "$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

OUT=$out bash tools/screenshots
status=$?
[ "$status" -eq 0 ] || fail "tools/screenshots: status $status"
for row in "main-window.png 926x506" "checkout-window.png 619x386"; do
    read -r file size <<<"$row"
    if [ ! -s "$out/$file" ]; then
        fail "$file was not saved"
        continue
    fi
    got=$(identify -format '%wx%h' "$out/$file")
    [ "$got" = "$size" ] || fail "$file is $got, not $size"
done
[ "$failures" -eq 0 ] || exit 1
echo "the screenshots: 2 passed, 0 failed"
