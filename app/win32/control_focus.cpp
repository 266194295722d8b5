// The focus in a form window: which control holds it or gets it back on
// activation, a control given it, and whether a control can take it.
#include "app/win32/form_window.h"

#include <string>

namespace tallaro {

void FormWindow::set_control_disabled(std::string_view name, bool disabled) {
    HWND w = control(name);
    if (!w) return;
    EnableWindow(w, disabled ? FALSE : TRUE);
}

std::string FormWindow::focused_control() const {
    HWND focus = GetActiveWindow() == hwnd_ ? GetFocus() : last_focus_;
    if (!focus || focus == hwnd_ || !IsWindow(focus) || GetAncestor(focus, GA_ROOT) != hwnd_) return "";
    const ui::Control* row = row_of(focus);
    return row ? std::string(row->name) : "";
}

void FormWindow::focus_control(std::string_view name, FocusMove) {
    HWND w = control(name);
    if (!w) return;
    if (GetActiveWindow() == hwnd_) {
        SetFocus(w);
    } else {
        last_focus_ = w;
    }
}

bool FormWindow::control_enabled(std::string_view name) const {
    HWND w = control(name);
    return w && IsWindowEnabled(w) && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
}

void FormWindow::restore_focus() {
    HWND target = last_focus_;
    if (target && IsWindow(target) && IsWindowEnabled(target) && GetAncestor(target, GA_ROOT) == hwnd_) {
        SetFocus(target);
    } else if (events_.focus_wanted) {
        events_.focus_wanted();
    }
}

}  // namespace tallaro
