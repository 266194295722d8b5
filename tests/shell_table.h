#pragma once
// The shell's behaviour as one table, written once and run on every host:
// the tests' fake (shell_table_fake), the Qt host on the offscreen platform
// (shell_table_qt) and the Win32 host under Wine (win32_host_test). Each
// host's test gives a ShellDriver that drives its real windows the way its
// toolkit's input arrives; the rows (tests/shell_table.cpp) expect the same
// of every host. A row that a host cannot run is skipped with the host's
// reason.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gbk.h"
#include "app/input_rules.h"
#include "app/window_shell.h"

namespace tallaro::support {

class ShellDriver {
public:
    virtual ~ShellDriver() = default;

    // The host's shell, started: the main window loaded, shown and active.
    virtual WindowShell& shell() = 0;

    // A mouse click in the middle of a control, through the toolkit.
    virtual void click(Window w, std::string_view control) = 0;
    // An accessibility tool's press of a button, as a screen reader makes
    // it; whether the tool was told it is taken.
    virtual bool tool_press(Window w, std::string_view control) = 0;
    // A Tab key (Shift+Tab when `backwards`) to the focus of the window.
    virtual void tab(Window w, bool backwards) = 0;
    // The name of the focused control of the window, "" for none.
    virtual std::string focus(Window w) = 0;
    // Gives the control the focus, as a click on it would.
    virtual void focus_on(Window w, std::string_view control) = 0;
    // Text reaching the control by that road, as the toolkit brings it.
    virtual void insert(Window w, std::string_view control, InputRoad road, std::u16string_view text) = 0;
    // Why this host has no such road, or nothing when it has one.
    virtual std::optional<std::string> no_road(InputRoad) const { return std::nullopt; }
    // What a control shows, as UTF-8; where an edit box's caret stands, 0
    // at its start.
    virtual std::string text(Window w, std::string_view control) = 0;
    virtual std::size_t caret(Window w, std::string_view control) = 0;
    // What the shell had the host tell screen readers so far, "control:
    // text" in UTF-8, oldest first; and whether the host reads a modal
    // window as a dialog.
    virtual std::vector<std::string> announced() = 0;
    virtual bool checkout_reads_as_dialog() = 0;

    // What a window manager does to a window.
    virtual void activate(Window w) = 0;
    virtual void minimise(Window w) = 0;
    virtual bool minimised(Window w) = 0;
    virtual bool active(Window w) = 0;
    virtual void close_request(Window w) = 0;
    // A press on a window that a modal window blocks.
    virtual void press(Window w) = 0;

    // Takes the events queued now (and what they queue in turn), as the
    // event loop would.
    virtual void settle() = 0;
    // Takes events until `done` holds, with a deadline for a hang; true
    // when it held.
    virtual bool wait_until(const std::function<bool()>& done) = 0;
    // Clicks 开始结账 and runs `inside` while the checkout's modal wait runs,
    // the checkout shown; returns once that click is over. False when the
    // checkout never opened or the click did not return.
    virtual bool with_checkout(const std::function<void()>& inside) = 0;
    // Raises the shell's event hold, as making a window, the error box or
    // the end of the program does, and lowers it again.
    virtual void hold() = 0;
    virtual void release_hold() = 0;
};

// Made by each host's test.
std::unique_ptr<ShellDriver> make_shell_driver();

// A host's own shell for the table: its start and its hold reachable, and
// what it announces noted on the way to the screen readers.
template <class Host>
class TableShell final : public Host {
public:
    using Host::Host;
    using Host::modal_reads_as_dialog;
    using WindowShell::load_start_window;
    using WindowShell::lower_hold;
    using WindowShell::raise_hold;
    std::vector<std::string> announced;

private:
    void announce(Window window, std::string_view control, std::string_view gbk_text) override {
        announced.push_back(std::string(control) + ": " + utf8_from_gbk(gbk_text));
        Host::announce(window, control, gbk_text);
    }
};

}  // namespace tallaro::support
