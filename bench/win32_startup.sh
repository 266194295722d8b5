#!/usr/bin/env bash
# Start-up of the Windows program under Wine (process start to its main
# window on the screen) beside the floor: a bare Win32 window of the same size
# drawing the forms' two faces (bench/win32_startup_floor.cpp). Both are
# timed the same way from outside: the time until X shows a window of the
# program's class, which Wine maps as the window is first shown and painted.
# One X server with a window manager, one Wine prefix and a wineserver kept
# running, the two taking turns; also the size of the stripped .exe.
# Needs a windows-x64 build with TALLARO_BENCH=ON:
#   cmake --preset windows-x64 -DTALLARO_BENCH=ON && cmake --build build-windows-x64 --target tallaro win32_startup_floor
# Usage: bench/win32_startup.sh [BUILD_DIR [RUNS]]
set -euo pipefail
build=$(realpath "${1:-build-windows-x64}")
runs=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
program=$build/app/win32/tallaro.exe
floor=$build/bench/win32_startup_floor.exe
for f in "$program" "$floor"; do [ -f "$f" ] || { echo "no $f: build tallaro and win32_startup_floor" >&2; exit 1; }; done
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR"
: "${WINEPREFIX:=${XDG_RUNTIME_DIR}/tallaro-wine-$(id -u)}"
export WINEPREFIX

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wine_run=$1 program=$2 floor=$3 runs=$4
    openbox >/dev/null 2>&1 &
    "$wine_run" cmd /c exit >/dev/null 2>&1
    /usr/lib/wine/wineserver -p
    # once each, to warm the caches
    time_one() {  # time_one EXE: milliseconds to a visible window of its class
        local class start pid
        class=$(basename "$1")
        start=$(date +%s%N)
        "$wine_run" "$1" >/dev/null 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --classname "$class" >/dev/null 2>&1; do
            kill -0 "$pid" 2>/dev/null || { echo "$class ended before its window showed" >&2; return 1; }
        done
        echo $((($(date +%s%N) - start) / 1000000))
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
        while xdotool search --classname "$class" >/dev/null 2>&1; do sleep 0.05; done
    }
    time_one "$floor" >/dev/null; time_one "$program" >/dev/null
    for _ in $(seq 1 "$runs"); do
        echo "floor $(time_one "$floor")"
        echo "tallaro $(time_one "$program")"
    done
    /usr/lib/wine/wineserver -k
' _ "$here/tools/wine-run" "$program" "$floor" "$runs" | python3 -c '
import statistics, sys
times = {}
for line in sys.stdin:
    name, ms = line.split()
    times.setdefault(name, []).append(int(ms))
for name in ("floor", "tallaro"):
    t = times[name]
    print("%-8s %3d runs  median %5.0f ms  mean %5.0f ms" % (name, len(t), statistics.median(t), statistics.mean(t)))
print("tallaro / floor: median %.2fx" % (statistics.median(times["tallaro"]) / statistics.median(times["floor"])))
'
strip=$(mktemp)
x86_64-w64-mingw32-strip --strip-all -o "$strip" "$program"
echo "tallaro.exe: $(stat -c %s "$program") bytes as built, $(stat -c %s "$strip") bytes stripped (as shipped)"
rm -f "$strip"
