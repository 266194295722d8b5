#!/usr/bin/env bash
# Installs the Windows installer silently under Wine, for the current user and
# then for every user, and checks what each left: the three files and the
# uninstaller in the folder of that mode, the Start-menu entry, the uninstall
# key in that mode's registry hive (and none in the other); that the
# uninstaller refuses while the program runs; then uninstalls silently and
# checks that nothing of it is left. The uninstaller runs both ways a caller
# can run it: as registered (QuietUninstallString), which hands over to a
# copy of itself in %TEMP% and ends at once with status 0, and in place with
# _?=, which ends with the real status and leaves only its own file.
# Usage: install-test.sh INSTALLER WINE_RUN
set -uo pipefail
installer=$(realpath "$1")
wine_run=$(realpath "$2")
: "${WINEPREFIX:=${XDG_RUNTIME_DIR:-/tmp}/tallaro-wine-$(id -u)}"
# No desktop menu entries made from the Start-menu entry on this machine.
WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDLLOVERRIDES
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallaro'
files=(tallaro.exe LICENSE.txt README.txt uninstall.exe)
c=$WINEPREFIX/drive_c
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

# Starts the wine prefix (the first call prepares it), then waits for every
# process of the prefix: the uninstaller hands over to a copy of itself and
# returns at once.
wine_wait() { "$wine_run" "$@"; local s=$?; /usr/lib/wine/wineserver -w; return $s; }
has_key() { "$wine_run" reg query "$1\\$key" >/dev/null 2>&1; }

wine_wait cmd /c exit >/dev/null 2>&1
user_dir=$c/users/$(id -un)
temp=$("$wine_run" winepath -u "$("$wine_run" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp" ] || { echo "FAIL no %TEMP% folder ($temp)"; exit 1; }
# The uninstaller's copies in %TEMP%, one line each.
copies() { find "$temp" -path '*/~nsu*.tmp/*' -type f 2>/dev/null | sort; }
in_place() { echo "_?=$("$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r')"; }
# While the program runs the uninstaller removes nothing and ends with status
# 2 (run in place, with _?=, so that its own status comes back); once the
# program has ended, the uninstall goes on as usual.
check_refusal_while_running() {  # check_refusal_while_running FOLDER HIVE
    local dir=$1 hive=$2 status f left=()
    local log
    log=$(mktemp)
    WINEDEBUG=err+all "$wine_run" "$dir/tallaro.exe" >"$log" 2>&1 &
    local program=$! deadline=$((SECONDS + 60))
    until xdotool search --class tallaro.exe >/dev/null 2>&1; do
        if ! kill -0 "$program" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
            # What became of it, and what Wine said meanwhile.
            if kill -0 "$program" 2>/dev/null; then
                fail "running: no window of tallaro.exe after 60 s, the program still running"
            else
                wait "$program"
                fail "running: tallaro.exe ended with status $? before it showed a window"
            fi
            tail -n 20 "$log" | sed 's/^/     /'
            break
        fi
        sleep 0.2
    done
    rm -f "$log"
    "$wine_run" "$dir/uninstall.exe" /S "$(in_place "$dir")"
    status=$?
    [ $status -eq 2 ] && ok "running: the uninstaller refuses (status 2)" ||
        fail "running: the uninstaller's status is $status, not 2"
    for f in "${files[@]}"; do [ -f "$dir/$f" ] || left+=("$f"); done
    [ ${#left[@]} -eq 0 ] && ok "running: every file kept" || fail "running: removed ${left[*]}"
    has_key "$hive" && ok "running: uninstall key kept" || fail "running: uninstall key removed"
    # A close request ends the program (at the deadline, it is ended).
    "$wine_run" taskkill /IM tallaro.exe >/dev/null 2>&1
    deadline=$((SECONDS + 30))
    while kill -0 "$program" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    kill -0 "$program" 2>/dev/null && { fail "running: tallaro.exe did not end on a close request"; "$wine_run" taskkill /F /IM tallaro.exe >/dev/null 2>&1; }
    wait "$program" 2>/dev/null
    /usr/lib/wine/wineserver -w

    # Once it has ended, in place: status 0, everything gone but the
    # uninstaller's own file, nothing copied to %TEMP%; the caller removes
    # the rest.
    local before
    before=$(copies)
    "$wine_run" "$dir/uninstall.exe" /S "$(in_place "$dir")"
    status=$?
    [ $status -eq 0 ] && ok "in place: status 0" || fail "in place: the uninstaller's status is $status, not 0"
    left=$(ls -A "$dir" 2>/dev/null | tr '\n' ' ')
    [ "$left" = "uninstall.exe " ] && ok "in place: only uninstall.exe left" || fail "in place: left '$left'"
    has_key "$hive" && fail "in place: uninstall key left"
    [ "$(copies)" = "$before" ] && ok "in place: nothing in %TEMP%" || fail "in place: copied to %TEMP%: $(copies)"
    rm -f "$dir/uninstall.exe" && rmdir "$dir"
}

check_mode() {  # check_mode MODE FOLDER START_MENU HIVE OTHER_HIVE
    local mode=$1 dir=$2 menu=$3 hive=$4 other=$5
    rm -rf "$dir"
    wine_wait "$installer" /S "/$mode" || fail "$mode: the installer's status is $?"
    local f missing=()
    for f in "${files[@]}"; do [ -f "$dir/$f" ] || missing+=("$f"); done
    [ ${#missing[@]} -eq 0 ] && ok "$mode: files in ${dir#"$c"/}" || fail "$mode: missing in $dir: ${missing[*]}"
    cmp -s "$dir/README.txt" "$(dirname "$installer")/stage-installer/$(basename "$installer" -setup.exe)/README.txt" ||
        fail "$mode: README.txt is not the packed one"
    [ -f "$menu/收银台 (Tallaro).lnk" ] && ok "$mode: Start-menu entry" || fail "$mode: no Start-menu entry in $menu"
    has_key "$hive" && ok "$mode: uninstall key in $hive" || fail "$mode: no uninstall key in $hive"
    has_key "$other" && fail "$mode: an uninstall key in $other too"
    local quiet
    quiet=$("$wine_run" reg query "$hive\\$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' | grep -o '".*')
    [[ $quiet == *'uninstall.exe" /'"$mode"' /S' ]] || fail "$mode: QuietUninstallString is '$quiet'"

    if [ "$mode" = CurrentUser ]; then
        check_refusal_while_running "$dir" "$hive"
        wine_wait "$installer" /S "/$mode" || fail "$mode: the second install's status is $?"
    fi
    # As registered: the hand-over's status 0 at once; the copy in %TEMP%
    # does the work and stays there.
    rm -rf "$temp"/~nsu*.tmp
    "$wine_run" "$dir/uninstall.exe" "/$mode" /S
    local status=$?
    [ $status -eq 0 ] && ok "$mode: registered uninstall: status 0" || fail "$mode: registered uninstall: status $status"
    /usr/lib/wine/wineserver -w
    [ "$(copies | wc -l)" -eq 1 ] && ok "$mode: its copy in %TEMP%" || fail "$mode: copies in %TEMP%: '$(copies)'"
    rm -rf "$temp"/~nsu*.tmp
    [ -e "$dir" ] && fail "$mode: left $(ls -A "$dir" | tr '\n' ' ')in $dir" || ok "$mode: folder removed"
    [ -e "$menu/收银台 (Tallaro).lnk" ] && fail "$mode: Start-menu entry left" || ok "$mode: Start-menu entry removed"
    has_key "$hive" && fail "$mode: uninstall key left in $hive" || ok "$mode: uninstall key removed"
}
check_mode CurrentUser "$user_dir/AppData/Local/Programs/Tallaro" \
    "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" HKCU HKLM
check_mode AllUsers "$c/Program Files/Tallaro" "$c/ProgramData/Microsoft/Windows/Start Menu/Programs" HKLM HKCU
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
