#pragma once
// A program of the build started as a child process for a test: found
// beside the test, its visible top-level windows waited for by title, its
// exit status waited for; ended when the test lets it go.

#include <windows.h>

#include <chrono>
#include <string>

namespace tallaro {

inline std::wstring beside_test(const wchar_t* relative) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return dir + relative;
}

inline std::wstring child_program() { return beside_test(L"win32_child.exe"); }
inline std::wstring the_program() { return beside_test(L"..\\..\\app\\win32\\tallaro.exe"); }

class Child {
public:
    Child(const std::wstring& program, const std::wstring& args, HANDLE out = nullptr) {
        std::wstring line = L"\"" + program + L"\" " + args;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (out) {
            si.dwFlags = STARTF_USESTDHANDLES;
            si.hStdOutput = out;
            si.hStdError = out;
        }
        started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, out ? TRUE : FALSE, 0, nullptr,
                                  nullptr, &si, &pi_) != 0;
    }
    ~Child() {
        if (!started_) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    bool started() const { return started_; }
    DWORD pid() const { return pi_.dwProcessId; }

    // The child's top-level window with this title, waiting for it.
    HWND find_window(const std::wstring& title,
                     std::chrono::milliseconds patience = std::chrono::seconds(60)) const {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (HWND found = first_window([&](HWND w) {
                    wchar_t text[256];
                    GetWindowTextW(w, text, 256);
                    return IsWindowVisible(w) && title == text;
                }))
                return found;
            if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }

    // A top-level window of the child's of that class, shown or not.
    HWND window_of_class(const wchar_t* cls) const {
        return first_window([&](HWND w) {
            wchar_t name[64];
            return GetClassNameW(w, name, 64) && lstrcmpW(name, cls) == 0;
        });
    }

    // The exit status once the child has ended, or 12345 when it does not.
    DWORD exit_status(std::chrono::milliseconds patience = std::chrono::seconds(60)) const {
        if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(patience.count())) != WAIT_OBJECT_0) return 12345;
        DWORD status = 0;
        GetExitCodeProcess(pi_.hProcess, &status);
        return status;
    }

private:
    // The child's first top-level window that `wanted` takes.
    template <class Wanted>
    HWND first_window(Wanted wanted) const {
        struct Search {
            DWORD pid;
            Wanted* wanted;
            HWND found;
        } search{pi_.dwProcessId, &wanted, nullptr};
        EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != s->pid || !(*s->wanted)(w)) return TRUE;
                s->found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

}  // namespace tallaro
