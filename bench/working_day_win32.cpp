// A working day on the Win32 host: 1,000 bills through the real windows
// (under Wine here: bench/working_day_win32.sh), each started, four
// articles entered by clicks and a typed price, settled in the checkout and
// ended, by the messages Windows brings. At the start and every 100 bills
// it prints the working set, the bytes in use on the C runtime's heap and
// on all the process's heaps, the GDI and USER objects (GetGuiResources),
// the process's top-level windows and its handles. Wine answers 0 for the
// GDI and USER objects and the handles; the heaps (where Wine keeps those
// objects) and the windows stand beside them. Goal: after the
// first bills nothing grows by more than a few bytes a bill.
//
//   working_day_win32.exe [BILLS]

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/fp_env.h"
#include "app/win32/win32_shell.h"

namespace {

using tallaro::Window;

tallaro::Win32Shell* g_shell = nullptr;
bool g_settled = false;

// Delivers messages as the program's loop does until `done` holds.
bool pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT) g_shell->deliver(msg);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void click(Window w, const char* control) { SendMessageW(g_shell->control(w, control), BM_CLICK, 0, 0); }

void type(Window w, const char* control, const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) SendMessageW(g_shell->control(w, control), WM_CHAR, *c, 1);
}

// Inside the checkout's modal wait: 20 received, 确认, 结束该账单.
void CALLBACK settle_checkout(HWND, UINT, UINT_PTR, DWORD) {
    if (g_settled || !g_shell->loaded(Window::checkout)) return;
    g_settled = true;
    type(Window::checkout, "编辑框1", L"20");
    click(Window::checkout, "按钮1");
    click(Window::checkout, "按钮2");
}

// One bill: 开始收银, three prices and a custom one, 开始结账 and the checkout.
bool bill() {
    click(Window::main, "按钮1");
    for (const char* button : {"按钮6", "按钮3", "按钮8"}) click(Window::main, button);
    type(Window::main, "编辑框2", L"3.5");
    click(Window::main, "按钮13");
    g_settled = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, settle_checkout);
    PostMessageW(g_shell->control(Window::main, "按钮2"), BM_CLICK, 0, 0);
    // Back at this level the click is over: its modal wait has ended.
    const bool ended = pump([] { return g_settled && !g_shell->loaded(Window::checkout); });
    KillTimer(nullptr, timer);
    return ended;
}

// The bytes in use on the C runtime's heap: what the program and the
// system's libraries have allocated with malloc and new.
std::size_t heap_in_use() {
    std::size_t bytes = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) bytes += entry._size;
    }
    return bytes;
}

// The bytes in use on every heap of the process: the C runtime's and the
// system's own (under Wine, its USER and GDI objects live there).
std::size_t heaps_in_use() {
    HANDLE heaps[64];
    const DWORD n = GetProcessHeaps(64, heaps);
    std::size_t bytes = 0;
    for (DWORD i = 0; i < n && i < 64; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

int top_level_windows() {
    int n = 0;
    EnumWindows(
        [](HWND w, LPARAM count) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == GetCurrentProcessId()) ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int bills = argc > 1 ? _wtoi(argv[1]) : 1000;
    tallaro::set_floating_point_environment();
    tallaro::Win32Shell shell(GetModuleHandleW(nullptr));
    g_shell = &shell;
    if (!shell.start()) return 1;
    pump([] { return true; });

    std::printf("%6s %15s %13s %13s %5s %5s %8s %8s\n", "bills", "working set KiB", "C heap", "all heaps", "GDI",
                "USER", "windows", "handles");
    std::size_t first = 0, last = 0;
    for (int done = 0;; ++done) {
        if (done % 100 == 0) {
            pump([] { return true; });
            PROCESS_MEMORY_COUNTERS_EX memory{};
            memory.cb = sizeof memory;
            GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                 sizeof memory);
            DWORD handles = 0;
            GetProcessHandleCount(GetCurrentProcess(), &handles);
            const std::size_t heap = heap_in_use();
            const std::size_t all = heaps_in_use();
            std::printf("%6d %15zu %13zu %13zu %5lu %5lu %8d %8lu\n", done, memory.WorkingSetSize / 1024, heap, all,
                        GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                        GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), top_level_windows(), handles);
            std::fflush(stdout);
            if (done == 100) first = all;
            last = all;
        }
        if (done == bills) break;
        if (!bill()) {
            std::printf("bill %d did not end\n", done + 1);
            return 1;
        }
    }
    if (bills > 100)
        std::printf("all heaps' growth after bill 100: %.1f bytes a bill\n",
                    (static_cast<double>(last) - static_cast<double>(first)) / (bills - 100));
    return 0;
}
