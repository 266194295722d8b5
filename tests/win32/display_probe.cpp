// What a test on the X display cannot ask X: where a control of the running
// tallaro.exe is on the screen, and the text it shows. It runs under Wine
// beside the program and finds a control by its form position, the id the
// host gives each control window.
//   display_probe where TITLE CONTROL   the control's centre: "X Y" (screen)
//   display_probe text TITLE CONTROL    its text as GBK bytes, in hex
// TITLE is the window's title, CONTROL its form name (按钮1 …). Status 1 when
// the window or the control is not there.

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/win32/wide_text.h"
#include "ui/form.h"

namespace {

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK by_id(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

// The form of the window with that title, and the id of the control there.
HWND find_control(const std::wstring& title, const std::string& name) {
    HWND top = FindWindowW(L"TallaroForm", title.c_str());
    if (!top) return nullptr;
    for (tallaro::Window w : {tallaro::Window::main, tallaro::Window::checkout}) {
        const tallaro::ui::Form& form = tallaro::ui::form_of(w);
        if (tallaro::wide_from_utf8(form.title) != title) continue;
        int id = 1000;
        for (const tallaro::ui::Control& c : form.controls) {
            if (c.name == name) {
                Search search{id, nullptr};
                EnumChildWindows(top, by_id, reinterpret_cast<LPARAM>(&search));
                return search.found;
            }
            ++id;
        }
    }
    return nullptr;
}

std::string utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: display_probe where|text TITLE CONTROL\n", stderr);
        return 2;
    }
    const std::wstring command = argv[1];
    HWND control = find_control(argv[2], utf8(argv[3]));
    if (!control) return 1;
    if (command == L"where") {
        RECT r;
        GetWindowRect(control, &r);
        std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return 0;
    }
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    for (unsigned char b : tallaro::gbk_from_wide(text)) std::printf("%02x", b);
    std::printf("\n");
    return 0;
}
