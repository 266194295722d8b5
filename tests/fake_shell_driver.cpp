// The shell behaviour table on the tests' fake: the shared layer's own rules
// over tables of controls. The driver only delivers input to the fake's
// windows; what comes of it (the focus, what a box takes, which clicks run)
// is the shared layer's.

#include "tests/fake_window_ops.h"
#include "tests/shell_table.h"

namespace tallaro::support {
namespace {

class FakeDriver final : public ShellDriver {
public:
    FakeDriver() { ops_.start(); }

    WindowShell& shell() override { return ops_; }
    void click(Window w, std::string_view control) override { ops_.click(w, control); }
    bool tool_press(Window w, std::string_view control) override { return ops_.tool_press(w, control); }
    void tab(Window w, bool backwards) override { ops_.tab(w, backwards); }
    std::string focus(Window w) override { return ops_.loaded(w) ? ops_.focus(w) : ""; }
    void focus_on(Window w, std::string_view control) override { ops_.click_focus(w, control); }
    void insert(Window w, std::string_view control, InputRoad road, std::u16string_view text) override {
        ops_.input(w, control, road, text);
    }
    std::string text(Window w, std::string_view control) override { return ops_.text(w, control); }
    std::size_t caret(Window w, std::string_view control) override { return ops_.caret(w, control); }
    std::vector<std::string> announced() override { return ops_.announced; }
    bool checkout_reads_as_dialog() override { return ops_.modal_as_dialog; }

    void activate(Window w) override { ops_.activate_window(w); }
    void minimise(Window w) override { ops_.minimise(w); }
    bool minimised(Window w) override { return ops_.minimised[w]; }
    bool active(Window w) override { return ops_.active == w; }
    void close_request(Window w) override { ops_.close(w); }
    void press(Window w) override { ops_.press(w); }

    void settle() override { ops_.run_posted(); }
    bool wait_until(const std::function<bool()>& done) override {
        ops_.run_posted();
        return done();
    }
    bool with_checkout(const std::function<void()>& inside) override {
        bool ran = false;
        ops_.modal_wait = [&] {
            ran = true;
            inside();
        };
        ops_.click(Window::main, "按钮2");
        ops_.modal_wait = nullptr;
        ops_.run_posted();
        return ran;
    }
    void hold() override { ops_.hold(); }
    void release_hold() override { ops_.release_hold(); }

private:
    FakeWindowOps ops_;
};

}  // namespace

std::unique_ptr<ShellDriver> make_shell_driver() { return std::make_unique<FakeDriver>(); }

}  // namespace tallaro::support
