/*
 * Turns the process's command line into UTF-8 strings and delivers an answer's two texts, output
 * before error. write() tries the standard handle first and falls back to a console opened by
 * name. write_answer() keeps the console state across both calls, so that the parent's console is
 * attached at most once and freed only if it was attached here.
 */
#include "app/win32/console.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "app/win32/wide_text.h"

namespace tallaro {

namespace {

std::string utf8_from_wide(const wchar_t* wide) {
    // The length -1 makes the count include the terminating null, which the last resize drops: two
    // ASCII letters give n = 3 and a string of 2. A failed conversion gives n = 0 and ends as an
    // empty string.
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

void write_console(HANDLE console, const std::string& text) {
    const std::wstring wide = wide_from_utf8(text);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// Where the text goes: the standard handle as it is (a pipe, a file, or the
// console the program already has), else the console of the process that
// started it, attached for the answer.
enum class Console { unknown, none, ours, attached };

void write(DWORD which, const std::string& text, Console& console) {
    if (text.empty()) return;
    HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE) {
        if (is_console(h)) {
            write_console(h, text);
            return;
        }
        // A handle of unknown type, which is also what an invalid one reports, goes on to the
        // console below.
        if (GetFileType(h) != FILE_TYPE_UNKNOWN) {
            DWORD written = 0;
            WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            return;
        }
    }
    // Tried once per answer: a second attach would be refused and turn attached into ours, and the
    // console would then not be freed.
    if (console == Console::unknown) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            console = Console::attached;
        } else {
            // Refused because the process has a console already.
            console = GetLastError() == ERROR_ACCESS_DENIED ? Console::ours : Console::none;
        }
    }
    if (console == Console::none) return;
    HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    write_console(out, text);
    CloseHandle(out);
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
    Console console = Console::unknown;
    write(STD_OUTPUT_HANDLE, answer.out, console);
    write(STD_ERROR_HANDLE, answer.err, console);
    if (console == Console::attached) FreeConsole();
}

}  // namespace tallaro
