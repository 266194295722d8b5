# Shared by the X11 tests: checks, waits for conditions with a deadline,
# frame geometry and clicks in client coordinates. Source it inside xvfb-run.

failures=0
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

# The rows of a table test: "ok - ROW" or "not ok - ROW: expected X, got
# Y", counted in passed and failed.
passed=0
failed=0
row() {  # row NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        echo "ok - $1"
        passed=$((passed + 1))
    else
        echo "not ok - $1: expected [$2], got [$3]"
        failed=$((failed + 1))
    fi
}

# Every wait polls what it waits for and gives up after WAIT_SECONDS (20
# unless the caller says otherwise; a sanitized program is many times slower).
WAIT_SECONDS=${WAIT_SECONDS:-20}
POLL_SECONDS=0.1

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds; on time out says
# what COMMAND printed last, counts a failure and returns 1. COMMAND's last
# output is kept in $seen.
seen=""
wait_until() {
    local _wu_what=$1 _wu_deadline=$((SECONDS + WAIT_SECONDS))
    shift
    while true; do
        if seen=$("$@" 2>&1); then return 0; fi
        if [ "$SECONDS" -ge "$_wu_deadline" ]; then
            echo "FAIL waiting for $_wu_what (${WAIT_SECONDS} s): last saw [$seen]" >&2
            failures=$((failures + 1))
            return 1
        fi
        sleep "$POLL_SECONDS"  # the poll interval, inside the deadline
    done
}

# expect NAME EXPECTED COMMAND...: a check that waits until COMMAND prints
# EXPECTED, then passes, or fails with what it printed last.
expect() {
    local name=$1 want=$2
    shift 2
    _prints() {  # _prints WANT COMMAND...
        local out want=$1
        shift
        out=$("$@" 2>/dev/null)
        echo "$out"
        [ "$out" == "$want" ]
    }
    local before=$failures
    wait_until "$name" _prints "$want" "$@" >/dev/null 2>&1
    failures=$before  # counted once, by the check
    check "$name" "$want" "$seen"
}

# The window manager named by WM (openbox, metacity or icewm), once it has
# announced itself on the root window and so manages what is mapped. A window
# manager that ends while it starts (seen once on a loaded machine) is started
# once more; if that fails too, what it printed is shown and this fails.
WM=${WM:-openbox}
start_window_manager() {
    local attempt wm_log deadline
    wm_log=$(mktemp)
    for attempt in 1 2; do
        "$WM" >"$wm_log" 2>&1 &
        wm=$!
        deadline=$((SECONDS + WAIT_SECONDS))
        while kill -0 "$wm" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            if wmctrl -m >/dev/null 2>&1 && kill -0 "$wm" 2>/dev/null; then
                rm -f "$wm_log"
                return 0
            fi
            sleep "$POLL_SECONDS"  # the poll interval, inside the deadline
        done
        echo "FAIL the window manager $WM did not start (attempt $attempt): $(tail -n 5 "$wm_log")" >&2
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
    done
    rm -f "$wm_log"
    failures=$((failures + 1))
    return 1
}

visible_window() {  # visible_window TITLE [OTHER_THAN] -> the first id, failing if none
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -n 1 | grep .
}
visible_titles() {  # what is on the screen, for the failure message
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|'
}

# wait_for_window TITLE [OTHER_THAN] -> the id of a window of that title
# (other than the window OTHER_THAN: a new one), or nothing.
wait_for_window() {
    _window_or_list() { visible_window "$1" "$2" || { visible_titles; return 1; }; }
    wait_until "a window \"$1\"" _window_or_list "$1" "${2:-none}" >&2 && echo "$seen"
}

# The window manager lists the window among those it manages: what it does
# to a window (its frame, its state) is done by then.
wait_for_managed() {  # wait_for_managed ID
    _managed() {
        local list
        list=$(xprop -root _NET_CLIENT_LIST)
        echo "$list"
        local listed
        for listed in $(grep -o '0x[0-9a-f]*' <<<"$list"); do [ "$((listed))" -eq "$(($1))" ] && return 0; done
        return 1
    }
    wait_until "the window manager to manage $1" _managed "$1" >&2
}

wait_for_gone() {  # wait_for_gone TITLE: until no window of that title is on the screen
    _none() { ! visible_window "$1"; }
    wait_until "\"$1\" to go" _none "$1" >&2
}

# What the window manager draws around a window: _NET_FRAME_EXTENTS as
# "L R T B", none being "0 0 0 0".
extents() {  # extents ID
    local ext
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g')
    echo "${ext:-0 0 0 0}"
}

# Frame geometry: client position and size plus _NET_FRAME_EXTENTS.
frame() {  # frame ID -> "X Y W H"
    local info l r t b x y w h
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r l r t b <<<"$(extents "$1")"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

map_state() { xwininfo -id "$1" | awk '/Map State/ {print $3}'; }

# Moves a window to (5, 5) and returns once the move has reached it: a
# ConfigureNotify at (5, 5) (from the X server, or the window manager's
# synthetic one) is what the program answers, so whatever is checked
# afterwards is checked after the program has seen the move.
move_away() {  # move_away ID
    local log
    log=$(mktemp)
    stdbuf -oL xev -id "$1" -event structure -event property >"$log" 2>/dev/null &
    local watcher=$!
    # xev selects its events before it reports anything; a property change is
    # the first event it can report, so once it shows, xev is watching.
    _reported() { grep -q _TALLARO_WATCH "$log"; }
    _mark() { xprop -id "$1" -f _TALLARO_WATCH 8s -set _TALLARO_WATCH "$RANDOM" && _reported; }
    wait_until "xev to watch $1" _mark "$1" >/dev/null
    xprop -id "$1" -remove _TALLARO_WATCH
    xdotool windowmove "$1" 5 5
    _landed() { grep -q '(5,5)' "$log" || { grep ConfigureNotify -A1 "$log" | tail -n 2; return 1; }; }
    wait_until "the move of $1 to reach it" _landed
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    rm -f "$log"
}

# The windows draw their own 3-pixel frame and 22-pixel caption: the form's
# client area starts at (3, 25) of the X window.
CLIENT_X=3
CLIENT_Y=25
at() {  # at WINDOW X Y: click there, in the form's client coordinates
    # The X server hands the program the press and release in order after
    # whatever came before, and ahead of any later keys or clicks.
    xdotool mousemove --window "$1" $(($2 + CLIENT_X)) $(($3 + CLIENT_Y)) click 1
}

# The sales log's text, copied as a user would: click, Ctrl+A, Ctrl+C. The
# clipboard first holds a marker of ours, so the text returned is the one
# this copy put there.
copy_log() {  # copy_log MAIN
    local marker="tallaro-copy-$RANDOM$RANDOM"
    printf '%s' "$marker" | xclip -selection clipboard -i >/dev/null 2>&1
    _clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" == "$1" ]; }
    wait_until "the clipboard to hold the marker" _clipboard_is "$marker" >&2
    at "$1" 232 244
    xdotool key ctrl+a ctrl+c
    _copied() { local t; t=$(xclip -o -selection clipboard 2>/dev/null) && [ "$t" != "$marker" ] && echo "$t"; }
    wait_until "the sales log on the clipboard" _copied >&2 && echo "$seen"
}

# The program's windows on the screen.
program_windows() { xdotool search --onlyvisible --name '^(Tallaro Beta2017.2|结账窗口)$' 2>/dev/null | wc -l; }
error_boxes() { xdotool search --onlyvisible --name '^错误$' 2>/dev/null | wc -l; }

wait_for_exit() {  # wait_for_exit PID -> its status; ended by TERM after the deadline
    _ended() { ! kill -0 "$1" 2>/dev/null; }
    wait_until "process $1 to end" _ended "$1" || kill "$1" 2>/dev/null
    wait "$1"
}

# The centred frames of the two windows on the 1280x1024 screen.
MAIN_FRAME="177 259 926 506"
CHECKOUT_FRAME="330 319 619 386"

# poll EXPECTED COMMAND...: runs COMMAND until it prints EXPECTED or the
# deadline passes, then prints what it printed last (for a row to judge).
poll() {
    local want=$1 got deadline=$((SECONDS + WAIT_SECONDS))
    shift
    while :; do
        got=$("$@")
        [ "$got" == "$want" ] || [ "$SECONDS" -ge "$deadline" ] && break
        sleep "$POLL_SECONDS"
    done
    printf '%s' "$got"
}
