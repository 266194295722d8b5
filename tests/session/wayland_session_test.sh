#!/usr/bin/env bash
# The program in a Wayland session that offers Xwayland, simulated on Xvfb:
# the session's variables name a Wayland display that is not there, so only
# X11 can show the windows. Run inside xvfb-run.
# Usage: wayland_session_test.sh PROGRAM
set -uo pipefail
program=$1
# A runtime directory of its own, as private as a session's (Qt warns otherwise).
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
err=$(mktemp)
trap 'rm -rf "$err" "$XDG_RUNTIME_DIR"; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null' EXIT
. "$(dirname "$0")/../x11/lib.sh"

WM=openbox
start_window_manager || exit 1
session=(WAYLAND_DISPLAY=wayland-absent XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)

# Both displays named: the windows come up on X11, with nothing on standard
# error, and the exit button ends the program with status 0.
env -u QT_QPA_PLATFORM "${session[@]}" "$program" 2>"$err" &
pid=$!
id=$(wait_for_window "Tallaro Beta2017.2")
check "main window on X11" yes "$([ -n "$id" ] && echo yes || echo no)"
[ -n "$id" ] && at "$id" 764 336  # 使用结束 退出程序
wait_for_exit "$pid"
check "exit status" 0 "$?"
check "standard error" "" "$(cat "$err")"

# A platform the user chose wins: offscreen shows nothing on the X server.
# Qt's own log says which platform it loaded; once it has, no window of the
# program can reach the X server.
env "${session[@]}" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.qpa.plugin=true "$program" 2>"$err" &
pid=$!
_loaded() { grep -o 'Successfully loaded Qt platform plugin "[a-z]*"' "$err"; }
expect "QT_QPA_PLATFORM is kept" 'Successfully loaded Qt platform plugin "offscreen"' _loaded
check "... and nothing shows on the X server" "" "$(visible_window "Tallaro Beta2017.2")"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# Only a Wayland display and no Wayland plugin of Qt: the one-line
# no-display message and status 1, as without any display.
if ls "$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)"/platforms/libqwayland-* >/dev/null 2>&1; then
    echo "skip Wayland only: Qt's Wayland plugin is installed"
else
    env -u DISPLAY -u QT_QPA_PLATFORM "${session[@]}" "$program" 2>"$err"
    check "Wayland only: status" 1 "$?"
    check "Wayland only: one line" "1 no display" "$(wc -l <"$err") $(grep -o 'no display' "$err")"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
