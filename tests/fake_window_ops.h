#pragma once
// A table-backed stand-in for the widgets: each loaded window is a table of
// control texts (GBK) and disabled flags built from its form, with the name
// of the control holding its focus, and its event loop is a queue of the
// requests posted to it. Like a toolkit, it leaves the focus on a control
// disabled under it; where the focus goes is the shell's to say. Everything else is the
// program's own shared layer (app/window_shell.h): the window lifecycle
// (loads, the created operation, queued destructions, modal blocking), the
// holds, which clicks run, the hand-back, the fatal errors and the end, the
// visual-style switch; run_posted() takes the posted requests, where a
// host's event loop would. Loads, destructions and style switches are
// recorded. Ending the process throws ProgramEnded, so a test can catch it;
// the error box's text is kept.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/input_rules.h"
#include "app/window_shell.h"
#include "core/clock.h"
#include "tests/fixed_clock.h"

namespace tallaro::support {

struct ProgramEnded {
    int status;
};

class FakeWindowOps final : public WindowShell {
public:
    struct Control {
        std::string text;  // GBK
        bool disabled = false;
        // Where the caret stands, in bytes of the text: at its end after a
        // write or an input, as a toolkit's line edit leaves it.
        std::size_t caret = 0;
    };

    FakeWindowOps();   // installs itself
    ~FakeWindowOps();  // uninstalls

    // Recorded, then carried out by the shared layer.
    bool load_window(Window window, bool modal, std::optional<Window> owner) override;
    void destroy_window(Window window) override;
    int set_visual_style(int style) override;

    // Takes the posted requests, oldest first, until none is left (a delay
    // is not waited for: the fake's clock runs ahead).
    void run_posted();
    void drain() { run_posted(); }
    // The toolkit's events, as a host delivers them.
    void before_input() { WindowShell::before_input(); }
    void activate_blocked() { blocked_window_activated(); }
    void press_blocked() { blocked_window_pressed(); }
    // What a window manager does: an activation or a press reaches the shell
    // as such where the modal window blocks the window.
    void activate_window(Window window);
    void press(Window window);
    void minimise(Window window);
    void close(Window window) { request_close(window, instance(window).id); }
    bool start() { return load_start_window(); }
    // A click on the current instance's control, as a mouse click on a
    // button that is not disabled reaches the shell.
    void click(Window window, std::string_view control);
    void click(ControlAddress c) { click(c.window, c.name); }
    // A tool's press on a control, as a host's accessible object answers it
    // through the shared rule; whether it was taken.
    bool tool_press(Window window, std::string_view control);
    // A Tab key (Shift+Tab when `backwards`) to the window's focus.
    void tab(Window window, bool backwards) { tab_pressed(window, instance(window).id, backwards); }
    // The focus put on a control, as a click on it puts it.
    void click_focus(Window window, std::string_view control);
    // Text by that road into a control, through the input rule, as a host's
    // input gate asks it: appended where it goes in, up to the box's length
    // limit.
    void input(Window window, std::string_view control, InputRoad road, std::u16string_view text);
    // Raises the hold count, as a window being made or the error box does,
    // and lowers it again.
    void hold() { raise_hold(); }
    void release_hold() { lower_hold(); }

    const WindowLifecycle::Instance& instance(Window window);
    // The GBK text of a control, as UTF-8 for readable assertions.
    std::string text(Window window, std::string_view control);
    bool disabled(Window window, std::string_view control);
    std::size_t caret(Window window, std::string_view control) { return this->control(window, control).caret; }
    std::string text(ControlAddress c) { return text(c.window, c.name); }
    bool disabled(ControlAddress c) { return disabled(c.window, c.name); }
    // The control holding the window's focus, "" for none.
    std::string focus(Window window) const;
    // What screen readers were told, "control: text" in UTF-8, oldest first.
    std::vector<std::string> announced;
    // Whether screen readers read a modal window as a dialog here.
    bool modal_as_dialog = false;

    // What runs while a modal load waits; what it queued is taken after it,
    // and a wait that has not ended by then fails the test. When unset the
    // modal load returns at once and leaves the instance loaded for the test
    // to drive.
    std::function<void()> modal_wait;

    std::vector<std::string> calls;  // "load main", "destroy checkout", "style 1" …
    // The windows made and not yet destroyed, retired ones included; the
    // windows raised ("main", "checkout restored"); whether each is minimised.
    int windows_made = 0;
    std::vector<std::string> raised;
    std::map<Window, bool> minimised;
    // The window last shown or raised, unless minimised since.
    std::optional<Window> active;
    // The next make_window fails.
    bool fail_next_make = false;
    // The error box's GBK text, once shown; what runs while it is up.
    std::optional<std::string> error_box;
    std::function<void()> while_error_box;
    // The message in the error box (UTF-8), or "" when none was shown.
    std::string box_message() const;
    // Requests posted and not yet taken.
    std::size_t posted() const { return posted_.size(); }

private:
    using Controls = std::map<std::string, Control, std::less<>>;

    // The host's primitives: a window is its table of controls.
    bool make_window(Window window, int id, bool modal) override;
    void show_window(Window window, bool modal) override;
    void raise_window(Window window, bool restore) override;
    bool window_minimised(Window window) const override;
    void set_window_blocked(Window, bool) override {}
    void retire_window(Window window) override;
    void destroy_retired_windows() override;
    bool post(Request request, std::chrono::milliseconds delay) override;
    void run_nested_loop(int wait) override;
    void end_nested_loop(int) override {}
    void quit_loop(int status) override { throw ProgramEnded{status}; }
    void show_error_box(std::string_view gbk_text) override;
    [[noreturn]] void exit_process(int status) override { throw ProgramEnded{status}; }

    ControlPort* controls_of(Window window) const override;
    void announce(Window window, std::string_view control, std::string_view gbk_text) override;
    bool modal_reads_as_dialog() const override { return modal_as_dialog; }
    void apply_visual_style(int) override {}
    // Leaves it to the test, as the program would end in its box.
    [[noreturn]] void memory_exhausted() override { throw std::bad_alloc(); }

    // A window is a table of its controls, and the name of the one holding
    // its focus.
    class Table final : public ControlPort {
    public:
        Table(Window window, Controls controls) : window_(window), controls_(std::move(controls)) {}
        Control& control(std::string_view name);
        const Control& control(std::string_view name) const;
        std::string focus;

        bool has_control(std::string_view control) const override { return controls_.count(control) != 0; }
        std::string control_text(std::string_view control) const override { return this->control(control).text; }
        void set_control_text(std::string_view control, std::string_view text) override;
        // Every control's text is in the table; those the cashier cannot
        // type into are the held ones.
        const std::string* held_text(std::string_view control) const override;
        void show_from_start(std::string_view control) override { this->control(control).caret = 0; }
        void set_control_disabled(std::string_view control, bool disabled) override {
            this->control(control).disabled = disabled;
        }
        bool control_enabled(std::string_view control) const override;
        std::string focused_control() const override { return focus; }
        void focus_control(std::string_view control, FocusMove) override;

    private:
        Window window_;
        Controls controls_;
    };

    Control& control(Window window, std::string_view name);

    std::map<Window, Table> windows_;
    std::vector<Table> retired_;
    std::deque<Request> posted_;
};

const char* window_name(Window window);

}  // namespace tallaro::support
