#!/usr/bin/env bash
# The working-day benchmark on the Qt host: 1,000 bills through the real
# windows on a virtual X server, with the memory, X resources, descriptors
# and threads every 100 bills.
#   bash bench/working_day.sh BUILD_DIR [BILLS]
set -euo pipefail
build=$(realpath "${1:?build directory}")
bills=${2:-1000}
[ -x "$build/bench/working_day_qt" ] || { echo "build the working_day_qt target first" >&2; exit 1; }
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/working_day_qt" "$bills"
