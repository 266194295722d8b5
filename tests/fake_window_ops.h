#pragma once
// A table-backed stand-in for the widgets: each loaded window is a table of
// control texts (GBK) and disabled flags built from its form. Everything
// else is the program's own shared layer (app/window_shell.h): the window
// lifecycle (loads, the created operation, queued destructions, modal
// blocking), the fatal errors for what is not loaded, which clicks run and
// the visual-style switch; drain() takes the queued requests, where the
// program's event loop would. Loads, destructions and style switches are
// recorded. end_program and fatal_error throw, so a test can catch them.

#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/window_shell.h"
#include "core/clock.h"
#include "tests/fixed_clock.h"

namespace tallaro::support {

struct ProgramEnded {
    int status;
};
struct FatalError {
    std::string message;  // GBK
};

class FakeWindowOps final : public WindowShell {
public:
    struct Control {
        std::string text;  // GBK
        bool disabled = false;
    };

    FakeWindowOps();   // installs itself
    ~FakeWindowOps();  // uninstalls

    // Recorded, then carried out by the shared layer.
    bool load_window(Window window, bool modal, std::optional<Window> owner) override;
    void destroy_window(Window window) override;
    int set_visual_style(int style) override;
    [[noreturn]] void end_program(int status) override;
    [[noreturn]] void fatal_error(std::string_view message) override;

    // Takes the queued requests, oldest first.
    void drain() { lifecycle_.drain(); }
    // A click on the current instance's control, as a mouse click on a
    // button that is not disabled reaches the shell.
    void click(Window window, std::string_view control);
    void click(ControlAddress c) { click(c.window, c.name); }
    // Raises the hold count, as a window being made or the error box does.
    void hold() { ++hold_; }

    const WindowLifecycle::Instance& instance(Window window);
    // The GBK text of a control, as UTF-8 for readable assertions.
    std::string text(Window window, std::string_view control);
    bool disabled(Window window, std::string_view control);
    std::string text(ControlAddress c) { return text(c.window, c.name); }
    bool disabled(ControlAddress c) { return disabled(c.window, c.name); }

    // What runs while a modal load waits; what it queued is taken after it,
    // and a wait that has not ended by then fails the test. When unset the
    // modal load returns at once and leaves the instance loaded for the test
    // to drive.
    std::function<void()> modal_wait;

    std::vector<std::string> calls;  // "load main", "destroy checkout", "style 1" …

private:
    using Controls = std::map<std::string, Control, std::less<>>;

    // WindowHost: a window is its table of controls.
    bool create(Window window, int id) override;
    void run_created(Window window) override;
    void show(Window, bool) override {}
    void bring_forward(Window) override {}
    void activate(Window) override {}
    void set_blocked(Window, bool) override {}
    void bury(Window window) override { windows_.erase(window); }
    void run_modal_wait(int wait) override;
    void end_modal_wait(int) override {}
    void post_drain() override {}
    void quit(int status) override { throw ProgramEnded{status}; }

    // WindowShell: a control is a row of the window's table.
    bool has_control(Window window, std::string_view control) const override;
    std::string control_text(Window window, std::string_view control) override;
    void set_control_text(Window window, std::string_view control, std::string_view text) override;
    void set_control_disabled(Window window, std::string_view control, bool disabled) override;
    void apply_visual_style(int) override {}
    // Leaves it to the test, as the program would end in its box.
    [[noreturn]] void memory_exhausted() override { throw std::bad_alloc(); }

    Control& control(Window window, std::string_view name);

    std::map<Window, Controls> windows_;
};

const char* window_name(Window window);

}  // namespace tallaro::support
