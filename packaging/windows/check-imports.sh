#!/usr/bin/env bash
# Holds a Windows program to what a Windows 7 machine has: it imports only
# system DLLs that Windows 7 ships (no C++ runtime, libgcc or winpthreads DLL:
# those are linked in; no universal C runtime, no shcore.dll), none of the
# functions that came with Windows 8 or later (the program looks those up at
# run time), and its header asks for no later Windows (subsystem and
# operating system version at most 6.1).
# Usage: check-imports.sh OBJDUMP EXE...
set -uo pipefail
objdump=$1
shift
windows7_dlls='kernel32 user32 gdi32 comctl32 comdlg32 advapi32 shell32 shlwapi ole32 oleaut32 oleacc msvcrt imm32 uxtheme
    version winmm dwmapi usp10 msimg32 ntdll'
later_functions='GetSystemTimePreciseAsFileTime CreateFile2 SetDefaultDllDirectories AddDllDirectory SetThreadDescription
    GetDpiForWindow GetDpiForSystem GetSystemMetricsForDpi AdjustWindowRectExForDpi SetProcessDpiAwarenessContext
    EnableNonClientDpiScaling SystemParametersInfoForDpi SetProcessDpiAwareness GetDpiForMonitor
    SetProcessMitigationPolicy PrefetchVirtualMemory'
failures=0
for exe in "$@"; do
    name=$(basename "$exe")
    headers=$("$objdump" -p "$exe") || { echo "FAIL $name: objdump cannot read it"; failures=$((failures + 1)); continue; }
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sed 's/\.dll$//' | sort -u)
    bad=()
    for dll in $dlls; do [[ " $(echo $windows7_dlls) " == *" $dll "* ]] || bad+=("$dll.dll"); done
    if [ ${#bad[@]} -eq 0 ]; then
        echo "ok   $name imports $(echo $dlls | sed 's/ /, /g')"
    else
        echo "FAIL $name imports ${bad[*]}"
        failures=$((failures + 1))
    fi
    # The imported functions: the lines below each "DLL Name" that name one.
    later=()
    for f in $later_functions; do grep -qE "^\s+[0-9a-f]+\s+[0-9]+\s+$f\s*$" <<<"$headers" && later+=("$f"); done
    [ ${#later[@]} -eq 0 ] || { echo "FAIL $name imports what Windows 7 lacks: ${later[*]}"; failures=$((failures + 1)); }
    for v in Subsystem OSystem; do
        major=$(sed -n "s/^Major${v}Version\s*//p" <<<"$headers")
        minor=$(sed -n "s/^Minor${v}Version\s*//p" <<<"$headers")
        if [ -z "$major" ] || [ "$major" -gt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -gt 1 ]; }; then
            echo "FAIL $name asks for Windows ${major:-?}.${minor:-?} (${v} version); Windows 7 is 6.1"
            failures=$((failures + 1))
        fi
    done
done
[ $failures -eq 0 ]
