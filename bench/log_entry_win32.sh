#!/usr/bin/env bash
# The sales log benchmark on the Win32 host under Wine, with a window manager
# on a virtual X server, as the windows stage runs its tests.
#   bash bench/log_entry_win32.sh BUILD_DIR
# BUILD_DIR is a windows-x64 build with TALLARO_BENCH=ON
# (cmake --preset windows-x64 -B build-windows-bench -DTALLARO_BENCH=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?build directory}")
exe=$build/bench/log_entry_win32.exe
[ -f "$exe" ] || { echo "build the log_entry_win32 target first" >&2; exit 1; }
xvfb-run -a -s "-screen 0 2560x1600x24" bash -c \
    'WM=openbox; . "$0/tests/x11/lib.sh"; start_window_manager || exit 1; "$0/tools/wine-run" "$1"' \
    "$here" "$exe"
