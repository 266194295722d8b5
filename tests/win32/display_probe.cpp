// What a test on the X display cannot ask X: where the controls of the
// running tallaro.exe are on the screen, and what each one holds. It runs
// under Wine beside the program and finds each control of each shown window
// by its form position, the id the host gives each control window.
//   display_probe places   "WINDOW.CONTROL X Y" a line, the control's centre
//                          on the screen
//   display_probe texts    "WINDOW.CONTROL HEX" a line, the text as GBK bytes
//                          in hex, " disabled" after it for a disabled control
// WINDOW is main or checkout; the lines come in form order, the main window's
// first. A window that is not shown has no lines; status 1 when none is.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/win32/form_window.h"
#include "app/win32/wide_text.h"
#include "tests/hex.h"
#include "ui/form.h"

namespace {

struct Search {
    const wchar_t* title;
    int id;
    HWND found;
};

BOOL CALLBACK shown_form(HWND top, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t cls[32], title[64];
    if (!IsWindowVisible(top) || !GetClassNameW(top, cls, 32) ||
        lstrcmpW(cls, tallaro::FormWindow::k_class_name) != 0)
        return TRUE;
    if (!GetWindowTextW(top, title, 64) || lstrcmpW(title, search->title) != 0) return TRUE;
    search->found = top;
    return FALSE;
}

BOOL CALLBACK by_id(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

// The window's retired instances stay hidden until they go: only the shown
// one counts.
HWND shown_window(const tallaro::ui::Form& form) {
    const std::wstring title = tallaro::wide_from_utf8(form.title);
    Search search{title.c_str(), 0, nullptr};
    EnumWindows(shown_form, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND control_of(HWND top, int id) {
    Search search{nullptr, id, nullptr};
    EnumChildWindows(top, by_id, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// WM_GETTEXT itself: GetWindowText answers for another process's window with
// its caption, which an edit box does not keep.
std::string text_of(HWND control) {
    const auto length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return tallaro::gbk_from_wide(text);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc == 2 ? argv[1] : L"";
    if (command != L"places" && command != L"texts") {
        std::fputs("usage: display_probe places|texts\n", stderr);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);  // no CR before each LF
    bool any = false;
    for (tallaro::Window w : {tallaro::Window::main, tallaro::Window::checkout}) {
        const tallaro::ui::Form& form = tallaro::ui::form_of(w);
        HWND top = shown_window(form);
        if (!top) continue;
        any = true;
        int id = tallaro::FormWindow::k_first_control_id;
        for (const tallaro::ui::Control& c : form.controls) {
            HWND control = control_of(top, id++);
            const std::string name =
                std::string(w == tallaro::Window::main ? "main." : "checkout.") + std::string(c.name);
            if (!control) {
                std::printf("%s missing\n", name.c_str());
                continue;
            }
            if (command == L"places") {
                RECT r;
                GetWindowRect(control, &r);
                std::printf("%s %ld %ld\n", name.c_str(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            } else {
                std::printf("%s %s%s\n", name.c_str(), tallaro::support::hex(text_of(control)).c_str(),
                            IsWindowEnabled(control) ? "" : " disabled");
            }
        }
    }
    return any ? 0 : 1;
}
