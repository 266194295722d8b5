# Runs Orca (Debian's /usr/bin/orca) with its debug file written line by
# line, so that a test can read what Orca says while it runs: Orca opens the
# file block-buffered. Usage: orca_launch.py DEBUG_FILE
import builtins
import runpy
import sys

path = sys.argv[1]
real_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == path and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca", "--debug-file=" + path]
runpy.run_path("/usr/bin/orca", run_name="__main__")
