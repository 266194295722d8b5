#!/usr/bin/env bash
# tallaro.exe's command line answered through a console it already has: Wine
# gives the program a console on the pseudo-terminal that `script` opens, as
# a Windows console (cmd, a terminal) would. The usage for --help and /?
# with status 0, and one line for a wrong option with status 2, reach the
# terminal. $1 is tools/wine-run, $2 tallaro.exe. Run on an X display.
set -uo pipefail
wine_run=$1
program=$2
failed=0
answer() {  # answer ARGS...: what the terminal shows, then "status=N"
    # Without carriage returns and the terminal's control sequences (Wine's
    # console hides and shows the cursor).
    script -qc "$wine_run $program $*; echo status=\$?" /dev/null </dev/null | tr -d '\r' | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g'
}
expect() {  # expect NAME TEXT STATUS ARGS...
    local name=$1 text=$2 status=$3 out
    shift 3
    out=$(answer "$@")
    if grep -qF -- "$text" <<<"$out" && grep -qx "status=$status" <<<"$out"; then
        echo "ok   $name"
    else
        echo "FAIL $name: expected [$text] and status $status, got:"
        printf '%s\n' "$out" | sed 's/^/     /'
        failed=$((failed + 1))
    fi
}
expect "--help on the console" "Usage: tallaro.exe [OPTION]" 0 --help
expect "/? on the console" "Usage: tallaro.exe [OPTION]" 0 "'/?'"
expect "a wrong option on the console" "tallaro.exe: unknown option '-x' (try 'tallaro.exe /?')" 2 -x
exit $((failed > 0))
