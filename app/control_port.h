#pragma once
// The toolkit's side of one loaded window's controls, each named as its form
// names it: the few things the shared shell (app/window_shell.h) asks of a
// window's controls, and nothing it decides. Each host's window class is
// one; the shell reaches a loaded window's through controls_of() and keeps
// every rule around them: when a write shows a box from its start, where
// the focus goes, what a screen reader hears. A call names a control the
// window has: the shell checks that first.

#include <string>
#include <string_view>

namespace tallaro {

// How the focus comes to a control: a host whose toolkit treats them
// differently (an edit box selects its text on Tab) tells them apart.
enum class FocusMove {
    first,      // the window's focus starts there
    forwards,   // Tab, or on from a control disabled under the focus
    backwards,  // Shift+Tab
};

class ControlPort {
public:
    virtual bool has_control(std::string_view control) const = 0;
    // The text of a box the cashier types into, as GBK; every other
    // control's text is held beside it (held_text()).
    virtual std::string control_text(std::string_view control) const = 0;
    virtual void set_control_text(std::string_view control, std::string_view gbk) = 0;
    // The text kept beside a control that the cashier cannot type into (each
    // one holds_text() names keeps a HeldText: app/held_text.h), or nullptr.
    virtual const std::string* held_text(std::string_view control) const = 0;
    // Puts an edit box's caret at the start of its text, nothing selected,
    // and shows the box from its first line.
    virtual void show_from_start(std::string_view control) = 0;
    virtual void set_control_disabled(std::string_view control, bool disabled) = 0;
    // The control is enabled: it can take the focus (every control shows).
    virtual bool control_enabled(std::string_view control) const = 0;
    // The control that holds the window's keyboard focus, or that gets it
    // back when the window is active again; "" when none does (the focus on
    // the frame, or nowhere).
    virtual std::string focused_control() const = 0;
    // Gives the control the window's focus; while the window is not active,
    // the focus it gets back when it is.
    virtual void focus_control(std::string_view control, FocusMove move) = 0;

protected:
    ~ControlPort() = default;
};

}  // namespace tallaro
