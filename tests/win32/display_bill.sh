#!/usr/bin/env bash
# One bill through the X display: tallaro.exe under Wine, with a window
# manager, clicked and typed into with xdotool as a person would, step by
# step the bill that the transcript records for the Linux build. After each
# recorded step every control of every shown window must hold the bytes the
# transcript holds for it (GBK, compared in hex) and be enabled or disabled
# as there; only the time stamp at the head of the sales log differs, and is
# compared with its digits left out. The probe (a Windows program beside it)
# says where each control is and reads the texts back.
# Prices are typed key by key where the keystroke filter lets them through;
# the others are typed first (the filter must drop what it drops) and then
# pasted from the clipboard, which takes them as they are.
#   display_bill.sh TALLARO_EXE PROBE_EXE TRANSCRIPT WINE_RUN
#   DISPLAY_BILL_SHOT=FILE  a screenshot of the settled checkout, for eyes
# Run inside xvfb-run.
set -uo pipefail
exe=$1 probe_exe=$2 transcript=$3 wine_run=$4
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/../x11/lib.sh"
WAIT_SECONDS=${WAIT_SECONDS:-60}  # Wine starts slowly on a busy machine
export LC_ALL=C.UTF-8

MAIN="Tallaro Beta2017.2"
CHECKOUT="结账窗口"
probe() { "$wine_run" "$probe_exe" "$@" 2>/dev/null; }
hex() { printf '%s' "$1" | xxd -p | tr -d '\n'; }

# The sales log's first line with each run of digits as N: the time stamp
# keeps its words, loses the time. (No GBK byte of a Chinese character is an
# ASCII digit.)
stamp_free() {
    local name text rest
    while read -r name text rest; do
        [ "$name" == main.编辑框1 ] && text=$(printf '%s' "$text" | xxd -r -p | LC_ALL=C sed '1s/[0-9][0-9]*/N/g' | xxd -p | tr -d '\n')
        echo "$name $text${rest:+ $rest}"
    done
}
# What the transcript holds for STEP: its lines without the step's name,
# less the register state, which no window shows.
recorded() { awk -v s="$1 " 'index($0, s) == 1 { l = substr($0, length(s) + 1); if (l !~ /^state /) print l }' "$transcript" | stamp_free; }
shown() { probe texts | stamp_free; }

# step STEP: waits until the shown windows hold what the transcript holds for
# STEP; when they do not by the deadline, the lines that differ ("<" the
# transcript, ">" the screen).
step() {
    local want
    want=$(recorded "$1")
    if [ -z "$want" ]; then
        echo "FAIL no step \"$1\" in the transcript"
        failures=$((failures + 1))
        return
    fi
    _shows() {
        local got
        got=$(shown)
        [ "$got" == "$1" ] || { diff <(echo "$1") <(echo "$got") | grep '^[<>]'; return 1; }
    }
    wait_until "the texts of step \"$1\" (< transcript, > screen)" _shows "$want" && echo "ok   $1"
}

# Where the controls of the shown windows are, once WINDOW is among them.
declare -A place
learn_places() {  # learn_places WINDOW (main or checkout)
    _places() { probe places | grep "^$1\." | grep -v ' missing$'; }
    wait_until "the places of the $1 window's controls" _places "$1" || return 1
    local name x y
    while read -r name x y; do place[$name]="$x $y"; done <<<"$seen"
}
click() {  # click WINDOW.CONTROL
    # shellcheck disable=SC2086
    xdotool mousemove ${place[$1]} click 1
}
box() { probe texts | grep "^$1 " | cut -d' ' -f2; }  # box WINDOW.CONTROL: its text in hex
type_into() {  # type_into WINDOW.CONTROL TEXT: TEXT typed over what the box holds
    click "$1"
    xdotool key End shift+Home BackSpace
    printf '%s' "$2" | xdotool type --file -
}
paste_into() {  # paste_into WINDOW.CONTROL TEXT: the box's text replaced by a paste of TEXT
    printf '%s' "$2" | xclip -selection clipboard -i >/dev/null 2>&1
    _offered() { [ "$(xclip -o -selection clipboard 2>/dev/null)" == "$1" ]; }
    wait_until "the clipboard to offer \"$2\"" _offered "$2"
    click "$1"
    xdotool key End shift+Home BackSpace ctrl+v
}

# The windows stage runs its tests under a window manager already.
wmctrl -m >/dev/null 2>&1 || start_window_manager
"$wine_run" "$exe" >/dev/null 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null' EXIT

[ -n "$(wait_for_window "$MAIN")" ] || { echo "FAIL the main window did not appear"; exit 1; }
learn_places main
step loaded

click main.按钮1
step started

n=0
for button in 按钮3 按钮4 按钮5 按钮6 按钮7 按钮8 按钮9 按钮10 按钮11 按钮12; do
    click "main.$button"
    step "button $n"
    n=$((n + 1))
done
# shellcheck disable=SC2086
xdotool mousemove ${place[main.按钮3]} click --repeat 7 1
step "seven tenths"

for price in 3.5 0.01 12345.678 1e3 .5 -2.25 abc 99999999; do
    type_into main.编辑框2 "$price"
    kept=$(tr -cd '0-9.-' <<<"$price")
    expect "typed \"$price\": the box keeps \"$kept\"" "$(hex "$kept")" box main.编辑框2
    if [ "$kept" != "$price" ]; then
        paste_into main.编辑框2 "$price"
        expect "pasted \"$price\": the box holds it" "$(hex "$price")" box main.编辑框2
    fi
    click main.按钮13
    step "typed $(hex "$price")"
done

# The checkout: modal over the main window, settled twice, then the bill
# ends and the next begins on a fresh main window.
click main.按钮2
[ -n "$(wait_for_window "$CHECKOUT")" ] || { echo "FAIL the checkout window did not appear"; exit 1; }
learn_places checkout
step checkout
for received in 100000000 20.05; do
    type_into checkout.编辑框1 "$received"
    expect "typed \"$received\" as received" "$(hex "$received")" box checkout.编辑框1
    click checkout.按钮1
    step "settled $(hex "$received")"
done
[ -z "${DISPLAY_BILL_SHOT:-}" ] || import -window root "$DISPLAY_BILL_SHOT"
click checkout.按钮2
wait_for_gone "$CHECKOUT"
step ended
click main.按钮1
click main.按钮4
step "next bill"

click main.按钮14
wait_for_exit "$app"
check "the exit button: exit status" 0 "$?"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
