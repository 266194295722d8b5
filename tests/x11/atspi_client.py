#!/usr/bin/env python3
"""A small AT-SPI client for the X11 tests: finds the program's controls by
window title, accessible name and kind, and reads, edits or presses them as a
screen reader or a scripting tool would.

    atspi_client.py text WINDOW NAME KIND           the control's text
    atspi_client.py set WINDOW NAME KIND TEXT       SetTextContents
    atspi_client.py insert WINDOW NAME KIND TEXT [LENGTH]
                                                    InsertText at 0; LENGTH is "bytes" (the
                                                    default: TEXT's UTF-8 bytes), "chars" or a number
    atspi_client.py press WINDOW NAME KIND          its first action, and whether the call
                                                    returned within a second
    atspi_client.py window WINDOW                   "ROLE STATE RELATION=NAME ...": its role, "modal"
                                                    or "-", and its relations to other windows
    atspi_client.py offsets WINDOW NAME KIND NEEDLE where NEEDLE stands in the text: selects it
                                                    and puts the caret after it through AT-SPI,
                                                    then prints the selection and the caret
                                                    relative to it, the selected text and the
                                                    character before the caret
    atspi_client.py dblclick WINDOW NAME KIND NEEDLE
                                                    double-clicks (xdotool) in the middle of
                                                    NEEDLE and prints the selected text
    atspi_client.py scrolled WINDOW NAME KIND       how far its scroll bars stand from the top
    atspi_client.py selected WINDOW NAME KIND       "all" when its whole text is selected, else
                                                    the selection's offsets, or "-" for none
    atspi_client.py states WINDOW                   "name/role<TAB>enabled sensitive" per named control
    atspi_client.py focused WINDOW                  the name of the focused control

KIND is "edit" (a text box), "button" or "any". Each command prints its
result on stdout; a control that is not found prints "<missing>" and exits
with 2. The edit and press commands print what the call returned and never
fail on a refusal: the caller reads the text afterwards.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

EDIT_ROLES = {Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT, Atspi.Role.EDITBAR}
BUTTON_ROLES = {Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON}
PROGRAM = "tallaro"
# A window is looked for this long; what an edit, a selection or a click
# changes, as long as the callers' own waits (WAIT_SECONDS, as in lib.sh).
WINDOW_SECONDS = 3.0
WAIT_SECONDS = float(os.environ.get("WAIT_SECONDS", "20"))
POLL_SECONDS = 0.05


def kind_of(acc):
    role = acc.get_role()
    if role in EDIT_ROLES:
        return "edit"
    if role in BUTTON_ROLES:
        return "button"
    return "other"


def program_windows():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        try:
            name = app.get_name()
        except Exception:  # an application that went away meanwhile
            continue
        if name != PROGRAM:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None:
                yield window


def window_named(title):
    """The program's window of that title, or None. A window on its way gets a
    short wait; one that is not there is the answer of commands that look
    for a window gone, so the wait is short."""

    def look():
        names = []
        for window in program_windows():
            try:
                name = window.get_name()
            except Exception:  # a window that went away meanwhile
                continue
            if name == title:
                return window, names
            names.append(name)
        return None, names

    return wait_for(lambda: look()[0], f'a window "{title}"', WINDOW_SECONDS, lambda: "|".join(look()[1]))


def controls(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from controls(child)


def find(title, name, kind):
    window = window_named(title)
    if window is None:
        return None
    for acc in controls(window):
        if acc.get_name() == name and (kind == "any" or kind_of(acc) == kind):
            return acc
    return None


def text_of(acc):
    count = Atspi.Text.get_character_count(acc)
    return Atspi.Text.get_text(acc, 0, count)


def states(acc):
    s = acc.get_state_set()
    return " ".join(
        word
        for word, state in (("enabled", Atspi.StateType.ENABLED), ("sensitive", Atspi.StateType.SENSITIVE))
        if s.contains(state)
    )


def wait_for(condition, what, seconds, seen=None):
    """The client's one wait: polls `condition` until it is true or the
    deadline passes, and returns its last value. At the deadline it says on
    stderr what it waited for and what it last saw (`seen()`, or the value)."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            print(f"waited {seconds} s for {what}: last saw [{seen() if seen else value}]", file=sys.stderr)
            return value
        time.sleep(POLL_SECONDS)  # the poll interval, inside the deadline


def window_line(window):
    role = window.get_role_name()
    modal = "modal" if window.get_state_set().contains(Atspi.StateType.MODAL) else "-"
    relations = []
    for relation in window.get_relation_set():
        kind = relation.get_relation_type().value_nick
        for i in range(relation.get_n_targets()):
            relations.append(f"{kind}={relation.get_target(i).get_name()}")
    return " ".join([role, modal] + sorted(relations))


def selected(acc):
    if Atspi.Text.get_n_selections(acc) < 1:
        return None
    r = Atspi.Text.get_selection(acc, 0)
    return r.start_offset, r.end_offset


def call(fn, *args):
    try:
        return str(fn(*args))
    except Exception as e:  # a refusal reported as an error is a refusal
        return "error: " + str(e).splitlines()[0]


def main(argv):
    cmd, title = argv[1], argv[2]
    if cmd == "states":
        window = window_named(title)
        if window is None:
            print("<missing>")
            return 2
        # Every control, labels and group boxes too; the unnamed parts of a
        # control (a scroll bar, a viewport) are its own business.
        for acc in controls(window):
            if acc.get_name():
                name = acc.get_name().replace("\n", " ")
                print(f"{name}/{acc.get_role_name()}\t{states(acc) or '-'}")
        return 0
    if cmd == "focused":
        window = window_named(title)
        if window is None:
            print("<missing>")
            return 2
        focused = (a for a in controls(window) if a.get_state_set().contains(Atspi.StateType.FOCUSED))
        print(" ".join(a.get_name() for a in focused if kind_of(a) != "other"))
        return 0
    if cmd == "window":
        window = window_named(title)
        print("<missing>" if window is None else window_line(window))
        return 0 if window is not None else 2
    acc = find(title, argv[3], argv[4])
    if acc is None:
        print("<missing>")
        return 2
    if cmd == "text":
        sys.stdout.write(text_of(acc))
    elif cmd == "set":
        print(call(Atspi.EditableText.set_text_contents, acc, argv[5]))
    elif cmd == "insert":
        text = argv[5]
        how = argv[6] if len(argv) > 6 else "bytes"
        length = {"bytes": len(text.encode()), "chars": len(text)}.get(how)
        print(call(Atspi.EditableText.insert_text, acc, 0, text, int(how) if length is None else length))
    elif cmd == "scrolled":
        bars = [a for a in controls(acc) if a.get_role() == Atspi.Role.SCROLL_BAR]
        print(max((int(Atspi.Value.get_current_value(b)) for b in bars), default=-1))
    elif cmd == "selected":
        sel = selected(acc)
        count = Atspi.Text.get_character_count(acc)
        print("-" if sel is None else "all" if sel == (0, count) else f"{sel[0]} {sel[1]}")
    elif cmd == "press":
        start = time.monotonic()
        result = call(Atspi.Action.do_action, acc, 0)
        took = time.monotonic() - start
        print(result, "in-time" if took < 1.0 else f"took {took:.1f} s")
    elif cmd in ("offsets", "dblclick"):
        needle = argv[5]
        at = text_of(acc).find(needle)
        if at < 0:
            print("<no needle>")
            return 0
        end = at + len(needle)
        if cmd == "offsets":
            Atspi.Text.set_selection(acc, 0, at, end)
            wait_for(lambda: selected(acc) == (at, end), "the selection", WAIT_SECONDS, lambda: selected(acc))
            sel = selected(acc) or (at - 1, end - 1)
            Atspi.Text.set_caret_offset(acc, end)
            wait_for(
                lambda: Atspi.Text.get_caret_offset(acc) == end,
                "the caret",
                WAIT_SECONDS,
                lambda: Atspi.Text.get_caret_offset(acc),
            )
            caret = Atspi.Text.get_caret_offset(acc)
            text = Atspi.Text.get_text(acc, sel[0], sel[1])
            before = Atspi.Text.get_text(acc, caret - 1, caret)
            print(f"{sel[0] - at} {sel[1] - end} {caret - end} {text} {before}")
        else:
            r = Atspi.Text.get_character_extents(acc, (at + end) // 2, Atspi.CoordType.SCREEN)
            x, y = r.x + max(r.width, 2) // 2, r.y + r.height // 2
            click = ["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"]
            subprocess.run(click, check=True)
            wait_for(lambda: selected(acc) is not None, "a selection", WAIT_SECONDS)
            sel = selected(acc)
            print(Atspi.Text.get_text(acc, sel[0], sel[1]) if sel else "<none>")
    else:
        print("unknown command " + cmd)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
