// The Win32 host's real windows, driven in process: what the cashier sees
// and does (clicks, typing, Tab, the checkout's nested loop, the end of a
// bill, close requests), the keystroke filter of the number boxes on each
// road Windows has, and the read-only boxes and the blocked window refusing
// what reaches them. The texts of a whole bill are held to the same bytes as
// the register logic's tests on Linux.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <imm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/fp_env.h"
#include "app/gbk.h"
#include "app/win32/dpi.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_shell.h"
#include "core/register_state.h"
#include "tests/fixed_clock.h"
#include "tests/win32/clipboard.h"

namespace tallaro {

void PrintTo(const Rect& r, std::ostream* os) { *os << r.left << "," << r.top << " " << r.width << "x" << r.height; }

namespace {

using namespace std::chrono_literals;
using support::FixedClock;

constexpr Window k_main = Window::main;
constexpr Window k_checkout = Window::checkout;
constexpr auto k_patience = 20s;

// The steps of a test that must run inside a modal wait: a thread timer
// takes them one after another, each once its condition holds.
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> run;
};

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        set_floating_point_environment();
        register_state = {};
        shell = std::make_unique<Win32Shell>(GetModuleHandleW(nullptr));
        ASSERT_TRUE(shell->start());
        ASSERT_TRUE(pump_until([&] { return GetFocus() != nullptr; })) << "no focus";
    }
    void TearDown() override {
        shell.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Delivers messages as the program's loop does until `done` holds.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds patience = k_patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quit = static_cast<int>(msg.wParam);
                    continue;
                }
                shell->deliver(msg);
            }
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    // Lets what is queued now be delivered.
    void settle() {
        PostMessageW(nullptr, WM_NULL, 0, 0);
        pump_until([] { return true; }, 0ms);
    }

    // Runs `steps` from a timer while the test clicks `opener` (which runs a
    // modal wait); returns once the steps are done and the click is over.
    void run_in_modal_wait(HWND opener, std::vector<Step> steps) {
        script = std::move(steps);
        next_step = 0;
        step_deadline = std::chrono::steady_clock::now() + k_patience;
        current = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, on_timer);
        PostMessageW(opener, BM_CLICK, 0, 0);
        const bool done = pump_until([&] { return next_step >= script.size() || failed_step; }, k_patience * 4);
        KillTimer(nullptr, timer);
        current = nullptr;
        EXPECT_TRUE(done);
        EXPECT_FALSE(failed_step) << "step not reached: " << (failed_step ? failed_step : "");
    }
    static void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD) {
        Host* self = current;
        if (!self || self->failed_step || self->next_step >= self->script.size()) return;
        Step& step = self->script[self->next_step];
        if (step.ready && !step.ready()) {
            if (std::chrono::steady_clock::now() > self->step_deadline) {
                self->failed_step = step.what;
                // Out of the wait, so that the test can end.
                if (HWND w = self->handle(k_checkout)) PostMessageW(w, WM_CLOSE, 0, 0);
            }
            return;
        }
        ++self->next_step;
        self->step_deadline = std::chrono::steady_clock::now() + k_patience;
        if (step.run) step.run();
    }

    HWND handle(Window w) const {
        FormWindow* f = shell->window(w);
        return f ? f->handle() : nullptr;
    }
    HWND control(Window w, std::string_view name) const { return shell->control(w, name); }
    void click(Window w, std::string_view name) { SendMessageW(control(w, name), BM_CLICK, 0, 0); }
    void type(HWND box, std::wstring_view text, UINT message = WM_CHAR) {
        for (wchar_t c : text) SendMessageW(box, message, c, 1);
    }
    // What a control shows, as UTF-8.
    static std::string shown(HWND w) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
        return utf8_from_gbk(gbk_from_wide(text));
    }
    // What the register logic reads, as UTF-8.
    std::string text(Window w, std::string_view name) { return utf8_from_gbk(shell->read_text(w, name)); }
    // The caption's colour at its right end, where no title reaches: the
    // system's active caption colour (or the end of its gradient) while the
    // window is enabled.
    static bool caption_looks_active(HWND window) {
        RECT outer;
        GetWindowRect(window, &outer);
        const int frame = scaled(ui::k_frame_width, dpi_of(window));
        HDC dc = GetWindowDC(window);
        const COLORREF c = GetPixel(dc, outer.right - outer.left - frame - 1, frame + 2);
        ReleaseDC(window, dc);
        return c == GetSysColor(COLOR_ACTIVECAPTION) || c == GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    }
    // The window's outer rectangle on the screen.
    static Rect outer_rect(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    // Where a window of the form stands at `dpi`: its outer size, in the
    // middle of a screen of `width` by `height`, the halves truncating
    // toward zero.
    static Rect centred(const ui::Form& form, int dpi, int width, int height) {
        const int w = scaled(form.width, dpi);
        const int h = scaled(form.height, dpi);
        return Rect{(width - w) / 2, (height - h) / 2, w, h};
    }
    static Rect centred(const ui::Form& form, int dpi) {
        return centred(form, dpi, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    // Waits a little for the window to stand at `where` (a window manager
    // may still be busy with it) and checks that it does.
    void expect_at(HWND window, const Rect& where) {
        pump_until([&] { return outer_rect(window) == where; }, 5s);
        EXPECT_EQ(outer_rect(window), where);
    }
    std::string focus_name() {
        HWND f = GetFocus();
        FormWindow* form = FormWindow::of(f);
        const ui::Control* row = form ? form->row_of(f) : nullptr;
        return row ? std::string(row->name) : "(none)";
    }

    // Every control of the window at its form place, size and font at `dpi`,
    // and the client area the form's size.
    void expect_laid_out(Window which, const ui::Form& form, int dpi) {
        HWND window = handle(which);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, scaled(form.client_width(), dpi));
        EXPECT_EQ(client.bottom, scaled(form.client_height(), dpi));
        // The outer size is the form's, frame and caption included, with the
        // client area behind the frame and the caption.
        RECT outer;
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.right - outer.left, scaled(form.width, dpi));
        EXPECT_EQ(outer.bottom - outer.top, scaled(form.height, dpi));
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        EXPECT_EQ(origin.x - outer.left, scaled(ui::k_frame_width, dpi));
        EXPECT_EQ(origin.y - outer.top, scaled(ui::k_frame_width + ui::k_caption_height, dpi));
        for (const ui::Control& c : form.controls) {
            SCOPED_TRACE(std::string(c.name));
            HWND w = control(which, c.name);
            ASSERT_NE(w, nullptr);
            HWND parent = c.parent.empty() ? window : control(which, c.parent);
            EXPECT_EQ(GetParent(w), parent);
            RECT r;
            GetWindowRect(w, &r);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, scaled(c.left, dpi));
            EXPECT_EQ(r.top, scaled(c.top, dpi));
            EXPECT_EQ(r.right - r.left, scaled(c.width, dpi));
            if (c.kind != ui::Kind::edit_box || c.multi_line) {
                EXPECT_EQ(r.bottom - r.top, scaled(c.height, dpi));
            } else {
                EXPECT_GE(r.bottom - r.top, scaled(c.height, dpi)) << "at least one line of its font";
                // Its line in the middle of the box: the edit control draws
                // at the top of its client area, one line high.
                HDC dc = GetDC(w);
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
                TEXTMETRICW metrics{};
                GetTextMetricsW(dc, &metrics);
                SelectObject(dc, old);
                ReleaseDC(w, dc);
                RECT line;
                GetClientRect(w, &line);
                EXPECT_LE(line.bottom - line.top, metrics.tmHeight + 1) << "one line high";
                MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&line), 2);
                GetWindowRect(w, &r);
                EXPECT_LE(std::abs((line.top - r.top) - (r.bottom - line.bottom)), 1) << "vertically centred";
            }
            if (!c.font.is_default_control_font()) {
                LOGFONTW font{};
                GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), sizeof font, &font);
                EXPECT_EQ(font.lfHeight, -scaled(c.font.pixel_height, dpi));
                EXPECT_EQ(font.lfWeight, c.font.weight);
                if (!c.font.face.empty()) {
                    EXPECT_EQ(std::wstring(font.lfFaceName), wide_from_utf8(c.font.face));
                }
            }
        }
    }

    FixedClock clock{LocalTime{2024, 3, 5, 8, 7, 9}};
    std::unique_ptr<Win32Shell> shell;
    std::optional<int> quit;
    std::vector<Step> script;
    std::size_t next_step = 0;
    const char* failed_step = nullptr;
    std::chrono::steady_clock::time_point step_deadline;
    static inline Host* current = nullptr;
};

TEST_F(Host, MainWindowIsBuiltFromItsForm) {
    HWND main = handle(k_main);
    const ui::Form& form = ui::main_form();
    expect_laid_out(k_main, form, dpi_of(main));
    EXPECT_EQ(outer_rect(main), centred(form, dpi_of(main)));
    const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_NE(style & WS_CAPTION, WS_CAPTION) << "the caption is the program's: no buttons of the system's";
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_MINIMIZEBOX) << "minimised from the taskbar";
    EXPECT_TRUE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "its taskbar entry";
    // A press on the caption is a press on a border that moves nothing.
    RECT outer_rect;
    GetWindowRect(main, &outer_rect);
    const LRESULT hit = SendMessageW(main, WM_NCHITTEST, 0, MAKELPARAM(outer_rect.left + 200, outer_rect.top + 12));
    EXPECT_EQ(hit, HTBORDER);
    // Nor does the system menu (Alt+Space) offer to move, size or maximise.
    HMENU menu = GetSystemMenu(main, FALSE);
    for (const UINT command : {SC_MOVE, SC_SIZE, SC_MAXIMIZE}) {
        EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
    }
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(pump_until([&] { return caption_looks_active(main); }));
    EXPECT_EQ(shown(main), "Tallaro Beta2017.2");

    for (const ui::Control& c : form.controls) {
        SCOPED_TRACE(std::string(c.name));
        HWND w = control(k_main, c.name);
        EXPECT_EQ(IsWindowEnabled(w) != 0, c.enabled);
        if (c.kind != ui::Kind::edit_box) {
            EXPECT_EQ(shown(w), c.text);
        }
    }
    // Where controls overlap the earlier one is drawn above: 编辑框3 over 标签3.
    EXPECT_EQ(GetWindow(control(k_main, "编辑框3"), GW_HWNDNEXT), control(k_main, "标签3"));
    EXPECT_EQ(focus_name(), "按钮1");
    // The crosshair over the sales log.
    SendMessageW(control(k_main, "编辑框1"), WM_SETCURSOR, reinterpret_cast<WPARAM>(control(k_main, "编辑框1")),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
    // Maximising is refused.
    SendMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(main));
}

// The monitor's scale changes while the program runs (or the window goes to
// a monitor of another scale): the system sends WM_DPICHANGED with a frame
// for the new scale, and the form is laid out anew at it, fonts included,
// centred on the screen again rather than where the proposed frame starts.
TEST_F(Host, NewMonitorScaleLaysTheFormOutAnew) {
    // The system keeps a frame within the screen: at the largest scale the
    // window must fit it (tools/check's screen is large enough).
    if (scaled(ui::main_form().width, 192) > GetSystemMetrics(SM_CXSCREEN) ||
        scaled(ui::main_form().height, 192) > GetSystemMetrics(SM_CYSCREEN))
        GTEST_SKIP() << "the window at 192 dpi would not fit this screen";
    HWND main = handle(k_main);
    const int start = dpi_of(main);
    for (const int dpi : {144, 120, 192, start}) {
        SCOPED_TRACE(dpi);
        // The frame for the new scale, as the system proposes it: its
        // corner where the old one was, or anywhere.
        const RECT proposed{10, 10, 10 + scaled(ui::main_form().width, dpi),
                            10 + scaled(ui::main_form().height, dpi)};
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
        expect_laid_out(k_main, ui::main_form(), dpi);
        expect_at(main, centred(ui::main_form(), dpi));
    }
}

// The window is neither moved nor resized by anyone: whatever a caller asks
// of SetWindowPos, a move, another size or both, it stays at the form's size
// in the middle of the screen.
TEST_F(Host, WindowStaysCentredWhoeverMovesIt) {
    HWND main = handle(k_main);
    const Rect home = centred(ui::main_form(), dpi_of(main));
    const struct {
        const char* what;
        UINT flags;
    } requests[] = {{"a move", SWP_NOSIZE}, {"another size", SWP_NOMOVE}, {"a move and another size", 0}};
    for (const auto& r : requests) {
        SCOPED_TRACE(r.what);
        SetWindowPos(main, nullptr, 10, 10, 300, 200, r.flags | SWP_NOZORDER | SWP_NOACTIVATE);
        expect_at(main, home);
    }
}

// The screen's resolution changes: every window is sent WM_DISPLAYCHANGE
// with the new size, and the program's window goes to its middle and stays
// there. Wine's screen on Xvfb keeps its size, so the test sends the message
// itself, with a smaller screen, then with the real one.
TEST_F(Host, NewScreenResolutionCentresTheWindowAnew) {
    HWND main = handle(k_main);
    const int dpi = dpi_of(main);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Odd, so that the halves truncate.
    const int smaller_width = width * 3 / 4 + 1;
    const int smaller_height = height * 3 / 4 + 1;
    SendMessageW(main, WM_DISPLAYCHANGE, 32, MAKELPARAM(smaller_width, smaller_height));
    expect_at(main, centred(ui::main_form(), dpi, smaller_width, smaller_height));
    {
        SCOPED_TRACE("a move put back");
        SetWindowPos(main, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        expect_at(main, centred(ui::main_form(), dpi, smaller_width, smaller_height));
    }
    SendMessageW(main, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    expect_at(main, centred(ui::main_form(), dpi, width, height));
}

// A minimised window stays minimised, out of sight where the system put it,
// through a change of scale and of the screen's resolution, and comes back
// at the form's size at the new scale, in the middle of the new screen.
// Wine keeps a minimised window parked whatever SetWindowPos asks of it, so
// the window leaving its own placing alone while minimised cannot be seen
// here; what shows is that its hold on the place leaves the minimising be.
TEST_F(Host, MinimisedWindowIsRestoredCentredAtTheNewScale) {
    HWND main = handle(k_main);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const int smaller_width = width * 3 / 4 + 1;
    const int smaller_height = height * 3 / 4 + 1;
    if (scaled(ui::main_form().width, 144) > smaller_width || scaled(ui::main_form().height, 144) > smaller_height)
        GTEST_SKIP() << "the window at 144 dpi would not fit three quarters of this screen";
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(pump_until([&] { return IsIconic(main) != 0; }));
    // With ARW_HIDE (Wine's default) the system moves a minimised window
    // off the visible area.
    const bool hidden_off_screen = (GetSystemMetrics(SM_ARRANGE) & ARW_HIDE) != 0;
    const auto off_screen = [&] {
        RECT r, both;
        GetWindowRect(main, &r);
        const RECT screen{0, 0, width, height};
        return !IntersectRect(&both, &r, &screen);
    };
    EXPECT_TRUE(!hidden_off_screen || off_screen()) << "minimised out of sight";
    const RECT proposed{10, 10, 10 + scaled(ui::main_form().width, 144), 10 + scaled(ui::main_form().height, 144)};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&proposed));
    SendMessageW(main, WM_DISPLAYCHANGE, 32, MAKELPARAM(smaller_width, smaller_height));
    settle();
    EXPECT_TRUE(IsIconic(main)) << "still minimised";
    EXPECT_TRUE(!hidden_off_screen || off_screen()) << "still out of sight";
    ShowWindow(main, SW_RESTORE);
    ASSERT_TRUE(pump_until([&] { return !IsIconic(main); }));
    expect_at(main, centred(ui::main_form(), 144, smaller_width, smaller_height));
    expect_laid_out(k_main, ui::main_form(), 144);
}

TEST_F(Host, SalesLogShowsItsFirstLinesHoweverLong) {
    click(k_main, "按钮1");
    HWND log = control(k_main, "编辑框1");
    for (int i = 0; i < 60; ++i) click(k_main, "按钮3");
    EXPECT_GT(SendMessageW(log, EM_GETLINECOUNT, 0, 0), 60);
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    DWORD start = 1, end = 1;
    SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

// What reaches the sales log's control: an entry adds only its own line at
// the end, so that a long log costs an entry no more than a short one; any
// other write replaces the whole text.
using Writes = std::vector<std::pair<UINT, std::wstring>>;
LRESULT CALLBACK record_writes(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_SETTEXT || msg == EM_REPLACESEL) {
        reinterpret_cast<Writes*>(data)->emplace_back(msg, reinterpret_cast<const wchar_t*>(lp));
    }
    return DefSubclassProc(w, msg, wp, lp);
}

TEST_F(Host, SalesLogTakesAnEntryAsItsNewLineOnly) {
    click(k_main, "按钮1");
    HWND log = control(k_main, "编辑框1");
    const std::string started = shown(log);
    Writes writes;
    ASSERT_TRUE(SetWindowSubclass(log, record_writes, 1, reinterpret_cast<DWORD_PTR>(&writes)));
    click(k_main, "按钮5");
    click(k_main, "按钮3");
    EXPECT_EQ(shown(log), started + "\r\n第1件商品，金额 1.0 元\r\n第2件商品，金额 0.1 元");
    shell->write_text(k_main, "编辑框1", gbk_from_utf8("另一段"));
    EXPECT_EQ(shown(log), "另一段");
    RemoveWindowSubclass(log, record_writes, 1);
    const Writes expected{{EM_REPLACESEL, L"\r\n第1件商品，金额 1.0 元"},
                          {EM_REPLACESEL, L"\r\n第2件商品，金额 0.1 元"},
                          {WM_SETTEXT, L"另一段"}};
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(Host, WholeBillGivesTheRegisterLogicsTexts) {
    click(k_main, "按钮6");  // disabled before the bill starts
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "");
    click(k_main, "按钮1");
    EXPECT_EQ(shown(control(k_main, "编辑框1")), "当前时间：2024年3月5日8时7分9秒\r\n初始化完成，开始收银：");
    EXPECT_FALSE(IsWindowEnabled(control(k_main, "按钮1")));
    click(k_main, "按钮6");
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "2");
    click(k_main, "按钮3");
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "2.1");
    type(control(k_main, "编辑框2"), L"3.5");
    click(k_main, "按钮13");
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "5.6");
    const std::string log =
        "当前时间：2024年3月5日8时7分9秒\r\n初始化完成，开始收银："
        "\r\n第1件商品，金额 2.0 元"
        "\r\n第2件商品，金额 0.1 元"
        "\r\n第3件商品，金额 3.5 元";
    EXPECT_EQ(shown(control(k_main, "编辑框1")), log);
    EXPECT_EQ(text(k_main, "编辑框1"), log);
    const HWND old_main = handle(k_main);

    run_in_modal_wait(control(k_main, "按钮2"),
                      {
                          {"checkout shown",
                           [&] { return handle(k_checkout) && IsWindowVisible(handle(k_checkout)); },
                           [&] {
                               EXPECT_FALSE(IsWindowEnabled(old_main)) << "the main window is blocked";
                               EXPECT_EQ(focus_name(), "编辑框1");
                               // 标签1: white on black.
                               HWND summary = control(k_checkout, "标签1");
                               HDC dc = GetDC(summary);
                               SendMessageW(handle(k_checkout), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(summary));
                               EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
                               EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));
                               ReleaseDC(summary, dc);
                               EXPECT_EQ(shown(control(k_checkout, "标签1")),
                                         "您本次消费金额一共是： 5.6  元人民币\r\n请结账！");
                               EXPECT_EQ(shown(control(k_checkout, "标签2")), "应收金额 5.6 元人民币");
                               EXPECT_EQ(shown(control(k_checkout, "标签3")), "请等待付款......");
                               type(control(k_checkout, "编辑框1"), L"10");
                               click(k_checkout, "按钮1");
                               EXPECT_EQ(shown(control(k_checkout, "标签3")), "实收金额 10 元人民币");
                               EXPECT_EQ(shown(control(k_checkout, "标签5")), "找零金额 4.4 元人民币");
                               PostMessageW(control(k_checkout, "按钮2"), BM_CLICK, 0, 0);
                           }},
                          {"checkout gone", [&] { return !shell->loaded(k_checkout); }, nullptr},
                      });

    // A fresh main window, and the old one's click is over.
    ASSERT_TRUE(pump_until([&] { return !IsWindow(old_main); }));
    HWND main = handle(k_main);
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, old_main);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(shown(control(k_main, "编辑框1")), "请点击下方开始收银，然后进行操作");
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "");
    EXPECT_TRUE(IsWindowEnabled(control(k_main, "按钮1")));
    EXPECT_FALSE(IsWindowEnabled(control(k_main, "按钮2")));
    click(k_main, "按钮1");
    click(k_main, "按钮5");
    EXPECT_EQ(shown(control(k_main, "编辑框1")).substr(shown(control(k_main, "编辑框1")).rfind("\r\n") + 2),
              "第1件商品，金额 1.0 元");
    EXPECT_FALSE(quit) << "a window is left";
}

TEST_F(Host, ClosingTheCheckoutLeavesTheBillAsItWas) {
    click(k_main, "按钮1");
    click(k_main, "按钮7");
    const std::string log = text(k_main, "编辑框1");
    run_in_modal_wait(control(k_main, "按钮2"),
                      {
                          {"checkout shown", [&] { return shell->loaded(k_checkout); },
                           [&] {
                               // Blocked, the main window refuses to close and to click.
                               PostMessageW(handle(k_main), WM_CLOSE, 0, 0);
                               SendMessageW(control(k_main, "按钮6"), BM_CLICK, 0, 0);
                               type(control(k_main, "编辑框2"), L"7");
                               PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0);
                           }},
                          {"checkout closed", [&] { return !shell->loaded(k_checkout); }, nullptr},
                      });
    ASSERT_TRUE(shell->loaded(k_main));
    EXPECT_TRUE(IsWindowEnabled(handle(k_main)));
    EXPECT_EQ(text(k_main, "编辑框1"), log);
    EXPECT_EQ(text(k_main, "编辑框3"), "5");
    EXPECT_EQ(text(k_main, "编辑框2"), "") << "the blocked window took typing";
    EXPECT_EQ(register_state.item_number, 2);
    // 开始结账 opens it again.
    run_in_modal_wait(control(k_main, "按钮2"),
                      {{"checkout again", [&] { return shell->loaded(k_checkout); },
                        [&] { PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0); }},
                       {"closed again", [&] { return !shell->loaded(k_checkout); }, nullptr}});
}

// The checkout belongs to the main window, as a modal window does on
// Windows: whatever raises the main window, the checkout stays above it.
// (The end of a bill, with an old main window that owns the checkout, is in
// WholeBillGivesTheRegisterLogicsTexts.)
TEST_F(Host, CheckoutStaysAboveTheMainWindowItBelongsTo) {
    click(k_main, "按钮1");
    const auto above = [](HWND upper, HWND lower) {
        for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == lower) return true;
        }
        return false;
    };
    run_in_modal_wait(control(k_main, "按钮2"),
                      {
                          {"checkout shown", [&] { return shell->loaded(k_checkout); },
                           [&] {
                               HWND main = handle(k_main);
                               HWND checkout = handle(k_checkout);
                               EXPECT_EQ(GetWindow(checkout, GW_OWNER), main);
                               EXPECT_TRUE(above(checkout, main));
                               EXPECT_FALSE(GetWindowLongPtrW(checkout, GWL_EXSTYLE) & WS_EX_APPWINDOW)
                                   << "no taskbar entry";
                               expect_laid_out(k_checkout, ui::checkout_form(), dpi_of(checkout));
                               EXPECT_TRUE(caption_looks_active(checkout));
                               EXPECT_FALSE(caption_looks_active(main)) << "blocked";
                               // The roads a taskbar, Alt+Tab or a click take.
                               SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                               EXPECT_TRUE(above(checkout, main)) << "raised";
                               SetForegroundWindow(main);
                               BringWindowToTop(main);
                               EXPECT_TRUE(above(checkout, main)) << "brought to the top";
                           }},
                          {"active again", [&] { return GetActiveWindow() == handle(k_checkout); },
                           [&] {
                               EXPECT_TRUE(above(handle(k_checkout), handle(k_main)));
                               PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0);
                           }},
                          {"closed", [&] { return !shell->loaded(k_checkout); }, nullptr},
                      });
    EXPECT_TRUE(pump_until([&] { return GetActiveWindow() == handle(k_main); }));
}

// The fresh main window after a bill has the input on 开始收银, whether the
// cashier ended the bill with the mouse or the keyboard (Space on the
// focused 结束该账单). Both go in as the system's input (SendInput), not as
// messages to the button.
class BillEnd : public Host, public ::testing::WithParamInterface<const char*> {};

TEST_P(BillEnd, GivesTheFreshWindowTheInputOnItsFirstButton) {
    const bool keyboard = std::string(GetParam()) == "Keyboard";
    click(k_main, "按钮1");
    click(k_main, "按钮6");
    HWND old_main = handle(k_main);
    const auto send = [](std::vector<INPUT> inputs) {
        return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
    };
    run_in_modal_wait(control(k_main, "按钮2"),
                      {
                          {"checkout active", [&] { return GetActiveWindow() == handle(k_checkout); },
                           [&] {
                               type(control(k_checkout, "编辑框1"), L"20");
                               click(k_checkout, "按钮1");
                               HWND end = control(k_checkout, "按钮2");
                               if (keyboard) {
                                   SetFocus(end);
                                   INPUT down{};
                                   down.type = INPUT_KEYBOARD;
                                   down.ki.wVk = VK_SPACE;
                                   INPUT up = down;
                                   up.ki.dwFlags = KEYEVENTF_KEYUP;
                                   EXPECT_TRUE(send({down, up}));
                               } else {
                                   RECT r;
                                   GetWindowRect(end, &r);
                                   const int x = (r.left + r.right) / 2;
                                   const int y = (r.top + r.bottom) / 2;
                                   INPUT move{};
                                   move.type = INPUT_MOUSE;
                                   move.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
                                   move.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
                                   move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
                                   INPUT press{};
                                   press.type = INPUT_MOUSE;
                                   press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                                   INPUT release = press;
                                   release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
                                   EXPECT_TRUE(send({move, press, release}));
                               }
                           }},
                          {"bill ended", [&] { return !shell->loaded(k_checkout); }, nullptr},
                      });
    ASSERT_TRUE(pump_until([&] { return !IsWindow(old_main); }));
    HWND fresh = handle(k_main);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(pump_until([&] { return GetActiveWindow() == fresh && focus_name() == "按钮1"; }))
        << "the focus is on " << focus_name();
    EXPECT_EQ(focus_name(), "按钮1");
}

INSTANTIATE_TEST_SUITE_P(Host, BillEnd, ::testing::Values("Mouse", "Keyboard"), [](const auto& row) {
    return std::string(row.param);
});

TEST_F(Host, ClosingTheMainWindowEndsTheLoopWithZero) {
    PostMessageW(handle(k_main), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pump_until([&] { return quit.has_value(); }));
    EXPECT_EQ(*quit, 0);
    EXPECT_FALSE(shell->loaded(k_main));
}

TEST_F(Host, PressOnTheBlockedWindowBringsTheCheckoutBack) {
    click(k_main, "按钮1");
    const auto press_on_main = [&] {
        SendMessageW(handle(k_main), WM_SETCURSOR, reinterpret_cast<WPARAM>(handle(k_main)),
                     MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
    };
    run_in_modal_wait(control(k_main, "按钮2"),
                      {
                          {"checkout shown", [&] { return shell->loaded(k_checkout); },
                           [&] { ShowWindow(handle(k_checkout), SW_MINIMIZE); }},
                          {"minimised", [&] { return IsIconic(handle(k_checkout)) != 0; }, press_on_main},
                          // The window manager may carry out the minimise only
                          // after the press restored the window (Wine asks it
                          // and goes on): a press on the minimised window brings
                          // it back again, so press again while it is minimised.
                          {"restored",
                           [&] {
                               if (!IsIconic(handle(k_checkout))) return true;
                               press_on_main();
                               return false;
                           },
                           [&] { PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0); }},
                          {"closed", [&] { return !shell->loaded(k_checkout); }, nullptr},
                      });
}

// How a text reaches the custom price box.
enum class Road { typed, ime_char, ime_result, paste, set_text_from_thread, replace_from_thread };

struct FilterCase {
    const char* name;
    Road road;
    const wchar_t* input;
    const char* kept;  // UTF-8
};

class Outside : public Host {
protected:
    // Sends from another thread, as another program would, while this one
    // takes its messages.
    void send_from_thread(HWND to, UINT msg, WPARAM wp, const wchar_t* text) {
        bool sent = false;
        std::thread other([&] {
            SendMessageW(to, msg, wp, reinterpret_cast<LPARAM>(text));
            sent = true;
        });
        pump_until([&] { return sent; });
        other.join();
    }
};

class NumberBox : public Outside, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(NumberBox, KeepsWhatItsRoadLetsThrough) {
    const FilterCase& c = GetParam();
    HWND box = control(k_main, "编辑框2");
    switch (c.road) {
    case Road::typed:
        type(box, c.input);
        break;
    case Road::ime_char:
        type(box, c.input, WM_IME_CHAR);
        break;
    case Road::ime_result: {
        // An input method composes the text, then completes it: the box
        // gets it as the composition's result string.
        SetFocus(box);
        HIMC context = ImmGetContext(box);
        ASSERT_NE(context, nullptr);
        ImmSetOpenStatus(context, TRUE);
        const auto bytes = static_cast<DWORD>(wcslen(c.input) * sizeof(wchar_t));
        ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(c.input), bytes, nullptr, 0));
        ASSERT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
        ImmReleaseContext(box, context);
        break;
    }
    case Road::paste:
        ASSERT_TRUE(support::put_on_clipboard(c.input));
        SendMessageW(box, WM_PASTE, 0, 0);
        break;
    case Road::set_text_from_thread:
        send_from_thread(box, WM_SETTEXT, 0, c.input);
        break;
    case Road::replace_from_thread:
        send_from_thread(box, EM_REPLACESEL, TRUE, c.input);
        break;
    }
    // An input method's characters come back as posted WM_CHAR messages.
    pump_until([&] { return text(k_main, "编辑框2") == c.kept; }, 2s);
    EXPECT_EQ(text(k_main, "编辑框2"), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Win32, NumberBox,
    ::testing::Values(FilterCase{"TypedDigitsAndDot", Road::typed, L"12.5", "12.5"},
                      FilterCase{"TypedSignsAndDotsAsTheyCome", Road::typed, L"--..1", "--..1"},
                      FilterCase{"TypedLetterSpaceFullWidthDropped", Road::typed, L"a 1１ｅ2", "12"},
                      FilterCase{"TypedBackspaceStillWorks", Road::typed, L"12\b3", "13"},
                      FilterCase{"TypedOutsideTheBasicPlaneDropped", Road::typed,
                                 L"\U0001F600"
                                 L"7",
                                 "7"},
                      FilterCase{"InputMethodCharactersFiltered", Road::ime_char, L"５元5.", "5."},
                      FilterCase{"InputMethodResultFiltered", Road::ime_result, L"１2元.5a", "2.5"},
                      FilterCase{"PasteGoesInAsItIs", Road::paste, L"１２．５元", "１２．５元"},
                      FilterCase{"PasteKeepsItsFirstLine", Road::paste, L"3a\r\n4", "3a"},
                      FilterCase{"OtherProgramSetsTextAsTyped", Road::set_text_from_thread, L"x1\t.5", "1.5"},
                      FilterCase{"OtherProgramReplacesAsTyped", Road::replace_from_thread, L"元", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A message another program sends to a read-only box.
struct ReadOnlyCase {
    const char* name;
    UINT message;
    WPARAM wp;
    const wchar_t* text;
};

class ReadOnlyBox : public Outside, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyBox, RefusesEveryChangeFromOutside) {
    const ReadOnlyCase& c = GetParam();
    click(k_main, "按钮1");
    click(k_main, "按钮6");
    ASSERT_TRUE(support::put_on_clipboard(L"粘贴"));
    for (const char* name : {"编辑框1", "编辑框3"}) {
        SCOPED_TRACE(name);
        HWND box = control(k_main, name);
        const std::string before = shown(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        send_from_thread(box, c.message, c.wp, c.text);
        SendMessageW(box, c.message, c.wp, reinterpret_cast<LPARAM>(c.text));
        EXPECT_EQ(shown(box), before);
        EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & ES_READONLY);
    }
    // The register logic's own writes still go through.
    click(k_main, "按钮6");
    EXPECT_EQ(shown(control(k_main, "编辑框3")), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Win32, ReadOnlyBox,
    ::testing::Values(ReadOnlyCase{"SetText", WM_SETTEXT, 0, L"改"},
                      ReadOnlyCase{"ReplaceSelection", EM_REPLACESEL, TRUE, L"改"},
                      ReadOnlyCase{"Paste", WM_PASTE, 0, nullptr}, ReadOnlyCase{"Cut", WM_CUT, 0, nullptr},
                      ReadOnlyCase{"Clear", WM_CLEAR, 0, nullptr}, ReadOnlyCase{"Typed", WM_CHAR, L'9', nullptr},
                      ReadOnlyCase{"DropReadOnly", EM_SETREADONLY, FALSE, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// The colours a control answers WM_CTLCOLOR* with, as its parent paints it.
struct Painted {
    COLORREF text, back, brush;
};
Painted painted(HWND control, UINT message) {
    HDC dc = GetDC(control);
    const auto brush =
        reinterpret_cast<HBRUSH>(SendMessageW(GetAncestor(control, GA_ROOT), message, reinterpret_cast<WPARAM>(dc),
                                              reinterpret_cast<LPARAM>(control)));
    LOGBRUSH lb{};
    GetObjectW(brush, sizeof lb, &lb);
    const Painted p{GetTextColor(dc), GetBkColor(dc), lb.lbColor};
    ReleaseDC(control, dc);
    return p;
}

bool g_high_contrast = false;

// Under a high-contrast theme every control is drawn in the system's
// colours (Wine's, set here to a white-on-black scheme), the checkout's
// white-on-black summary and amounts included, and that follows the theme
// while the windows are open. Wine cannot turn the theme on: the test puts
// its own answer in place of SPI_GETHIGHCONTRAST.
TEST_F(Host, HighContrastTakesTheSystemsColoursLive) {
    const int parts[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
    COLORREF kept[std::size(parts)];
    for (std::size_t i = 0; i < std::size(parts); ++i) kept[i] = GetSysColor(parts[i]);
    const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 0)};
    ASSERT_TRUE(SetSysColors(static_cast<int>(std::size(parts)), parts, scheme));
    set_high_contrast_probe([] { return g_high_contrast; });

    const auto expect = [&](Window w, std::string_view name, UINT message, COLORREF text, COLORREF back) {
        SCOPED_TRACE(std::string(name));
        const Painted p = painted(control(w, name), message);
        EXPECT_EQ(p.text, text);
        EXPECT_EQ(p.back, back);
        EXPECT_EQ(p.brush, back);
    };
    // The form's colours without the theme.
    g_high_contrast = false;
    SendMessageW(handle(k_main), WM_SYSCOLORCHANGE, 0, 0);
    // The form's black text on this scheme's black face: what the theme
    // has to change.
    expect(k_main, "标签3", WM_CTLCOLORSTATIC, RGB(0, 0, 0), RGB(0, 0, 0));
    expect(k_main, "编辑框1", WM_CTLCOLOREDIT, RGB(0, 0, 0), RGB(255, 255, 255));
    // The theme turned on while the window is open.
    g_high_contrast = true;
    SendMessageW(handle(k_main), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    expect(k_main, "标签3", WM_CTLCOLORSTATIC, RGB(255, 255, 0), RGB(0, 0, 0));
    expect(k_main, "分组框1", WM_CTLCOLORSTATIC, RGB(255, 255, 0), RGB(0, 0, 0));
    expect(k_main, "编辑框1", WM_CTLCOLOREDIT, RGB(255, 255, 255), RGB(0, 0, 0));
    expect(k_main, "编辑框3", WM_CTLCOLORSTATIC, RGB(255, 255, 255), RGB(0, 0, 0));
    // A checkout opened under the theme: its amounts and summary too.
    click(k_main, "按钮1");
    ASSERT_TRUE(pump_until([&] { return IsWindowEnabled(control(k_main, "按钮2")); }));
    std::vector<Step> steps = {
        {"the checkout", [&] { return handle(k_checkout) != nullptr; },
         [&] {
             expect(k_checkout, "标签1", WM_CTLCOLORSTATIC, RGB(255, 255, 0), RGB(0, 0, 0));
             expect(k_checkout, "标签5", WM_CTLCOLORSTATIC, RGB(255, 255, 0), RGB(0, 0, 0));
             expect(k_checkout, "编辑框1", WM_CTLCOLOREDIT, RGB(255, 255, 255), RGB(0, 0, 0));
             PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0);
         }},
    };
    run_in_modal_wait(control(k_main, "按钮2"), std::move(steps));

    set_high_contrast_probe(nullptr);
    SetSysColors(static_cast<int>(std::size(parts)), parts, kept);
}

TEST_F(Host, VisualStyleReachesPresentAndLaterWindows) {
    auto flat = [&](Window w) { return (GetWindowLongPtrW(control(w, "按钮1"), GWL_STYLE) & BS_FLAT) != 0; };
    EXPECT_FALSE(flat(k_main)) << "style 1";
    set_visual_style(3);
    EXPECT_TRUE(flat(k_main));
    click(k_main, "按钮1");
    run_in_modal_wait(control(k_main, "按钮2"),
                      {{"checkout shown", [&] { return shell->loaded(k_checkout); },
                        [&] {
                            // show_amount_due switched style 1 on again, for both.
                            EXPECT_FALSE(flat(k_checkout));
                            EXPECT_FALSE(flat(k_main));
                            set_visual_style(0);
                            set_visual_style(3);
                            EXPECT_TRUE(flat(k_checkout));
                            PostMessageW(handle(k_checkout), WM_CLOSE, 0, 0);
                        }},
                       {"closed", [&] { return !shell->loaded(k_checkout); }, nullptr}});
}

}  // namespace
}  // namespace tallaro
