#pragma once
// The input gate of the edit boxes: it finds out by which road each message
// would change an edit box's text and asks the shared rule
// (app/input_rules.h) what may go in.
// - A number box takes typed characters (WM_CHAR, an input method's
//   WM_IME_CHAR and its result string) through its keystroke filter: "0" to
//   "9", "-", "." and control characters; a paste, or a text set or
//   replaced by another program, goes in as it is.
// - A read-only box keeps its text: only the host's own writes (HostWrite)
//   change it; WM_SETTEXT, EM_REPLACESEL, pastes, cuts, clears, undos and a
//   request to drop its read-only mode are refused, wherever they come from.
//   Scrolling, selecting and copying still work.
// - A box whose window is blocked or gone (disabled) takes nothing that
//   would change its text.
// Outside messages cannot be told from the host's own by their sender (a
// message sent from another thread or process arrives as any other), so the
// host marks its own writes instead.

#include <windows.h>

#include <string>
#include <string_view>

namespace tallaro {

namespace ui {
struct Control;
}

// Puts the gate in front of an edit box made from `row` (which outlives it).
void install_input_gate(HWND edit, const ui::Control& row);

// While one lives, the host's own text write to `edit` goes through.
class HostWrite {
public:
    explicit HostWrite(HWND edit);
    ~HostWrite();
    HostWrite(const HostWrite&) = delete;
    HostWrite& operator=(const HostWrite&) = delete;

private:
    HWND previous_;
};

}  // namespace tallaro
