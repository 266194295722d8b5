#!/usr/bin/env bash
# Memory runs out inside Qt: a paste of 60 MB into the custom price box of a
# program limited to less address space than the paste needs. It must end as
# the program's own exhaustion does: the error box "错误" naming the failed
# request (its size is the one malloc was refused), then status 255 once OK is pressed; never an abort.
# Usage (inside xvfb-run): memory_limit_test.sh PROGRAM
set -u
program=$1
. "$(dirname "$0")/lib.sh"
start_window_manager || exit 1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# 60 million digits: as UTF-16 the box's text alone is 120 MB.
head -c 60000000 /dev/zero | tr '\0' '7' | xclip -selection clipboard -i >/dev/null 2>&1
_offered() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -x UTF8_STRING; }
wait_until "the paste on the clipboard" _offered >/dev/null

if readelf -d "$program" | grep -q 'NEEDED.*libasan'; then
    # The sanitizer reserves terabytes of shadow memory, so no address-space
    # limit can apply: its allocator refuses the large requests instead.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=100"
    "$program" 2>"$err" &
else
    (ulimit -v 900000; exec "$program" 2>"$err") &
fi
pid=$!
main=$(wait_for_window 'Tallaro Beta2017.2')
check "main window" yes "$([ -n "$main" ] && echo yes)"
at "$main" 496 256        # 开始收银
at "$main" 544 200        # the custom price box
xdotool key ctrl+v
_box_or_ended() { visible_window "错误" || { kill -0 "$pid" 2>/dev/null || echo ended; return 1; }; }
box=""
wait_until "the error box" _box_or_ended && box=$seen
check "error box shown" yes "$([ -n "$box" ] && echo yes)"
if [ -n "$box" ]; then
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
fi
wait_for_exit "$pid"
check "exit status" 255 "$?"
check "no abort on standard error" "" "$(grep -iE 'terminate|abort|bad_alloc' "$err")"
kill "$wm" 2>/dev/null
[ "$failures" -eq 0 ]
