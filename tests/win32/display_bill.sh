#!/usr/bin/env bash
# One bill through the X display: tallaro.exe under Wine, with a window
# manager, clicked and typed into with xdotool as a person would. The probe
# (a Windows program beside it) says where each control is and reads back
# what it shows; the texts must be the bytes that the Linux build's
# transcript holds for the same steps: the sales log (after its time stamp)
# and the running total after each fixed price, tenths and typed price. Then
# the checkout: a received amount typed and settled, the bill ended, a fresh
# main window. Run inside xvfb-run.
#   display_bill.sh TALLARO_EXE PROBE_EXE TRANSCRIPT WINE_RUN
set -uo pipefail
exe=$1 probe_exe=$2 transcript=$3 wine_run=$4
. "$(dirname "$0")/../x11/lib.sh"
WAIT_SECONDS=${WAIT_SECONDS:-60}  # Wine starts slowly on a busy machine
# Titles and control names reach the probe as UTF-8 arguments.
export LC_ALL=C.UTF-8

MAIN="Tallaro Beta2017.2"
CHECKOUT="结账窗口"
probe() { "$wine_run" "$probe_exe" "$@" 2>/dev/null; }
text() { probe text "$@"; }
# The sales log without its first line, the time stamp: as GBK hex.
log_after_stamp() { text "$MAIN" 编辑框1 | xxd -r -p | sed 1d | xxd -p | tr -d '\n'; }
# What the transcript holds for STEP and CONTROL (hex), or the log after its
# time stamp.
want() { awk -v k="$1 $2" 'substr($0, 1, length(k) + 1) == k " " {print substr($0, length(k) + 2); exit}' "$transcript"; }
want_log() { want "$1" main.编辑框1 | xxd -r -p | sed 1d | xxd -p | tr -d '\n'; }
hex() { printf '%s' "$1" | xxd -p | tr -d '\n'; }

click() {  # click TITLE CONTROL
    local at
    wait_until "$2 of $1 on the screen" probe where "$1" "$2" >/dev/null || return 1
    at=$seen
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
}
type_into() {  # type_into TITLE CONTROL TEXT: what the box then shows is TEXT
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 30 "$3"
    expect "typed \"$3\" into $2" "$(hex "$3")" text "$1" "$2"
}

start_window_manager
"$wine_run" "$exe" >/dev/null 2>&1 &
app=$!
trap 'kill $wm 2>/dev/null; kill $app 2>/dev/null' EXIT

[ -n "$(wait_for_window "$MAIN")" ] || { echo "FAIL the main window did not appear"; exit 1; }
expect "fresh main window: total" "$(want loaded main.编辑框3)" text "$MAIN" 编辑框3

click "$MAIN" 按钮1
expect "bill started: the log after its time stamp" "$(want_log started)" log_after_stamp

step=0
for button in 按钮3 按钮4 按钮5 按钮6 按钮7 按钮8 按钮9 按钮10 按钮11 按钮12; do
    click "$MAIN" "$button"
    expect "fixed price $button: total" "$(want "button $step" main.编辑框3)" text "$MAIN" 编辑框3
    step=$((step + 1))
done
for _ in 1 2 3 4 5 6 7; do
    before=$(text "$MAIN" 编辑框3)
    click "$MAIN" 按钮3
    wait_until "a tenth added" sh -c '[ "$("$0" "$1" text "$2" 编辑框3 2>/dev/null)" != "$3" ]' \
        "$wine_run" "$probe_exe" "$MAIN" "$before" >/dev/null
done
expect "seven tenths: total" "$(want "seven tenths" main.编辑框3)" text "$MAIN" 编辑框3
expect "seven tenths: the log after its time stamp" "$(want_log "seven tenths")" log_after_stamp

for price in 3.5 0.01 12345.678; do
    type_into "$MAIN" 编辑框2 "$price"
    click "$MAIN" 按钮13
    expect "typed $price: total" "$(want "typed $(hex "$price")" main.编辑框3)" text "$MAIN" 编辑框3
done
expect "typed prices: the log after its time stamp" "$(want_log "typed $(hex 12345.678)")" log_after_stamp

# The checkout: modal over the main window, settled, then the bill ends.
click "$MAIN" 按钮2
[ -n "$(wait_for_window "$CHECKOUT")" ] || echo "FAIL the checkout window did not appear"
type_into "$CHECKOUT" 编辑框1 100000000
before=$(text "$CHECKOUT" 标签5)
click "$CHECKOUT" 按钮1
wait_until "the change shown" sh -c '[ "$("$0" "$1" text "$2" 标签5 2>/dev/null)" != "$3" ]' \
    "$wine_run" "$probe_exe" "$CHECKOUT" "$before" >/dev/null
click "$CHECKOUT" 按钮2
wait_for_gone "$CHECKOUT"
expect "bill ended: a fresh main window's total" "$(want loaded main.编辑框3)" text "$MAIN" 编辑框3
expect "bill ended: a fresh main window's log" "$(want loaded main.编辑框1)" text "$MAIN" 编辑框1

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
