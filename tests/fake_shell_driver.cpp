// The shell behaviour table on the tests' fake: the shared layer's own rules
// over tables of controls. The fake's focus follows the forms' Tab cycle
// over its enabled controls, and text put into a box goes through the
// shared input rule, as a host's input gate asks it.

#include <map>

#include "app/form_walk.h"
#include "app/gbk.h"
#include "tests/fake_window_ops.h"
#include "tests/shell_table.h"
#include "ui/form.h"

namespace tallaro::support {
namespace {

std::string utf8_of(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class FakeDriver final : public ShellDriver {
public:
    FakeDriver() { ops_.start(); }

    WindowShell& shell() override { return ops_; }
    void click(Window w, std::string_view control) override { ops_.click(w, control); }
    void tab(Window w, bool backwards) override {
        focus_[w] = next_in_tab_cycle(form(w), row(w, focus(w)), backwards, available(w));
    }
    std::string focus(Window w) override {
        if (!ops_.loaded(w)) return "";
        const ui::Control*& f = focus_[w];
        // A window starts on the first of its cycle; a control disabled
        // under the focus hands it on along the cycle.
        if (!f) f = first_in_tab_cycle(form(w), available(w));
        if (f && ops_.disabled(w, f->name)) f = next_in_tab_cycle(form(w), f, false, available(w));
        return f ? std::string(f->name) : "";
    }
    void focus_on(Window w, std::string_view control) override { focus_[w] = row(w, control); }
    void insert(Window w, std::string_view control, InputRoad road, std::u16string_view text) override {
        const bool takes_input = ops_.instance(w).enabled;
        if (std::optional<std::u16string> kept = admitted_text(*row(w, control), takes_input, road, text))
            ops_.write_text(w, control, ops_.read_text(w, control) + gbk_from_utf8(utf8_of(*kept)));
    }
    std::string text(Window w, std::string_view control) override { return ops_.text(w, control); }

    void activate(Window w) override {
        if (!ops_.instance(w).enabled) {
            ops_.activate_blocked();
        } else {
            ops_.active = w;
        }
    }
    void minimise(Window w) override {
        ops_.minimised[w] = true;
        if (ops_.active == w) ops_.active.reset();
    }
    bool minimised(Window w) override { return ops_.minimised[w]; }
    bool active(Window w) override { return ops_.active == w; }
    void close_request(Window w) override { ops_.close(w); }
    void press(Window w) override {
        if (!ops_.instance(w).enabled) ops_.press_blocked();
    }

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

private:
    static const ui::Form& form(Window w) { return ui::form_of(w); }
    static const ui::Control* row(Window w, std::string_view name) { return ui::find_control(form(w), name); }
    Available available(Window w) {
        return [this, w](const ui::Control& c) { return !ops_.disabled(w, c.name); };
    }

    FakeWindowOps ops_;
    std::map<Window, const ui::Control*> focus_;
};

}  // namespace

std::unique_ptr<ShellDriver> make_shell_driver() { return std::make_unique<FakeDriver>(); }

}  // namespace tallaro::support
