// The texts of a form window's controls: GBK in and out, the texts held
// beside the controls the cashier cannot type into, the sales log growing by
// its new line only, and what a live control says to screen readers.
#include "app/win32/form_window.h"

#include <optional>
#include <string>

#include "app/form_walk.h"
#include "app/win32/accessible_control.h"
#include "app/win32/input_gate.h"
#include "app/win32/wide_text.h"

namespace tallaro {

std::string FormWindow::control_text(std::string_view name) const {
    if (auto it = held_.find(name); it != held_.end()) return it->second.gbk();
    HWND w = control(name);
    if (!w) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return gbk_from_wide(text);
}

namespace {

// The text a control shows for the GBK text written to it: its first line
// only, where the control shows one line.
std::wstring shown_text(const ui::Control& row, std::string_view gbk) {
    std::wstring text = wide_from_gbk(gbk);
    if (shows_one_line(row)) {
        const std::u16string kept =
            one_line(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
        text.assign(reinterpret_cast<const wchar_t*>(kept.data()), kept.size());
    }
    return text;
}

}  // namespace

void FormWindow::set_control_text(std::string_view name, std::string_view gbk) {
    HWND w = control(name);
    if (!w) return;
    std::optional<std::string_view> tail;
    if (auto it = held_.find(name); it != held_.end()) tail = it->second.write(gbk);
    const ui::Control* row = row_of(w);
    if (row && row->kind == ui::Kind::edit_box) {
        HostWrite write(w);
        if (tail && row->multi_line) {
            // The log grows by one line per entry: only the new part goes in,
            // at the end, and the edit control lays out only the lines it
            // touches.
            const std::wstring added = wide_from_gbk(*tail);
            const LPARAM end = GetWindowTextLengthW(w);
            SendMessageW(w, EM_SETSEL, end, end);
            SendMessageW(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
        } else {
            SetWindowTextW(w, shown_text(*row, gbk).c_str());
        }
    } else {
        const std::wstring text = row ? shown_text(*row, gbk) : wide_from_gbk(gbk);
        SetWindowTextW(w, text.c_str());
        // A label paints its whole rectangle anew.
        InvalidateRect(w, nullptr, TRUE);
    }
}

void FormWindow::show_from_start(std::string_view name) {
    HWND w = control(name);
    const ui::Control* row = w ? row_of(w) : nullptr;
    if (!row || row->kind != ui::Kind::edit_box) return;
    SendMessageW(w, EM_SETSEL, 0, 0);
    if (row->multi_line) SendMessageW(w, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(w, EM_SCROLLCARET, 0, 0);
}

const std::string* FormWindow::held_text(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? nullptr : &it->second.gbk();
}

void FormWindow::say(std::string_view name, std::string_view gbk) {
    HWND w = control(name);
    if (const ui::Control* row = w ? row_of(w) : nullptr) announce(w, *row, wide_from_gbk(gbk));
}

}  // namespace tallaro
