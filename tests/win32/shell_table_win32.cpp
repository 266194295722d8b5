// The shell behaviour table (tests/shell_table.cpp) on the Win32 host: its
// real windows under Wine, driven by the messages Windows brings (a mouse
// button's press and release, posted through the program's message loop as
// the system posts them, WM_CHAR, an input method's composition, WM_PASTE, a key's
// WM_KEYDOWN through the host's message pump, another program's
// EM_REPLACESEL from another thread, the activation and a press on the
// blocked window).

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <imm.h>
#include <oleacc.h>

#include <chrono>
#include <thread>

#include "app/fp_env.h"
#include "app/gbk.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_shell.h"
#include "core/register_state.h"
#include "tests/fixed_clock.h"
#include "tests/shell_table.h"
#include "tests/win32/clipboard.h"

namespace tallaro::support {
namespace {

using namespace std::chrono_literals;

// A left click in the middle of a control, its press and release posted as
// the system posts them: they come through the program's message loop,
// where the shell hears of input first.
void post_click(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(control, WM_LBUTTONUP, 0, middle);
}

class Win32Driver final : public ShellDriver {
public:
    Win32Driver() {
        // A tool's press goes through COM, as the program's own start-up
        // sets it up.
        com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        set_floating_point_environment();
        register_state = {};
        shell_ = std::make_unique<TableShell<Win32Shell>>(GetModuleHandleW(nullptr));
        EXPECT_TRUE(shell_->start());
        EXPECT_TRUE(wait_until([] { return GetFocus() != nullptr; })) << "no focus";
    }
    ~Win32Driver() override {
        shell_.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        if (com_) CoUninitialize();
    }

    WindowShell& shell() override { return *shell_; }
    std::vector<std::string> announced() override { return shell_->announced; }
    bool checkout_reads_as_dialog() override { return shell_->modal_reads_as_dialog(); }

    void click(Window w, std::string_view control) override { post_click(shell_->control(w, control)); }
    void tab(Window w, bool backwards) override {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = backwards ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        PostMessageW(focus ? focus : handle(w), WM_KEYDOWN, VK_TAB, 1);
        settle();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    std::string focus(Window w) override {
        HWND f = GetFocus();
        FormWindow* form = FormWindow::of(f);
        if (!form || form != shell_->window(w)) return "";
        const ui::Control* row = form->row_of(f);
        return row ? std::string(row->name) : "";
    }
    void focus_on(Window w, std::string_view control) override { SetFocus(shell_->control(w, control)); }
    void insert(Window w, std::string_view control, InputRoad road, std::u16string_view text) override {
        HWND box = shell_->control(w, control);
        const std::wstring wide(reinterpret_cast<const wchar_t*>(text.data()), text.size());
        switch (road) {
        case InputRoad::typed:
            for (wchar_t c : wide) SendMessageW(box, WM_CHAR, c, 1);
            break;
        case InputRoad::composed: {
            // An input method composes the text, then completes it.
            HIMC context = ImmGetContext(box);
            if (!context) break;
            ImmSetOpenStatus(context, TRUE);
            const auto bytes = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
            ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(wide.c_str()), bytes, nullptr, 0);
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
            ImmReleaseContext(box, context);
            break;
        }
        case InputRoad::pasted:
            put_on_clipboard(wide);
            SendMessageW(box, WM_PASTE, 0, 0);
            break;
        case InputRoad::dropped:
            break;
        case InputRoad::set_from_outside: {
            // From another thread, as another program would send it.
            bool sent = false;
            std::thread other([&] {
                SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
                sent = true;
            });
            wait_until([&] { return sent; });
            other.join();
            break;
        }
        }
        settle();
    }
    std::optional<std::string> no_road(InputRoad road) const override {
        if (road == InputRoad::dropped)
            return "the standard edit control takes no drops: text dragged onto it is refused on Windows";
        return std::nullopt;
    }
    bool tool_press(Window w, std::string_view control) override {
        IAccessible* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(shell_->control(w, control), static_cast<DWORD>(OBJID_CLIENT),
                                              IID_IAccessible, reinterpret_cast<void**>(&object))) ||
            !object)
            return false;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        const HRESULT pressed = object->accDoDefaultAction(self);
        object->Release();
        return pressed == S_OK;
    }
    std::size_t caret(Window w, std::string_view control) override {
        DWORD start = 0;
        SendMessageW(shell_->control(w, control), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return start;
    }
    std::string text(Window w, std::string_view control) override {
        HWND c = shell_->control(w, control);
        std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(c)) + 1, L'\0');
        shown.resize(static_cast<std::size_t>(GetWindowTextW(c, shown.data(), static_cast<int>(shown.size()))));
        return utf8_from_gbk(gbk_from_wide(shown));
    }

    void activate(Window w) override {
        // The activation a window manager or the taskbar brings; the system
        // itself activates no disabled window.
        SendMessageW(handle(w), WM_ACTIVATE, WA_ACTIVE, 0);
    }
    void minimise(Window w) override { ShowWindow(handle(w), SW_MINIMIZE); }
    bool minimised(Window w) override { return IsIconic(handle(w)) != 0; }
    bool active(Window w) override { return GetActiveWindow() == handle(w) && !IsIconic(handle(w)); }
    void close_request(Window w) override { PostMessageW(handle(w), WM_CLOSE, 0, 0); }
    void press(Window w) override {
        // Windows tells a disabled window of a press by WM_SETCURSOR.
        SendMessageW(handle(w), WM_SETCURSOR, reinterpret_cast<WPARAM>(handle(w)),
                     MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
    }

    void settle() override {
        // A marker behind everything queued now.
        bool seen = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) {
            if (current_marker) *current_marker = true;
        });
        current_marker = &seen;
        pump([&] { return seen; }, 20s);
        KillTimer(nullptr, timer);
        current_marker = nullptr;
    }
    bool wait_until(const std::function<bool()>& done) override { return pump(done, 20s); }
    bool with_checkout(const std::function<void()>& inside) override {
        ran_ = false;
        inside_ = &inside;
        current = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
            Win32Driver* self = current;
            if (!self || self->ran_ || !self->shell_->loaded(Window::checkout)) return;
            self->ran_ = true;
            (*self->inside_)();
        });
        post_click(shell_->control(Window::main, "按钮2"));
        // Back at this level the click is over: its modal wait has ended.
        const bool over = pump([&] { return ran_ && !shell_->loaded(Window::checkout); }, 60s);
        KillTimer(nullptr, timer);
        current = nullptr;
        if (!over && shell_->loaded(Window::checkout)) {
            PostMessageW(handle(Window::checkout), WM_CLOSE, 0, 0);
            pump([&] { return !shell_->loaded(Window::checkout); }, 20s);
        }
        return over;
    }
    void hold() override { shell_->raise_hold(); }
    void release_hold() override { shell_->lower_hold(); }

private:
    HWND handle(Window w) const {
        FormWindow* f = shell_->window(w);
        return f ? f->handle() : nullptr;
    }
    // Delivers messages as the program's loop does until `done` holds.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) continue;
                shell_->deliver(msg);
            }
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    FixedClock clock_{LocalTime{2024, 3, 5, 8, 7, 9}};
    std::unique_ptr<TableShell<Win32Shell>> shell_;
    bool com_ = false;
    bool ran_ = false;
    const std::function<void()>* inside_ = nullptr;
    static inline Win32Driver* current = nullptr;
    static inline bool* current_marker = nullptr;
};

}  // namespace

std::unique_ptr<ShellDriver> make_shell_driver() { return std::make_unique<Win32Driver>(); }

}  // namespace tallaro::support
