// A program that brings the Win32 host to one of its ends, for the exit
// tests: "fatal" raises a fatal error once the main window is up; "memory"
// asks operator new for more than there is, which the host turns into the
// fatal error of exhausted memory at its next message.
#include <windows.h>

#include <cstdint>
#include <new>
#include <string>

#include "app/gbk.h"
#include "app/win32/win32_shell.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    const std::wstring mode = command_line ? command_line : L"";
    tallaro::Win32Shell shell(instance);
    if (!shell.start()) return 3;
    if (mode == L"fatal") tallaro::fatal_error(tallaro::gbk_from_utf8("指定窗口尚未载入"));
    if (mode == L"memory") {
        try {
            volatile std::size_t n = SIZE_MAX / 4;
            volatile char* p = new char[n];
            p[0] = 1;
        } catch (const std::bad_alloc&) {
        }
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) shell.deliver(msg);
    return 4;
}
