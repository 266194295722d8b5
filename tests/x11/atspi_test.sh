#!/usr/bin/env bash
# What an accessibility tool finds and does over AT-SPI on a real desktop
# (Xvfb, openbox, a private session bus with its accessibility bus):
# - the main window is a frame; the checkout window is a modal dialog that
#   controls the main window while it blocks it; their names are the titles;
# - a press answers within a second, also where its click opens the
#   checkout window's modal wait or ends the program, and a whole bill runs
#   by presses alone;
# - InsertText gives a number box only what its keystroke filter lets
#   through, whatever length the call names, and a read-only box nothing;
# - the sales log's text, offsets, selection and caret are those of the text
#   the program wrote, whatever its wrap does on screen, and a double click
#   selects a whole run of digits.
#
# Run inside xvfb-run: $1 is the program. Prints one "ok - ROW" or
# "not ok - ROW: expected X, got Y" per row and fails if any row failed or
# none ran.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

# A home of its own and a private session bus, which starts the
# accessibility bus on demand.
if [ -z "${ATSPI_TEST_SESSION:-}" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
    export XDG_RUNTIME_DIR=$tmp/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    ATSPI_TEST_SESSION=1 dbus-run-session -- bash "$0" "$@"
    exit $?
fi

. "$here/lib.sh"
atspi() { timeout 20 /usr/bin/python3 "$here/atspi_client.py" "$@"; }


MAIN="Tallaro Beta2017.2"
CHECKOUT="结账窗口"
PROMPT="请点击下方开始收银，然后进行操作"
text() { atspi text "$@"; }
log_text() { text "$MAIN" 销售记录 edit; }
last_log_line() { log_text | tail -n 1; }
total_text() { text "$MAIN" 目前金额总计 edit; }
named() {  # named WINDOW PREFIX: the first control name that starts so
    atspi states "$1" | cut -f 1 | sed 's|/[^/]*$||' | grep -m 1 "^$2"
}

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
start_window_manager || exit 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >/dev/null 2>&1 &
app=$!
[ -n "$(wait_for_window "$MAIN")" ] || { echo "not ok - the main window did not show"; exit 1; }

# --- Roles ---------------------------------------------------------------
row "window: the main window is a frame, not modal, in no relation" "frame -" "$(poll "frame -" atspi window "$MAIN")"

# --- InsertText ------------------------------------------------------------
# Each row empties the box, inserts TEXT at 0 with the length named (the
# text's UTF-8 bytes, its characters or a number) and reads the box.
insert_rows() {  # insert_rows WINDOW BOX
    local label text how want
    while IFS='|' read -r label text how want; do
        atspi set "$1" "$2" edit "" >/dev/null
        atspi insert "$1" "$2" edit "$text" "$how" >/dev/null
        row "insert into $2: $label" "$want" "$(text "$1" "$2" edit)"
    done <<'EOF'
中, 3 bytes for 1 character|中|bytes|
中文, 6 bytes for 2 characters|中文|bytes|
1中2文, 8 bytes|1中2文|bytes|12
1中2文, 4 characters|1中2文|chars|12
1中2文, length 2|1中2文|2|1
12.5, its length|12.5|chars|12.5
12.5, length 2|12.5|2|12
-7, length 40|-7|40|-7
a1b, length 0|a1b|0|
EOF
}
insert_rows "$MAIN" 自定义价格
log=$(log_text)
total=$(total_text)
for box in 销售记录 目前金额总计; do
    for how in chars 2 40; do atspi insert "$MAIN" $box edit 12 $how >/dev/null; done
done
row "insert into the read-only boxes: the sales log unchanged" "$log" "$(log_text)"
row "insert into the read-only boxes: the total box unchanged" "$total" "$(total_text)"

# --- A whole bill by presses ------------------------------------------------
row "press 开始收银: answered within a second" "True in-time" "$(atspi press "$MAIN" 开始收银 button)"
row "press 开始收银: the bill starts" "初始化完成，开始收银：" "$(poll 初始化完成，开始收银： last_log_line)"
atspi set "$MAIN" 自定义价格 edit 12.5 >/dev/null
row "press 确认: answered within a second" "True in-time" "$(atspi press "$MAIN" 确认 button)"
row "press 确认: the custom price entered" "第1件商品，金额 12.5 元 12.5" \
    "$(poll "第1件商品，金额 12.5 元" last_log_line) $(total_text)"
row "press 开始结账: answered within a second while the checkout opens" "True in-time" \
    "$(atspi press "$MAIN" 开始结账 button)"
row "window: the checkout window is a modal dialog controlling the main window" \
    "dialog modal controller-for=$MAIN" "$(poll "dialog modal controller-for=$MAIN" atspi window "$CHECKOUT")"
row "window: the main window is controlled by the checkout window" "frame - controlled-by=$CHECKOUT" \
    "$(poll "frame - controlled-by=$CHECKOUT" atspi window "$MAIN")"
insert_rows "$CHECKOUT" 实收金额
atspi set "$CHECKOUT" 实收金额 edit 20 >/dev/null
row "press 确认 of the checkout: answered within a second" "True in-time" "$(atspi press "$CHECKOUT" 确认 button)"
row "press 确认 of the checkout: the change shown" "找零金额 7.5 元人民币" "$(poll "找零金额 7.5 元人民币" named "$CHECKOUT" 找零金额)"
row "press 结束该账单: answered within a second" "True in-time" "$(atspi press "$CHECKOUT" 结束该账单 button)"
row "press 结束该账单: a fresh main window, the checkout gone" "$PROMPT frame - <missing>" \
    "$(poll "$PROMPT" log_text) $(poll "frame -" atspi window "$MAIN") $(poll "<missing>" atspi window "$CHECKOUT" 2>/dev/null)"

# --- The sales log's text ----------------------------------------------------
# Eighty nines are a run wider than the log: its wrap breaks it on screen.
nines=$(printf '9%.0s' $(seq 1 80))
atspi press "$MAIN" 开始收银 button >/dev/null
poll 初始化完成，开始收银： last_log_line >/dev/null
atspi set "$MAIN" 自定义价格 edit "$nines" >/dev/null
atspi press "$MAIN" 确认 button >/dev/null
row "log: the accessible text holds the line as written" "第1件商品，金额 $nines 元" \
    "$(poll "第1件商品，金额 $nines 元" last_log_line)"
row "log: no break mark in the accessible text" "0" "$(log_text | grep -c "$(printf '\xe2\x80\x8b')")"
# Selection, caret, selected text and the character before the caret, at
# offsets into the text as written.
row "log: selection and caret at the run's offsets" "0 0 0 $nines 9" "$(atspi offsets "$MAIN" 销售记录 edit "$nines")"
row "log: a double click selects the whole run" "$nines" "$(atspi dblclick "$MAIN" 销售记录 edit "$nines")"

# --- The end of the program ---------------------------------------------------
# The press's answer is on its way to the tool before the program leaves the
# bus: the tool gets its success, not the bus's word that the program went
# without answering.
row "press 使用结束 退出程序: answered with success within a second" "True in-time" \
    "$(atspi press "$MAIN" "使用结束 退出程序" button)"
wait_for_exit "$app"
row "press 使用结束 退出程序: the program ends with status 0" "0" "$?"

kill "$wm" 2>/dev/null
echo "# $passed passed, $failed failed, $failures waits ran out"
[ "$failed" -eq 0 ] && [ "$failures" -eq 0 ] && [ "$passed" -gt 0 ]
