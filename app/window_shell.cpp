#include "app/window_shell.h"

#include <new>

#include "app/gbk.h"
#include "ui/form.h"

namespace tallaro {

void WindowShell::require(Window window, std::string_view control, std::string_view message) {
    if (!lifecycle_.loaded(window)) fatal_error(gbk_from_utf8(message));
    if (!has_control(window, control)) fatal_error(gbk_from_utf8(k_control_not_loaded));
}

bool WindowShell::load_window(Window window, bool modal, std::optional<Window> owner) {
    return lifecycle_.load(window, modal, owner);
}

void WindowShell::destroy_window(Window window) {
    if (!lifecycle_.destroy(window)) fatal_error(gbk_from_utf8(k_control_not_loaded));
}

std::string WindowShell::read_text(Window window, std::string_view control) {
    require(window, control, k_window_not_loaded);
    return control_text(window, control);
}

void WindowShell::write_text(Window window, std::string_view control, std::string_view text) {
    require(window, control, k_window_not_loaded);
    set_control_text(window, control, text);
}

void WindowShell::set_disabled(Window window, std::string_view control, bool disabled) {
    require(window, control, k_control_not_loaded);
    set_control_disabled(window, control, disabled);
}

int WindowShell::set_visual_style(int style) {
    const bool was_on = style_ != 0;
    const int next = style >= 1 && style <= 3 ? style : 0;
    // Switching the same style off and on again changes nothing on screen.
    if (next != style_) {
        apply_visual_style(next);
        style_ = next;
    }
    return next != 0 || was_on ? 1 : 0;
}

bool WindowShell::run_click(Window window, int id, std::string_view control) {
    if (hold_ > 0 || !lifecycle_.takes_input(window, id)) return false;
    void (*operation)() = ui::click_binding(ui::form_of(window), control);
    if (!operation) return false;
    struct Running {
        int& count;
        explicit Running(int& c) : count(++c) {}
        ~Running() { --count; }
    } running{running_clicks_};
    run_operation(operation);
    return true;
}

void WindowShell::request_close(Window window, int id) {
    if (hold_ > 0) return;
    lifecycle_.close(window, id);
}

bool WindowShell::load_start_window() {
    if (!load_window(Window::main, false, std::nullopt)) fatal_error(gbk_from_utf8(k_start_window_failed));
    lifecycle_.loop_started();
    return !lifecycle_.empty();
}

void WindowShell::run_operation(void (*operation)()) {
    bool exhausted = false;
    try {
        operation();
    } catch (const std::bad_alloc&) {
        exhausted = true;  // what the operation held is released by now
    }
    if (exhausted) memory_exhausted();
}

}  // namespace tallaro
