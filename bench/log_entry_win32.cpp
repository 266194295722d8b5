// The cost of one fixed-price entry on the Win32 host as the sales log grows
// (under Wine here: bench/log_entry_win32.sh): the click on the main window's
// 10元 button, from the register logic's read, join and write to the edit
// control showing the new line, with a log of 1,000, 10,000 and 100,000
// lines. Beside it, in the same run, the floor: copying the log's bytes as
// often as an entry must (read it, join it, keep the written copy); and the
// control given the whole text at each entry, as a write that cannot append
// does. Goals: an entry at 100,000 lines at most 5 times the floor, and an
// entry at 10,000 lines less than 1.5 times one at 1,000.
//
//   log_entry_win32.exe

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/fp_env.h"
#include "app/gbk.h"
#include "app/win32/input_gate.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_shell.h"
#include "core/text.h"

namespace {

using tallaro::Window;
using Clock = std::chrono::steady_clock;

tallaro::Win32Shell* g_shell = nullptr;

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) g_shell->deliver(msg);
    }
}

// A sales log of `lines` article lines, as GBK.
std::string make_log(int lines) {
    std::string log = tallaro::gbk_from_utf8("当前时间：2024年3月5日8时7分9秒\r\n初始化完成，开始收银：");
    const std::string line = tallaro::gbk_from_utf8("\r\n第1件商品，金额 10.0 元");
    for (int i = 0; i < lines; ++i) log += line;
    return log;
}

// Microseconds a step takes: the median of `rounds` rounds of `steps`
// steps, each round begun by `reset` outside the timing.
double median_us(int rounds, int steps, const std::function<void()>& reset, const std::function<void()>& step) {
    std::vector<double> each;
    for (int r = 0; r < rounds; ++r) {
        reset();
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) step();
        each.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps);
    }
    std::sort(each.begin(), each.end());
    return each[each.size() / 2];
}

}  // namespace

int wmain() {
    tallaro::set_floating_point_environment();
    tallaro::Win32Shell shell(GetModuleHandleW(nullptr));
    g_shell = &shell;
    if (!shell.start()) return 1;
    pump();
    SendMessageW(shell.control(Window::main, "按钮1"), BM_CLICK, 0, 0);  // 开始收银
    HWND button = shell.control(Window::main, "按钮8");                  // 10元
    HWND box = shell.control(Window::main, "编辑框1");
    const std::string line = tallaro::gbk_from_utf8("\r\n第1件商品，金额 10.0 元");

    std::printf("%8s %12s %12s %10s %16s\n", "lines", "entry us", "floor us", "entry/floor", "whole text us");
    double at_1000 = 0, at_10000 = 0;
    bool met = true;
    for (const int lines : {1000, 10000, 100000}) {
        const std::string start = make_log(lines);
        const auto reset_log = [&] {
            shell.write_text(Window::main, "编辑框1", start);
            pump();
        };
        const double entry = median_us(7, 32, reset_log, [&] {
            SendMessageW(button, BM_CLICK, 0, 0);
            pump();
        });
        std::string held;
        const double floor = median_us(
            7, 32, [&] { held = start; },
            [&] {
                const std::string read = tallaro::copy_text(held);
                const std::string joined = tallaro::join_texts({read, line});
                held.assign(joined);
            });
        std::wstring whole = tallaro::wide_from_gbk(start);
        const std::wstring wide_line = tallaro::wide_from_gbk(line);
        const double replaced = median_us(3, lines > 10000 ? 2 : 8, reset_log, [&] {
            whole += wide_line;
            const tallaro::HostWrite write(box);  // past the read-only box's refusal
            SetWindowTextW(box, whole.c_str());
            pump();
        });
        std::printf("%8d %12.0f %12.0f %10.2f %16.0f\n", lines, entry, floor, entry / floor, replaced);
        std::fflush(stdout);
        if (lines == 1000) at_1000 = entry;
        if (lines == 10000) at_10000 = entry;
        if (lines == 100000) met = met && entry <= 5 * floor;
    }
    std::printf("entry at 10,000 lines / at 1,000: %.2f (goal below 1.5)\n", at_10000 / at_1000);
    met = met && at_10000 < 1.5 * at_1000;
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
