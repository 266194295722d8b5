/*
 * Stands in for the platform's windows in tests: the shared window layer runs unchanged over
 * in-memory tables of controls, and nothing is drawn. A fake registers itself as the window
 * operations while it lives, so the layer's calls to make, show, raise and retire windows land
 * here. Tests feed in clicks, focus and text, which pass through the layer's own rules before a
 * table changes. Requests the layer posts wait in a queue until a test or a modal wait drains it.
 * Control texts are held as GBK, while tests type UTF-16 and read UTF-8.
 */
#include "tests/fake_window_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/fatal_error_text.h"
#include "app/gbk.h"
#include "app/held_text.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro::support {

namespace {

// Units below 0x10000 are encoded directly: 按, U+6309, becomes E6 8C 89.
std::string utf8_of(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair is one character and uses up two units, hence the extra step of i: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The bound keeps a
        // high surrogate at the end from reading past the text.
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

}  // namespace

const char* window_name(Window window) { return window == Window::main ? "main" : "checkout"; }

FakeWindowOps::FakeWindowOps() { install_window_ops(this); }
FakeWindowOps::~FakeWindowOps() { install_window_ops(nullptr); }

const WindowLifecycle::Instance& FakeWindowOps::instance(Window window) {
    const WindowLifecycle::Instance* inst = instance_of(window);
    if (!inst) throw std::logic_error(std::string("fake: no instance of ") + window_name(window));
    return *inst;
}

// The shared layer checks that the window and the control are there before
// it asks for a control; a lookup that misses here is a fault of the test or
// of that check, not a fatal error of the program.
FakeWindowOps::Control& FakeWindowOps::control(Window window, std::string_view name) {
    auto w = windows_.find(window);
    if (w == windows_.end()) throw std::logic_error(std::string("fake: no window ") + window_name(window));
    return w->second.control(name);
}

FakeWindowOps::Control& FakeWindowOps::Table::control(std::string_view name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::logic_error("fake: no control " + std::string(name));
    return it->second;
}

// The cast only shares the lookup above, which changes nothing in the table.
const FakeWindowOps::Control& FakeWindowOps::Table::control(std::string_view name) const {
    return const_cast<Table*>(this)->control(name);
}

// The caret goes to the end and counts GBK bytes, not characters: after 按钮 it is 4.
void FakeWindowOps::Table::set_control_text(std::string_view name, std::string_view text) {
    Control& c = control(name);
    c.text = std::string(text);
    c.caret = c.text.size();
}

// Null if the form has no such control, its kind holds no text, or the table lacks it. Otherwise
// the pointer is to the stored string itself, so later input shows through it.
const std::string* FakeWindowOps::Table::held_text(std::string_view name) const {
    const ui::Control* row = ui::find_control(ui::form_of(window_), name);
    auto it = controls_.find(name);
    if (!row || !holds_text(*row) || it == controls_.end()) return nullptr;
    return &it->second.text;
}

// A missing name counts as not enabled here, where control() would throw.
bool FakeWindowOps::Table::control_enabled(std::string_view name) const {
    auto it = controls_.find(name);
    return it != controls_.end() && !it->second.disabled;
}

// The lookup comes first so that an unknown name throws before the old focus is overwritten.
void FakeWindowOps::Table::focus_control(std::string_view name, FocusMove) {
    control(name);  // it is there
    focus = std::string(name);
}

// The port points into windows_, and retire_window moves the table out of there, so fetch it again
// after a window is retired.
ControlPort* FakeWindowOps::controls_of(Window window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : const_cast<Table*>(&it->second);
}

std::string FakeWindowOps::focus(Window window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? "" : it->second.focus;
}

// Logged before the layer acts, so a load that fails is in calls too.
bool FakeWindowOps::load_window(Window window, bool modal, std::optional<Window> owner) {
    calls.push_back(std::string("load ") + window_name(window) + (modal ? " modal" : ""));
    return WindowShell::load_window(window, modal, owner);
}

void FakeWindowOps::destroy_window(Window window) {
    calls.push_back(std::string("destroy ") + window_name(window));
    WindowShell::destroy_window(window);
}

int FakeWindowOps::set_visual_style(int style) {
    calls.push_back("style " + std::to_string(style));
    return WindowShell::set_visual_style(style);
}

bool FakeWindowOps::make_window(Window window, int, bool) {
    // Fails one make only, and before any table or count has changed.
    if (fail_next_make) {
        fail_next_make = false;
        return false;
    }
    Controls controls;
    for (const ui::Control& c : ui::form_of(window).controls) {
        controls.emplace(std::string(c.name), Control{gbk_from_utf8(c.text), !c.enabled});
    }
    windows_.insert_or_assign(window, Table(window, std::move(controls)));
    ++windows_made;
    minimised[window] = false;
    return true;
}

// Restoring has to come before the check: a window that stays minimised is recorded as raised but
// does not become active.
void FakeWindowOps::raise_window(Window window, bool restore) {
    if (restore) minimised[window] = false;
    if (!window_minimised(window)) active = window;
    raised.push_back(std::string(window_name(window)) + (restore ? " restored" : ""));
}

bool FakeWindowOps::window_minimised(Window window) const {
    auto it = minimised.find(window);
    return it != minimised.end() && it->second;
}

void FakeWindowOps::show_window(Window window, bool) {
    active = window;
    // A window shown for the first time wants its focus.
    if (focus(window).empty()) focus_wanted(window, instance(window).id);
}

// The table is moved aside rather than destroyed, so lookups miss it at once while windows_made
// still counts it. With two windows made, retiring one leaves the count at 2, and
// destroy_retired_windows brings it to 1.
void FakeWindowOps::retire_window(Window window) {
    if (active == window) active.reset();
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    retired_.push_back(std::move(it->second));
    windows_.erase(it);
}

void FakeWindowOps::destroy_retired_windows() {
    windows_made -= static_cast<int>(retired_.size());
    retired_.clear();
}

// The delay is ignored: requests are taken in the order posted, whenever the queue is next run.
bool FakeWindowOps::post(Request request, std::chrono::milliseconds) {
    posted_.push_back(request);
    return true;
}

void FakeWindowOps::run_posted() {
    while (!posted_.empty()) {
        // Copied and removed before it is taken, since take() may post more or enter a nested loop
        // that drains this same queue. Requests added meanwhile are run by this loop as well.
        const Request r = posted_.front();
        posted_.pop_front();
        take(r);
    }
}

std::string FakeWindowOps::box_message() const {
    return error_box ? utf8_from_gbk(fatal_error_message(*error_box)) : "";
}

// The text is stored first so that the callback can already read it through box_message().
void FakeWindowOps::show_error_box(std::string_view gbk_text) {
    error_box = std::string(gbk_text);
    if (while_error_box) while_error_box();
}

void FakeWindowOps::run_nested_loop(int wait) {
    if (!modal_wait) return;
    // Plays the cashier's part while the modal window is open. The loop below tests for the end
    // before each request, so whatever is queued behind the one that ends the wait stays for the
    // outer loop.
    modal_wait();
    // What the clicks queued is taken as the event loop would take it.
    while (!modal_wait_ended(wait) && !posted_.empty()) {
        const Request r = posted_.front();
        posted_.pop_front();
        take(r);
    }
    // Nothing is left that could end the wait: the program would wait here
    // for the cashier.
    if (!modal_wait_ended(wait)) ADD_FAILURE() << "the modal wait goes on after everything queued was taken";
}

void FakeWindowOps::announce(Window, std::string_view control, std::string_view gbk_text) {
    announced.push_back(std::string(control) + ": " + utf8_from_gbk(gbk_text));
}

// A blocked window does not become active; the shared layer is told and decides what happens
// instead.
void FakeWindowOps::activate_window(Window window) {
    if (blocked(window)) {
        blocked_window_activated();
    } else {
        active = window;
    }
}

void FakeWindowOps::press(Window window) {
    if (blocked(window)) blocked_window_pressed();
}

void FakeWindowOps::minimise(Window window) {
    minimised[window] = true;
    if (active == window) active.reset();
}

void FakeWindowOps::click_focus(Window window, std::string_view name) {
    if (!control(window, name).disabled && !blocked(window)) windows_.at(window).focus = std::string(name);
}

// The shared layer first decides what the box admits from this road, and no value means the text
// is left alone. What remains is cut to the length limit and appended at the end, wherever the
// caret was.
void FakeWindowOps::input(Window window, std::string_view name, InputRoad road, std::u16string_view text) {
    const ui::Control* row = ui::find_control(ui::form_of(window), name);
    if (!row) throw std::logic_error("fake: no control " + std::string(name));
    std::optional<std::u16string> kept = admitted_text(*row, !blocked(window), road, text);
    if (!kept) return;
    Control& c = control(window, name);
    if (const std::optional<std::size_t> limit = length_limit(*row)) {
        // GBK holds no character beyond one UTF-16 unit: the units held are
        // the characters, the UTF-8 bytes that start one.
        const std::string shown = utf8_from_gbk(c.text);
        const auto held = static_cast<std::size_t>(
            std::ranges::count_if(shown, [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
        // With a limit of 6 and 12.5 held, typing 345 keeps 34. The comparison guards the unsigned
        // subtraction, which would wrap if the box already held more than the limit.
        kept->resize(std::min(kept->size(), *limit > held ? *limit - held : 0));
    }
    c.text += gbk_from_utf8(utf8_of(*kept));
    c.caret = c.text.size();
}

void FakeWindowOps::click(Window window, std::string_view name) {
    if (control(window, name).disabled) return;
    clicked(window, instance(window).id, name);
}

// Unlike click(), this puts both the blocked and the disabled state to the shared rule, and the
// result says whether the click was passed on.
bool FakeWindowOps::tool_press(Window window, std::string_view name) {
    if (!tool_action_taken(!blocked(window), !control(window, name).disabled)) return false;
    clicked(window, instance(window).id, name);
    return true;
}

std::string FakeWindowOps::text(Window window, std::string_view name) {
    return utf8_from_gbk(control(window, name).text);
}

bool FakeWindowOps::disabled(Window window, std::string_view name) { return control(window, name).disabled; }

}  // namespace tallaro::support
