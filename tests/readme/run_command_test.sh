#!/usr/bin/env bash
# The README's run command as a new user types it, from the checkout:
# `bash tools/run` installs what is missing, builds the release preset and
# starts the program that the build made.
#   run_command_test.sh SOURCE_DIR VERSION
# Rows: without a display, the program's one line on standard error and
# status 1; `--version`, the version on standard output and status 0.
set -uo pipefail
source_dir=$1
version=$2
cd "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Without a display: no DISPLAY, no Wayland, no platform plugin chosen.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash tools/run >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "no display: status $status, not 1"
lines=$(wc -l <"$work/err")
[ "$lines" -eq 1 ] || fail "no display: $lines lines on standard error, not one"
grep -q '^tallaro: no display' "$work/err" || fail "no display: the line is not the program's"
echo "-- without a display: status $status, standard error:"
cat "$work/err"

bash tools/run --version >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "--version: status $status, not 0"
grep -qx "tallaro $version" "$work/out" || fail "--version: no line 'tallaro $version' on standard output"
echo "-- --version: status $status, standard output ends:"
tail -n 3 "$work/out"
[ -s "$work/err" ] && { echo "-- standard error:"; cat "$work/err"; }

[ "$failures" -eq 0 ] || exit 1
echo "the run command: 2 passed, 0 failed"
