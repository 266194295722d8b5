#pragma once
// A table-backed stand-in for the widgets: each loaded window is a table of
// control texts (GBK) and disabled flags built from its form. What happens to
// the window instances (loads, the created operation, queued destructions,
// modal blocking) is the program's own window lifecycle; drain() takes the
// queued requests, where the program's event loop would. Every call is
// recorded. end_program and fatal_error throw, so a test can catch them.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/window_lifecycle.h"
#include "app/window_ops.h"
#include "core/clock.h"
#include "tests/fixed_clock.h"

namespace tallaro::support {

struct ProgramEnded {
    int status;
};
struct FatalError {
    std::string message;  // GBK
};

class FakeWindowOps final : public WindowOps, private WindowHost {
public:
    struct Control {
        std::string text;  // GBK
        bool disabled = false;
    };

    FakeWindowOps();   // installs itself
    ~FakeWindowOps();  // uninstalls

    bool load_window(Window window, bool modal, std::optional<Window> owner) override;
    void destroy_window(Window window) override;
    std::string read_text(Window window, std::string_view control) override;
    void write_text(Window window, std::string_view control, std::string_view text) override;
    void set_disabled(Window window, std::string_view control, bool disabled) override;
    int set_visual_style(int style) override;
    [[noreturn]] void end_program(int status) override;
    [[noreturn]] void fatal_error(std::string_view message) override;

    // Takes the queued requests, oldest first.
    void drain() { lifecycle_.drain(); }
    // Runs the click binding of a control, as the shell would for an enabled button.
    void click(Window window, std::string_view control);

    bool loaded(Window window) const { return lifecycle_.loaded(window); }
    const WindowLifecycle::Instance& instance(Window window);
    // The GBK text of a control, as UTF-8 for readable assertions.
    std::string text(Window window, std::string_view control);
    bool disabled(Window window, std::string_view control);

    // What runs while a modal load waits; what it queued is taken after it,
    // and a wait that has not ended by then fails the test. When unset the
    // modal load returns at once and leaves the instance loaded for the test
    // to drive.
    std::function<void()> modal_wait;

    std::vector<std::string> calls;  // "load main", "destroy checkout", …
    int visual_style = 0;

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

    Control& control(Window window, std::string_view name);

    WindowLifecycle lifecycle_{*this};
    std::map<Window, Controls> windows_;
};

const char* window_name(Window window);

}  // namespace tallaro::support
