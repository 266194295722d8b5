#!/usr/bin/env bash
# Every road by which input reaches the controls of the two windows on a real
# desktop (Xvfb and openbox), each row checking what the control may take:
# - the read-only boxes (the sales log, the total box) change by no road, and
#   still scroll, select and copy;
# - the number boxes (the custom price box, the amount received box) filter
#   what is typed, by keys or an input method, character by character, take a
#   paste or a drop as it is up to its first line break, and keep the
#   shortcuts (select all, undo, paste, copy);
# - the main window, blocked while the checkout is open, takes nothing, not
#   even the focus, by no road: mouse, drop, AT-SPI; it reports its controls
#   disabled to AT-SPI meanwhile; a click on it brings the checkout back, and
#   only such a click undoes the cashier's own minimise of the checkout.
# The roads: fcitx5 with pinyin (its own configuration, a private session
# bus), keys with modifiers, an XDND drag from another program, an AT-SPI
# client, window-manager minimise and close.
#
# Run inside xvfb-run with a 1280x1024 screen: $1 is the program, $2 the drag
# source (tests/x11/drag_source.cpp). Prints one "ok - ROW" or
# "not ok - ROW: expected X, got Y" per row and fails if any row failed or
# none ran.
set -uo pipefail
program=$1
drag_source=$2
here=$(cd "$(dirname "$0")" && pwd)

# A home of its own (the input method's configuration, the AT-SPI bus's
# socket) and a private session bus for fcitx5 and AT-SPI.
if [ -z "${INPUT_ROADS_SESSION:-}" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
    export XDG_RUNTIME_DIR=$tmp/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/fcitx5/conf" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # US keyboard first, pinyin second; inactive at start, one state for all
    # input contexts, switched on and off by fcitx5-remote.
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
    cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Hotkey]
EnumerateWithTriggerKeys=True

[Hotkey/TriggerKeys]
0=Control+space

[Behavior]
ActiveByDefault=False
ShareInputState=All
ShowInputMethodInformation=False
EOF
    # No prediction, no cloud: "a" and space commit the first candidate.
    cat >"$XDG_CONFIG_HOME/fcitx5/conf/pinyin.conf" <<'EOF'
CloudPinyinEnabled=False
Prediction=False
EOF
    # Quick phrases, which pinyin offers after "v": digit strings that the
    # input method commits as a whole.
    mkdir -p "$XDG_DATA_HOME/fcitx5/data"
    printf 'num 12.5\nmix 1a2\n' >"$XDG_DATA_HOME/fcitx5/data/QuickPhrase.mb"
    INPUT_ROADS_SESSION=1 dbus-run-session -- bash "$0" "$@"
    status=$?
    # What the session started may still be writing its state on its way
    # out: the home goes once nothing writes into it any more.
    . "$here/lib.sh"
    wait_until "the session's programs to leave $tmp" rm -rf "$tmp"
    exit $status
fi

. "$here/lib.sh"
atspi() { timeout 20 /usr/bin/python3 "$here/atspi_client.py" "$@"; }

MAIN="Tallaro Beta2017.2"
CHECKOUT="结账窗口"
text() { atspi text "$@"; }
log_text() { text "$MAIN" 销售记录 edit; }
total_text() { text "$MAIN" 目前金额总计 edit; }
price_text() { text "$MAIN" 自定义价格 edit; }
received_text() { text "$CHECKOUT" 实收金额 edit; }
last_log_line() { log_text | tail -n 1; }
selected() { atspi selected "$1" "$2" edit; }
alive() { kill -0 "$app" 2>/dev/null && echo yes || echo no; }

# Controls, in client coordinates of their windows.
LOG="232 244"
TOTAL="584 326"
PRICE="612 210"
RECEIVED="248 226"
START="592 276"
CHECKOUT_BUTTON="804 276"
EXIT_BUTTON="850 336"  # its right-hand part, beside the checkout window
ABOUT="600 410"        # the About text, a label
TWO="800 72"
# The main window's client area on the screen.
MAIN_X=$((177 + CLIENT_X))
MAIN_Y=$((259 + CLIENT_Y))

clear_box() {  # clear_box WINDOW X Y: click into it, select all, erase
    at "$1" "$2" "$3"
    xdotool key ctrl+a BackSpace
}
copied() {  # copied WINDOW X Y: select all and copy there, as the clipboard has it
    to_clipboard '<nothing>'
    at "$1" "$2" "$3"
    xdotool key ctrl+a ctrl+c
    _changed() { local t; t=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) && [ "$t" != "<nothing>" ] && printf '%s' "$t"; }
    wait_until "the copy on the clipboard" _changed >&2
    printf '%s' "$seen"
}
# The program's popup windows on screen (a context menu is one), and
# whether more of them show than before.
popups() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort; }
more_popups() { [ "$(popups | wc -l)" -gt "$(printf '%s\n' "$1" | grep -c .)" ]; }
# xclip stays behind as the clipboard's owner: not on the caller's output.
to_clipboard() { printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1; }

# The input method, on and off for every input context at once; on needs
# a box with the focus, and prints the state: "2 pinyin" when on.
im_state() { echo "$(fcitx5-remote 2>/dev/null) $(fcitx5-remote -n 2>/dev/null)"; }
im_on() {
    _switched_on() { fcitx5-remote -o 2>/dev/null; im_state; [ "$(im_state)" == "2 pinyin" ]; }
    wait_until "the input method to switch on" _switched_on >/dev/null
    im_state
}
im_off() { fcitx5-remote -c 2>/dev/null; }
# The keys reach the input method in order (the toolkit hands them on one by
# one over one bus connection), and what it commits comes back in that
# order, ahead of its answer to any later key: a row waits for what the
# commit shows, or for a later key's effect where the commit shows nothing.
im_keys() { xdotool key "$@" space; }  # im_keys KEY...: then space for the first candidate
im_type() { im_keys a; }               # pinyin "a": 啊
im_phrase() { im_keys v "$@"; }        # im_phrase LETTERS: that quick phrase
# A read-only box shows no key's effect but a selection: after ROAD's input,
# Ctrl+A in the same box, its selection of everything proves that the box
# has had what came before it.
select_all_after() {  # select_all_after WINDOW NAME
    xdotool key ctrl+a
    poll all selected "$1" "$2" >/dev/null
}

# A drag from the drag source's band to the point X Y of the screen,
# released there once the window under the pointer has answered: "takes"
# where the answer is a copy, "refuses" where it is a refusal. The drag
# source says how the drag goes (drag_source.cpp); a refusal changes the
# action only after a copy, so a refused drag passes the source's own text
# box first, which takes text. Where the window at X Y takes the drop
# against the row's word, the answer waited for never comes and the wait
# fails.
source_says() {  # source_says FROM LINE: LINE among the source's lines past FROM
    tail -n +"$(($1 + 1))" "$HOME/source.out" | grep -qx "$2" || { tail -n 1 "$HOME/source.out"; return 1; }
}
drag_to() {  # drag_to X Y takes|refuses
    local info x y from
    info=$(xwininfo -id "$source")
    x=$(($(awk '/Absolute upper-left X/ {print $4}' <<<"$info") + 100))
    y=$(($(awk '/Absolute upper-left Y/ {print $4}' <<<"$info") + 20))
    from=$(wc -l <"$HOME/source.out")
    xdotool mousemove --sync "$x" "$y" mousedown 1
    wait_until "the drag to start" source_says "$from" "drag started"
    if [ "$3" == refuses ]; then
        xdotool mousemove --sync "$x" $((y + 40))
        wait_until "the source's box to take the drag" source_says "$from" "drag action 1"
        from=$(wc -l <"$HOME/source.out")
        xdotool mousemove --sync "$1" "$2"
        wait_until "the window at $1 $2 to refuse the drag" source_says "$from" "drag action 0"
    else
        xdotool mousemove --sync "$1" "$2"
        wait_until "the window at $1 $2 to take the drag" source_says "$from" "drag action 1"
    fi
    xdotool mouseup 1
    wait_until "the drag to end" source_says "$from" "drag ended [01]"
}

start_program() {
    QT_IM_MODULE=fcitx QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >/dev/null 2>&1 &
    app=$!
    main=$(wait_for_window "$MAIN")
    [ -n "$main" ] || { row "the main window appears" "a window" ""; finish; }
    # Clicks go where the window manager has put the window; tools find it
    # on the accessibility bus.
    wait_for_managed "$main"
    poll "$main" xdotool getactivewindow >/dev/null
    poll "frame -" atspi window "$MAIN" >/dev/null
}
open_checkout() {
    at "$main" $CHECKOUT_BUTTON
    checkout=$(wait_for_window "$CHECKOUT")
    [ -n "$checkout" ] || { row "the checkout window appears" "a window" ""; finish; }
    wait_for_managed "$checkout"
    poll "$checkout" xdotool getactivewindow >/dev/null
}

# A wait that ran out counts as a failure too, even where its row went on
# to pass.
finish() {
    kill "$app" 2>/dev/null
    [ $((passed + failed)) -gt 0 ] || echo "no row ran"
    echo "$passed passed, $failed failed, $failures waits ran out"
    [ "$passed" -gt 0 ] && [ "$failed" -eq 0 ] && [ "$failures" -eq 0 ]
    exit
}

start_window_manager || exit 1
app=""
source_pid=""
fcitx_pid=""
trap 'kill $wm $source_pid $fcitx_pid $app 2>/dev/null; wait 2>/dev/null' EXIT
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
fcitx5 -D --disable=classicui,clipboard,emoji,kimpanel,notificationitem,notifications,unicode,wayland,waylandim,xim,fcitx4frontend,ibusfrontend \
    >"$HOME/fcitx5.log" 2>&1 &
fcitx_pid=$!
QT_IM_MODULE=fcitx "$drag_source" $'DND\nxyz' >"$HOME/source.out" 2>/dev/null &
source_pid=$!
source=$(wait_for_window "drag source")

# --- The main window during a bill ---------------------------------------
start_program
at "$main" $START
at "$main" $TWO
row "the bill has started (the sales log read through AT-SPI)" "第1件商品，金额 2.0 元" \
    "$(poll "第1件商品，金额 2.0 元" last_log_line)"
log=$(log_text)
total=$(total_text)

# Read-only boxes scroll, select and copy. Enough entries for the sales log
# to scroll; a write shows it from its first line.
read -r x y <<<"$TWO"
xdotool mousemove --window "$main" $((x + CLIENT_X)) $((y + CLIENT_Y)) click --repeat 40 --delay 40 1
row "read-only: the sales log at its top after 40 more entries" "第41件商品，金额 2.0 元 0" \
    "$(poll "第41件商品，金额 2.0 元" last_log_line) $(atspi scrolled "$MAIN" 销售记录 edit)"
scrolled_down() { [ "$(atspi scrolled "$MAIN" 销售记录 edit)" -gt 0 ] && echo yes || echo no; }
read -r x y <<<"$LOG"
xdotool mousemove --window "$main" $((x + CLIENT_X)) $((y + CLIENT_Y)) click --repeat 3 --delay 50 5
row "read-only: the wheel scrolls the sales log" "yes" "$(poll yes scrolled_down)"
log=$(log_text)
total=$(total_text)
row "read-only: the sales log selects and copies" "$log" "$(copied "$main" $LOG)"
row "read-only: the total box selects and copies" "$total" "$(copied "$main" $TOTAL)"

# Keys with modifiers into the custom price box: those that only make a
# character obey the filter, the shortcuts work.
# Each "makes nothing" row types a digit after the keys under test: the box
# takes keys in the order the X server hands them on, so once the digit
# shows, the keys before it have been handled, and the box holds the digit
# alone.
clear_box "$main" $PRICE
xdotool key ctrl+alt+comma ctrl+alt+equal super+a 1
row "keys: ctrl+alt+comma, ctrl+alt+equal, super+a make nothing in the custom price box" "1" "$(poll 1 price_text)"
clear_box "$main" $PRICE
xdotool type --delay 50 "45"
row "keys: digits typed into the custom price box" "45" "$(poll 45 price_text)"
xdotool key ctrl+a
xdotool type "6"
row "keys: ctrl+a selects all in the custom price box" "6" "$(poll 6 price_text)"
xdotool key ctrl+z
row "keys: ctrl+z undoes in the custom price box" "45" "$(poll 45 price_text)"
to_clipboard $'7x\n8'
xdotool key ctrl+a ctrl+v
row "keys: ctrl+v pastes into the custom price box, up to the line break" "7x" "$(poll 7x price_text)"
row "keys: ctrl+c copies from the custom price box" "7x" "$(copied "$main" $PRICE)"

# The other roads of a paste, up to the line break as well: the middle
# button pastes the primary selection, the context menu's 粘贴 (its P) the
# clipboard.
clear_box "$main" $PRICE
printf '%s' $'3m\n4' | xclip -selection primary >/dev/null 2>&1
xdotool mousemove --window "$main" $((${PRICE% *} + CLIENT_X)) $((${PRICE#* } + CLIENT_Y)) click 2
row "middle button: the selection pastes into the custom price box, up to the line break" "3m" "$(poll 3m price_text)"
clear_box "$main" $PRICE
to_clipboard $'9n\n1'
menus=$(popups)
xdotool mousemove --window "$main" $((${PRICE% *} + CLIENT_X)) $((${PRICE#* } + CLIENT_Y)) click 3
wait_until "the context menu" more_popups "$menus" >/dev/null
xdotool key p
row "context menu: 粘贴 pastes into the custom price box, up to the line break" "9n" "$(poll 9n price_text)"

# The input method: pinyin "a" and space commit 啊; quick phrases commit
# digit strings.
at "$main" $PRICE
row "input method: pinyin on" "2 pinyin" "$(im_on)"
# The keys go to the other program once it holds the focus: the X server
# hands it the focus ahead of the keys.
xdotool mousemove --window "$source" 100 60 click 1
poll "$source" xdotool getactivewindow >/dev/null
im_type
row "input method: pinyin commits into a plain box of another program" "啊" "$(poll 啊 tail -n 1 "$HOME/source.out")"
at "$main" $LOG
im_type
select_all_after "$MAIN" 销售记录
row "input method: the sales log unchanged" "$log" "$(log_text)"
log=$(log_text)
at "$main" $TOTAL
im_type
select_all_after "$MAIN" 目前金额总计
row "input method: the total box unchanged" "$total" "$(total_text)"
total=$(total_text)
# What stays out of a number box shows as the box holding the quick phrase
# committed after it, alone.
clear_box "$main" $PRICE
im_type
im_phrase n u m
row "input method: 啊 stays out of the custom price box" "12.5" "$(poll 12.5 price_text)"
clear_box "$main" $PRICE
im_phrase n u m
row "input method: a committed 12.5 goes into the custom price box" "12.5" "$(poll 12.5 price_text)"
clear_box "$main" $PRICE
im_phrase m i x
row "input method: a committed 1a2 is filtered character by character" "12" "$(poll 12 price_text)"
clear_box "$main" $PRICE
xdotool type --delay 50 "12"
row "input method: digits still reach the custom price box" "12" "$(poll 12 price_text)"
im_off

# Drops from another program: into the custom price box as a paste, into
# the sales log nothing.
clear_box "$main" $PRICE
drag_to $((MAIN_X + 612)) $((MAIN_Y + 210)) takes
row "drop: into the custom price box, up to the line break" "DND" "$(poll DND price_text)"
log=$(log_text)
drag_to $((MAIN_X + 232)) $((MAIN_Y + 244)) refuses
row "drop: the sales log unchanged" "$log" "$(log_text)"
log=$(log_text)

# AT-SPI text edits of the read-only boxes. An edit is done, or refused,
# by the time its call returns: the call's answer is what is waited for.
for edit in set insert; do
    atspi "$edit" "$MAIN" 销售记录 edit xyz >/dev/null
    atspi "$edit" "$MAIN" 目前金额总计 edit xyz >/dev/null
    row "atspi $edit text: the sales log unchanged" "$log" "$(log_text)"
    row "atspi $edit text: the total box unchanged" "$total" "$(total_text)"
    log=$(log_text)
    total=$(total_text)
done

# --- The checkout open, the main window blocked --------------------------
clear_box "$main" $PRICE
xdotool type "5"
poll 5 price_text >/dev/null
states_before=$(atspi states "$MAIN")
open_checkout
row "checkout: the amount received box has the focus" "实收金额" "$(poll 实收金额 atspi focused "$CHECKOUT")"

xdotool key ctrl+alt+comma ctrl+alt+equal super+a 1
row "keys: ctrl+alt+comma, ctrl+alt+equal, super+a make nothing in the amount received box" "1" \
    "$(poll 1 received_text)"
clear_box "$checkout" $RECEIVED
xdotool type --delay 50 "45"
xdotool key ctrl+a
xdotool type "6"
xdotool key ctrl+z
row "keys: ctrl+a and ctrl+z work in the amount received box" "45" "$(poll 45 received_text)"
to_clipboard $'8y\n9'
xdotool key ctrl+a ctrl+v
row "keys: ctrl+v pastes into the amount received box, up to the line break" "8y" "$(poll 8y received_text)"
clear_box "$checkout" $RECEIVED
row "input method: pinyin on in the checkout" "2 pinyin" "$(im_on)"
im_type
im_phrase n u m
row "input method: 啊 stays out of the amount received box" "12.5" "$(poll 12.5 received_text)"
clear_box "$checkout" $RECEIVED
im_phrase m i x
row "input method: a committed 1a2 goes into the amount received box filtered" "12" \
    "$(poll 12 received_text)"
im_off

# The blocked window through AT-SPI: disabled controls, no edit, no press.
# Names of the controls that still report enabled or sensitive: the input
# controls, then the labels and group boxes.
blocked_states=$(atspi states "$MAIN")
still_enabled() {  # still_enabled ROLE-PATTERN
    awk -F '\t' -v roles="$1" '$2 != "-" && $1 ~ ("/(" roles ")$") {print $1}' <<<"$blocked_states" | paste -sd ','
}
row "atspi: the blocked main window's buttons and boxes report disabled" "" "$(still_enabled "push button|text|entry")"
row "atspi: the blocked main window's labels and group boxes report disabled" "" "$(still_enabled "label|panel")"
price=$(price_text)
atspi set "$MAIN" 自定义价格 edit xyz >/dev/null
atspi insert "$MAIN" 自定义价格 edit xyz >/dev/null
row "atspi set and insert text: the blocked custom price box unchanged" "$price" "$(price_text)"
# A press answers first and clicks afterwards, from the event loop: the
# calls that read the log come in after the answer, and the program takes
# them in turn after the click.
atspi press "$MAIN" 20元 button >/dev/null
row "atspi press: 20元 of the blocked window leaves the bill" "$log" "$(log_text)"

# The cashier's own minimise stays until a click on the main window (here
# on a label, which would give no control the focus).
xdotool windowminimize "$checkout"
poll IsUnMapped map_state "$checkout" >/dev/null
# The main window's activation arms the program's own fixed delay before it
# hands the activation back to the checkout; the row is about what happens
# once that delay is over, so the wait for it is the subject here: eight
# times the delay, then a round trip that the program answers from its
# event loop.
poll "$main" xdotool getactivewindow >/dev/null
sleep 2  # the subject of the row: well past the program's own delay (see above)
atspi window "$MAIN" >/dev/null
row "minimise: the checkout stays minimised" "IsUnMapped" "$(map_state "$checkout")"
at "$main" $ABOUT
row "minimise: a click on the main window brings the checkout back" "IsViewable" \
    "$(poll IsViewable map_state "$checkout")"
row "minimise: ... active" "$checkout" "$(poll "$checkout" xdotool getactivewindow)"

# A drop on the blocked window while the checkout is minimised.
xdotool windowminimize "$checkout"
poll IsUnMapped map_state "$checkout" >/dev/null
# The checkout, if it were shown, would cover the box and take the drop.
price=$(price_text)
before=$(map_state "$checkout")
drag_to $((MAIN_X + 612)) $((MAIN_Y + 210)) refuses
row "drop: the blocked custom price box unchanged (the checkout minimised)" "IsUnMapped IsUnMapped $price" \
    "$before $(map_state "$checkout") $(price_text)"
at "$main" $ABOUT
poll IsViewable map_state "$checkout" >/dev/null
poll "$checkout" xdotool getactivewindow >/dev/null

# A press on 使用结束 退出程序 of the blocked window, the checkout in front,
# is swallowed with the focus: once the window manager has closed the
# checkout, the focus is back on 开始结账, where it was before the checkout
# opened, and space does not end the program.
focus_after_press() {  # focus_after_press HOW
    at "$main" $EXIT_BUTTON
    poll IsViewable map_state "$checkout" >/dev/null
    wmctrl -i -c "$checkout"
    poll "" xdotool search --onlyvisible --name "^$CHECKOUT\$" >/dev/null
    row "focus: a press on the blocked window ($1) leaves it on 开始结账" "开始结账" \
        "$(poll 开始结账 atspi focused "$MAIN")"
}
# Space clicks the focused button, 开始结账: the checkout opens again over
# the same bill, and the program goes on.
space_keeps() {
    log=$(log_text)
    xdotool key space
    checkout=$(wait_for_window "$CHECKOUT")
    row "focus: ... space then opens the checkout again, the program and the bill kept" "yes yes $log" \
        "$([ -n "$checkout" ] && echo yes) $(alive) $(log_text)"
}
focus_after_press "the checkout in front"
row "atspi: the main window's controls report their states again" "$states_before" "$(atspi states "$MAIN")"
space_keeps
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null

# --- The same press with the checkout minimised (the main window active) ---
start_program
at "$main" $START
at "$main" $TWO
open_checkout
xdotool windowminimize "$checkout"
poll IsUnMapped map_state "$checkout" >/dev/null
focus_after_press "the checkout minimised"
space_keeps
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null

# --- AT-SPI press of the blocked window's exit button ---------------------
start_program
at "$main" $START
open_checkout
atspi press "$MAIN" "使用结束 退出程序" button >/dev/null
# A program still there answers the next call after the click has run.
row "atspi press: 使用结束 退出程序 of the blocked window leaves the program running" "frame yes" \
    "$(atspi window "$MAIN" | cut -d ' ' -f 1) $(alive)"

finish
