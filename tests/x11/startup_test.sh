#!/usr/bin/env bash
# The program started as a desktop launcher starts it: DESKTOP_STARTUP_ID set.
# The launcher's start-up notification is answered (_NET_STARTUP_ID on the
# main window, a "remove" message to the root window), the window shows and
# the exit button ends the program with status 0, with nothing on standard
# error. Under ThreadSanitizer, $2 is the C library guard
# (tests/tsan/libc_guard.cpp), preloaded into the program alone, so that a
# thread reading the environment or the locale while another changes it is
# reported, and any report fails the run. Run inside xvfb-run; $1 is the
# program.
set -uo pipefail
program=$1
guard=${2:-}
. "$(dirname "$0")/lib.sh"

tmp=$(mktemp -d)
start_window_manager
xev -root -event property >"$tmp/events" 2>/dev/null &
xev=$!
sleep 0.5
id="tallaro-launch-$$_TIME0"
if [ -n "$guard" ]; then
    LD_PRELOAD=$guard DESKTOP_STARTUP_ID=$id "$program" >/dev/null 2>"$tmp/err" &
else
    DESKTOP_STARTUP_ID=$id "$program" >/dev/null 2>"$tmp/err" &
fi
app=$!
trap 'kill $wm $xev $app 2>/dev/null; rm -rf "$tmp"' EXIT

# A sanitized start-up is many times slower: up to a minute.
main=""
for _ in $(seq 1 600); do
    main=$(xdotool search --onlyvisible --name '^Tallaro Beta2017.2$' 2>/dev/null | head -n 1)
    [ -n "$main" ] || ! kill -0 "$app" 2>/dev/null && break
    sleep 0.1
done
if [ -z "$main" ]; then
    echo "FAIL the main window did not appear"
    cat "$tmp/err"
    exit 1
fi
sleep 1
check "start-up id on the main window" "_NET_STARTUP_ID(UTF8_STRING) = \"$id\"" "$(xprop -id "$main" _NET_STARTUP_ID)"
check "start-up notification ended" "yes" \
    "$(grep -q '_NET_STARTUP_INFO_BEGIN' "$tmp/events" && echo yes)"

at "$main" 764 336     # 使用结束 退出程序
for _ in $(seq 1 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app"
check "exit status" "0" "$?"
check "nothing on standard error" "" "$(grep -v '^QStandardPaths' "$tmp/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
