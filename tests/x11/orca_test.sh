#!/usr/bin/env bash
# A blind cashier runs a whole bill by keyboard alone with the real Orca
# (Debian's orca, its speech sent to speech-dispatcher and espeak-ng with no
# sound card), and each step is judged by what Orca says: every "SPEECH
# OUTPUT" line of its debug file.
# - the main window and its first button when the program starts;
# - the bill's start (the log's new lines), then the focus on 开始结账;
# - each entry's new log line, once;
# - the price group's name once on the way into it;
# - the total read whole on Tab (not cut by a character);
# - the amount due when the checkout opens, once;
# - the amount received and the change when 确认 settles, once each;
# - the fresh main window after the bill.
#
# Everything runs private: a home, a session bus, the accessibility bus,
# speech-dispatcher, an Xvfb of its own (on a display number it picks itself,
# so the test runs beside the other X tests) and openbox, all ended at the
# end. $1 is the program. Prints one "ok - ROW" or "not ok - ROW" per row; fails if any row
# failed or none ran.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

tmp=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    [ -n "${ORCA_DEBUG_COPY:-}" ] && cp "$debug" "$ORCA_DEBUG_COPY"
    rm -rf "$tmp"
}
trap cleanup EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
export XDG_RUNTIME_DIR=$tmp/runtime GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM

# Chinese speech and texts: a zh_CN.UTF-8 locale of our own.
localedef -i zh_CN -f UTF-8 "$tmp/zh_CN.UTF-8" 2>/dev/null
export LOCPATH=$tmp
export LANG=zh_CN.UTF-8 2>/dev/null

# Speech with no sound card: espeak-ng through speech-dispatcher into ALSA's
# null device.
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "zh"
AudioOutputMethod "alsa"
CONF

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
_display() { [ -s "$tmp/display" ]; }
wait_until "Xvfb" _display || exit 1
export DISPLAY=:$(head -n 1 "$tmp/display")

dbus-daemon --session --address="unix:path=$tmp/bus" --nofork >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/bus
_bus() { [ -S "$tmp/bus" ]; }
wait_until "the session bus" _bus || exit 1
speech-dispatcher -s -t 0 >/dev/null 2>&1 &
pids+=($!)
_speechd() { [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]; }
wait_until "speech-dispatcher" _speechd || exit 1
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
start_window_manager || exit 1

debug=$tmp/orca-debug.out
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >/dev/null 2>&1 &
pids+=($!)
[ -n "$(wait_for_window "Tallaro Beta2017.2")" ] || { echo "not ok - the main window did not show"; exit 1; }
/usr/bin/python3 "$here/orca_launch.py" "$debug" >"$tmp/orca.log" 2>&1 &
pids+=($!)

# What Orca said: one line per utterance, its line breaks as spaces.
spoken() {
    [ -f "$debug" ] || return 0
    awk '/ - SPEECH OUTPUT: /{ if (s != "") print s; s = $0; sub(/.* - SPEECH OUTPUT: \x27/, "", s); next }
         /^[0-9][0-9]:[0-9][0-9]:/{ if (s != "") print s; s = ""; next }
         { if (s != "") s = s " " $0 }
         END { if (s != "") print s }' "$debug" | sed "s/'{'established'.*//; s/' {'established'.*//"
}
mark=0
since_mark() { spoken | tail -n +$((mark + 1)); }
# Waits until Orca has said something that holds TEXT since the last mark,
# then a little more until it is quiet.
_said() { since_mark | grep -qF -- "$1"; }
_quiet() {
    local before
    before=$(wc -c <"$debug")
    sleep 0.5  # the quiet span being checked, inside the deadline
    [ "$(wc -c <"$debug")" -eq "$before" ]
}
hear() {  # hear TEXT: until Orca has said it and is quiet
    wait_until "Orca to say [$1]" _said "$1"
    wait_until "Orca to be quiet" _quiet
}
new_mark() { mark=$(spoken | wc -l); }
step() {  # step KEY...: a new mark, then the keys
    new_mark
    xdotool key --delay 150 "$@"
}
times_said() { since_mark | grep -cF -- "$1"; }
# Tab until the focus is on the control Orca names NAME (at most 20 times),
# each Tab's speech heard out before the next. The mark stays.
_new_speech() { [ "$(spoken | wc -l)" -gt "$1" ]; }
tab_to() {
    local i from
    for i in $(seq 20); do
        from=$(spoken | wc -l)
        xdotool key Tab
        wait_until "Orca to speak after Tab" _new_speech "$from" || return 1
        wait_until "Orca to be quiet" _quiet
        spoken | tail -n +$((from + 1)) | grep -qF -- "$1" && return 0
    done
    echo "FAIL the focus never reached [$1]" >&2
    failures=$((failures + 1))
}

MAIN="Tallaro Beta2017.2"

# The program as it starts: the window, then its first button.
hear "开始收银 按钮"
row "start: the main window's name" 1 "$(spoken | grep -cF "$MAIN")"
row "start: its first button" 1 "$(spoken | grep -cF "开始收银 按钮")"

# The bill starts: its first lines said once, then the focus on 开始结账.
step space
hear "开始结账 按钮"
hear "初始化完成，开始收银："
row "bill start: the log's new lines, once" 1 "$(times_said "当前时间：")"
row "bill start: the log's new lines, whole" 1 "$(times_said "初始化完成，开始收银：")"
row "bill start: the focus moves on" 1 "$(times_said "开始结账 按钮")"

# A fixed price: Tab into the price group, on to 2.0元, and space.
group_from=$(spoken | wc -l)
tab_to "2.0元 按钮"
step space
hear "第1件商品，金额 2.0 元"
row "entry: its log line, once" 1 "$(times_said "第1件商品，金额 2.0 元")"
row "entry: nothing of the form's prompt" 0 "$(times_said "请点击下方开始收银")"

# A custom price, 3.5, with its confirm button.
tab_to "自定义价格"
step 3 period 5
hear "5"
tab_to "确认 按钮"
# Every control drawn in the price group's frame is inside it: its name is
# said once, on the way in, however far the focus goes through it.
row "price group: its name once on the way in" 1 "$(spoken | tail -n +$((group_from + 1)) | grep -cF "输入商品价格")"
step space
hear "第2件商品，金额 3.5 元"
row "custom entry: its log line, once" 1 "$(times_said "第2件商品，金额 3.5 元")"

# The total box on Tab reads 5.5 whole.
new_mark
tab_to "目前金额总计"
row "total: read whole" 1 "$(times_said "5.5 已选中")"
row "total: never cut by a character" 0 "$(times_said "5. 已选中")"

# The checkout opens: the amount due, once.
tab_to "开始结账 按钮"
step space
hear "实收金额"
row "checkout: the amount due, once" 1 "$(times_said "应收金额 5.5 元人民币")"

# The payment settles: the amount received and the change, once each.
step 1 0
hear "0"
tab_to "确认 按钮"
step space
hear "找零金额 4.5 元人民币"
row "settle: the amount received, once" 1 "$(times_said "实收金额 10 元人民币")"
row "settle: the change, once" 1 "$(times_said "找零金额 4.5 元人民币")"

# The bill ends: the fresh main window as at the start.
tab_to "结束该账单 按钮"
step space
hear "开始收银 按钮"
row "bill end: the fresh main window" 1 "$(times_said "$MAIN")"
row "bill end: its first button" 1 "$(times_said "开始收银 按钮")"
row "bill end: nothing of the old bill" 0 "$(times_said "金额 ")"

if [ "$failures" -gt 0 ] || [ "$failed" -gt 0 ]; then
    echo "$failures waits ran out; what Orca said:" >&2
    spoken >&2
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] && [ "$failures" -eq 0 ]
