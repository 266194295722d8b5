// A program that brings the Win32 host to one of its ends, for the exit
// tests: "fatal" raises a fatal error once the main window is up;
// "fatal_in_checkout" raises one from inside the checkout's modal wait (an
// operation reading a control that does not exist); "memory" asks operator
// new for more than there is, which the host turns into the fatal error of
// exhausted memory at its next message; "memory_then_typed" does the same
// and then has a key's character queued for the number box;
// "memory_in_window" has the number
// box's window procedure run out of memory while it takes a text of a
// million digits set from outside (this program's malloc refuses any request
// of a megabyte or more); "refuse_window" and "refuse_control"
// have the system refuse to make the main window, or its first edit box, as
// it may when it runs out of window handles or desktop heap.
#include <windows.h>

#include <cstdint>
#include <new>
#include <string>

#include "app/gbk.h"
#include "app/win32/form_window.h"
#include "app/win32/win32_shell.h"
#include "app/window_ops.h"

// The C library's allocator, which operator new calls: this program links
// with --wrap=malloc, and refuses large requests while asked to.
extern "C" void* __real_malloc(std::size_t size);
bool g_refuse_large = false;
extern "C" void* __wrap_malloc(std::size_t size) {
    if (g_refuse_large && size >= (std::size_t{1} << 20)) return nullptr;
    return __real_malloc(size);
}

namespace {

const wchar_t* g_refused = nullptr;
tallaro::Win32Shell* g_shell = nullptr;

// A CBT hook that fails the creation of every window of the refused class.
LRESULT CALLBACK refuse(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND) {
        wchar_t cls[64];
        if (GetClassNameW(reinterpret_cast<HWND>(wp), cls, 64) && lstrcmpiW(cls, g_refused) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    const std::wstring mode = command_line ? command_line : L"";
    if (mode == L"refuse_window") g_refused = tallaro::FormWindow::k_class_name;
    if (mode == L"refuse_control") g_refused = L"Edit";
    if (g_refused) SetWindowsHookExW(WH_CBT, refuse, nullptr, GetCurrentThreadId());
    tallaro::Win32Shell shell(instance);
    g_shell = &shell;
    if (!shell.start()) return 3;
    if (mode == L"fatal") tallaro::fatal_error(tallaro::gbk_from_utf8("指定窗口尚未载入"));
    if (mode == L"fatal_in_checkout") {
        using tallaro::Window;
        SendMessageW(shell.control(Window::main, "按钮1"), BM_CLICK, 0, 0);
        // Once the checkout's wait runs, an operation reads what is not there.
        SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
            if (!g_shell->loaded(Window::checkout)) return;
            KillTimer(nullptr, timer);
            tallaro::read_text(Window::checkout, "编辑框9");
        });
        PostMessageW(shell.control(Window::main, "按钮2"), BM_CLICK, 0, 0);
    }
    if (mode == L"memory" || mode == L"memory_then_typed") {
        try {
            volatile std::size_t n = SIZE_MAX / 4;
            volatile char* p = new char[n];
            p[0] = 1;
        } catch (const std::bad_alloc&) {
        }
        // Behind the request for the end: the error box's own loop takes it.
        if (mode == L"memory_then_typed")
            PostMessageW(shell.control(tallaro::Window::main, "编辑框2"), WM_CHAR, L'5', 1);
    }
    if (mode == L"memory_in_window") {
        // The text lies outside the allocator the program uses.
        constexpr std::size_t digits = 1000000;
        auto* text = static_cast<wchar_t*>(
            VirtualAlloc(nullptr, (digits + 1) * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!text) return 5;
        for (std::size_t i = 0; i < digits; ++i) text[i] = L'1';
        g_refuse_large = true;
        SendMessageW(shell.control(tallaro::Window::main, "编辑框2"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        return 6;  // the window procedure came back: the end did not come
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) shell.deliver(msg);
    return 4;
}
