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
start_window_manager || exit 1
stdbuf -oL xev -root -event property >"$tmp/events" 2>/dev/null &
xev=$!
# A property change of our own on the root window shows that xev is watching.
_watching() { xprop -root -f _TALLARO_WATCH 8s -set _TALLARO_WATCH 1 && grep -q _TALLARO_WATCH "$tmp/events"; }
wait_until "xev to watch the root window" _watching
xprop -root -remove _TALLARO_WATCH
id="tallaro-launch-$$_TIME0"
if [ -n "$guard" ]; then
    LD_PRELOAD=$guard DESKTOP_STARTUP_ID=$id "$program" >/dev/null 2>"$tmp/err" &
else
    DESKTOP_STARTUP_ID=$id "$program" >/dev/null 2>"$tmp/err" &
fi
app=$!
trap 'kill $wm $xev $app 2>/dev/null; rm -rf "$tmp"' EXIT

# A sanitized start-up is many times slower: up to a minute.
WAIT_SECONDS=60
_main_or_ended() { visible_window "Tallaro Beta2017.2" || { kill -0 "$app" 2>/dev/null || echo ended; return 1; }; }
main=""
wait_until "the main window" _main_or_ended && main=$seen
if [ -z "$main" ]; then
    echo "FAIL the main window did not appear"
    cat "$tmp/err"
    exit 1
fi
check "start-up id on the main window" "_NET_STARTUP_ID(UTF8_STRING) = \"$id\"" "$(xprop -id "$main" _NET_STARTUP_ID)"
_ended_notice() { grep -q _NET_STARTUP_INFO_BEGIN "$tmp/events" && echo yes; }
expect "start-up notification ended" "yes" _ended_notice

at "$main" 764 336     # 使用结束 退出程序
wait_for_exit "$app"
check "exit status" "0" "$?"
check "nothing on standard error" "" "$(grep -v '^QStandardPaths' "$tmp/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
