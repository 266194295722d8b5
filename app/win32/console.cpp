#include "app/win32/console.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "app/win32/wide_text.h"

namespace tallaro {

namespace {

std::string utf8_from_wide(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

void write(DWORD which, const std::string& text, bool& attached) {
    if (text.empty()) return;
    HANDLE h = GetStdHandle(which);
    DWORD written = 0;
    if (h && h != INVALID_HANDLE_VALUE && !is_console(h) && GetFileType(h) != FILE_TYPE_UNKNOWN) {
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    if (!attached) attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) return;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    const std::wstring wide = wide_from_utf8(text);
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    CloseHandle(console);
}

}  // namespace

std::vector<std::string> command_line_arguments() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 0; args && i < count; ++i) out.push_back(utf8_from_wide(args[i]));
    if (args) LocalFree(args);
    return out;
}

void write_answer(const CommandLineAnswer& answer) {
    bool attached = false;
    write(STD_OUTPUT_HANDLE, answer.out, attached);
    write(STD_ERROR_HANDLE, answer.err, attached);
    if (attached) FreeConsole();
}

}  // namespace tallaro
