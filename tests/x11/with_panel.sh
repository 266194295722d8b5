#!/usr/bin/env bash
# Runs a command on a desktop with a panel: icewm and its taskbar, once the
# window manager leaves the taskbar out of the work area (_NET_WORKAREA).
# Usage (inside xvfb-run): with_panel.sh COMMAND...
set -uo pipefail
. "$(dirname "$0")/lib.sh"
WM=icewm
start_window_manager || exit 1
trap 'kill $wm 2>/dev/null' EXIT

panel_left_out() {  # prints the work area; true once it is shorter than the screen
    local area height
    area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ,)
    height=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
    echo "work area [$area] on a screen $height high"
    read -r _ _ _ h <<<"$area"
    [ -n "${h:-}" ] && [ "$h" -lt "$height" ]
}
wait_until "the taskbar to leave the work area" panel_left_out || exit 1
"$@"
