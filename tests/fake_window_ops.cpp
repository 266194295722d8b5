#include "tests/fake_window_ops.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/gbk.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro::support {

const char* window_name(Window window) { return window == Window::main ? "main" : "checkout"; }

FakeWindowOps::FakeWindowOps() { install_window_ops(this); }
FakeWindowOps::~FakeWindowOps() { install_window_ops(nullptr); }

const WindowLifecycle::Instance& FakeWindowOps::instance(Window window) {
    const WindowLifecycle::Instance* inst = lifecycle_.find(window);
    if (!inst) fatal_error(gbk_from_utf8(k_window_not_loaded));
    return *inst;
}

// The shared layer checks that the window and the control are there before
// it asks for a control; a lookup that misses here is a fault of the test or
// of that check, not a fatal error of the program.
FakeWindowOps::Control& FakeWindowOps::control(Window window, std::string_view name) {
    auto w = windows_.find(window);
    if (w == windows_.end()) throw std::logic_error(std::string("fake: no window ") + window_name(window));
    auto it = w->second.find(name);
    if (it == w->second.end()) throw std::logic_error("fake: no control " + std::string(name));
    return it->second;
}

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

bool FakeWindowOps::create(Window window, int) {
    Controls& controls = windows_[window];
    controls.clear();
    for (const ui::Control& c : ui::form_of(window).controls) {
        controls.emplace(std::string(c.name), Control{gbk_from_utf8(c.text), !c.enabled});
    }
    return true;
}

void FakeWindowOps::run_created(Window window) { ui::form_of(window).created(); }

void FakeWindowOps::run_modal_wait(int wait) {
    if (!modal_wait) return;
    modal_wait();
    // What the clicks queued is taken as the event loop would take it.
    while (!lifecycle_.wait_ended(wait) && lifecycle_.pending()) drain();
    // Nothing is left that could end the wait: the program would wait here
    // for the cashier.
    if (!lifecycle_.wait_ended(wait)) ADD_FAILURE() << "the modal wait goes on after everything queued was taken";
}

bool FakeWindowOps::has_control(Window window, std::string_view name) const {
    auto w = windows_.find(window);
    return w != windows_.end() && w->second.count(name) != 0;
}

std::string FakeWindowOps::control_text(Window window, std::string_view name) {
    return copy_text(control(window, name).text);
}

void FakeWindowOps::set_control_text(Window window, std::string_view name, std::string_view text) {
    control(window, name).text = std::string(text);
}

void FakeWindowOps::set_control_disabled(Window window, std::string_view name, bool disabled) {
    control(window, name).disabled = disabled;
}

void FakeWindowOps::end_program(int status) { throw ProgramEnded{status}; }

void FakeWindowOps::fatal_error(std::string_view message) { throw FatalError{std::string(message)}; }

void FakeWindowOps::click(Window window, std::string_view name) {
    if (control(window, name).disabled) return;
    run_click(window, instance(window).id, name);
}

std::string FakeWindowOps::text(Window window, std::string_view name) {
    return utf8_from_gbk(control(window, name).text);
}

bool FakeWindowOps::disabled(Window window, std::string_view name) { return control(window, name).disabled; }

}  // namespace tallaro::support
