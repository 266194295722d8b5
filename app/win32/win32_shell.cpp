#include "app/win32/win32_shell.h"

#include <cstdio>
#include <new>
#include <optional>

#include "app/gbk.h"
#include "app/win32/fatal_error.h"
#include "app/win32/memory_exhaustion.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro {

namespace {

constexpr wchar_t k_messages_class[] = L"TallaroMessages";
constexpr UINT k_request = WM_APP + 1;    // wParam: the request
constexpr UINT k_exhausted = WM_APP + 3;  // the new handler asks for the end
constexpr UINT k_wake = WM_APP + 5;       // a nested loop looks again whether it has ended

bool is_input(UINT msg) {
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) || msg == WM_CLOSE;
}

}  // namespace

Win32Shell::Win32Shell(HINSTANCE instance) : instance_(instance) {
    // A class or window the system refuses leaves its handle empty: the
    // start-up then ends in "载入启动窗口失败" (see start()).
    if (FormWindow::register_class(instance)) {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = messages_proc;
        cls.hInstance = instance;
        cls.lpszClassName = k_messages_class;
        if (RegisterClassExW(&cls) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
            messages_ =
                CreateWindowExW(0, k_messages_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
            owner_ =
                CreateWindowExW(0, k_messages_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
        }
    }
    if (messages_) SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    prepare_for_memory_exhaustion(messages_, k_exhausted);
    install_window_ops(this);
}

Win32Shell::~Win32Shell() {
    install_window_ops(nullptr);
    windows_.clear();
    retired_.clear();
    if (owner_) DestroyWindow(owner_);
    if (messages_) {
        for (const auto& [id, request] : timers_) KillTimer(messages_, id);
        SetWindowLongPtrW(messages_, GWLP_USERDATA, 0);
        DestroyWindow(messages_);
    }
}

FormWindow* Win32Shell::window(Window w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : it->second.get();
}

HWND Win32Shell::control(Window w, std::string_view name) const {
    const FormWindow* f = window(w);
    return f ? f->control(name) : nullptr;
}

bool Win32Shell::start() {
    // Without its message window the host could take none of its requests.
    if (!messages_ || !owner_) fatal_error(gbk_from_utf8(k_start_window_failed));
    return load_start_window();
}

bool Win32Shell::make_window(Window window, int id, bool modal) {
    FormWindow::Events events;
    events.clicked = [this, window, id](std::string_view control) { clicked(window, id, control); };
    events.close_requested = [this, window, id] { request_close(window, id); };
    events.blocked_activated = [this] { blocked_window_activated(); };
    events.blocked_pressed = [this] { blocked_window_pressed(); };
    events.tab_pressed = [this, window, id](bool backwards) { tab_pressed(window, id, backwards); };
    events.focus_wanted = [this, window, id] { focus_wanted(window, id); };
    // A modal window is owned from the start by the window it will block,
    // as a modal window is on Windows: it stays above it whatever activates
    // the owner, has no taskbar entry, and minimises and comes back with it.
    // Without such a window a hidden one owns it, for the taskbar's sake.
    HWND owner = nullptr;
    if (modal) {
        const std::optional<Window> blocked = newest_window();
        const FormWindow* under = blocked ? this->window(*blocked) : nullptr;
        owner = under ? under->handle() : owner_;
    }
    auto made = std::make_unique<FormWindow>(ui::form_of(window), instance_, owner, fonts_, std::move(events));
    made->apply_visual_style(visual_style());
    windows_[window] = std::move(made);
    return true;
}

void Win32Shell::show_window(Window window, bool) {
    HWND hwnd = this->window(window)->handle();
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    raise_window(window, false);
}

void Win32Shell::raise_window(Window window, bool restore) {
    FormWindow* w = this->window(window);
    if (!w) return;
    if (restore && IsIconic(w->handle())) ShowWindow(w->handle(), SW_RESTORE);
    SetWindowPos(w->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(w->handle());
    SetActiveWindow(w->handle());
}

bool Win32Shell::window_minimised(Window window) const {
    const FormWindow* w = this->window(window);
    return w && IsIconic(w->handle());
}

void Win32Shell::set_window_blocked(Window window, bool blocked) {
    if (FormWindow* w = this->window(window)) w->set_blocked(blocked);
}

void Win32Shell::retire_window(Window window) {
    auto node = windows_.extract(window);
    if (node.empty() || !node.mapped()) return;
    node.mapped()->retire();
    retired_.push_back(std::move(node.mapped()));
}

void Win32Shell::destroy_retired_windows() {
    // Destroying a window destroys the windows it owns: a retired window that
    // still owns a live one waits until that one is retired too. (A checkout
    // opened by a click keeps its owner anyway: nothing is destroyed while
    // the click runs; this covers a modal window loaded otherwise.)
    const auto owns_live_window = [this](const FormWindow& w) {
        for (const auto& [id, live] : windows_) {
            if (live && GetWindow(live->handle(), GW_OWNER) == w.handle()) return true;
        }
        return false;
    };
    std::vector<std::unique_ptr<FormWindow>> dead;
    std::vector<std::unique_ptr<FormWindow>> waiting;
    for (auto& w : retired_) (owns_live_window(*w) ? waiting : dead).push_back(std::move(w));
    retired_ = std::move(waiting);
    // The last retired first: an owned window goes before its owner.
    while (!dead.empty()) dead.pop_back();
}

bool Win32Shell::post(Request request, std::chrono::milliseconds delay) {
    if (!messages_) return false;
    if (delay.count() <= 0) return PostMessageW(messages_, k_request, static_cast<WPARAM>(request), 0) != FALSE;
    const UINT_PTR id = next_timer_++;
    if (!SetTimer(messages_, id, static_cast<UINT>(delay.count()), nullptr)) return false;
    timers_.emplace(id, request);
    return true;
}

void Win32Shell::run_nested_loop(int wait) {
    MSG msg;
    while (!modal_wait_ended(wait)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // The quit request is the outer loop's.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        deliver(msg);
    }
}

void Win32Shell::end_nested_loop(int) {
    // The wait ends after the current message; this one wakes it if it sleeps.
    if (messages_) PostMessageW(messages_, k_wake, 0, 0);
}

void Win32Shell::quit_loop(int status) { PostQuitMessage(status); }

void Win32Shell::show_error_box(std::string_view gbk_text) noexcept { tallaro::show_error_box(gbk_text); }

void Win32Shell::exit_process(int status) noexcept {
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));
}

ControlPort* Win32Shell::controls_of(Window window) const { return this->window(window); }

void Win32Shell::announce(Window window, std::string_view control, std::string_view gbk_text) {
    if (FormWindow* w = this->window(window)) w->say(control, gbk_text);
}

// The checkout is not a dialog to screen readers here: what its loading wrote
// is announced as it shows.
bool Win32Shell::modal_reads_as_dialog() const { return false; }

void Win32Shell::apply_visual_style(int style) {
    for (auto& [w, form] : windows_) form->apply_visual_style(style);
}

bool Win32Shell::take_key(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    FormWindow* form = FormWindow::of(msg.hwnd);
    if (!form) return false;
    form->press_tab(GetKeyState(VK_SHIFT) < 0);
    return true;
}

void Win32Shell::deliver(MSG& msg) {
    try {
        if (is_input(msg.message)) before_input();
        if (take_key(msg)) return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    } catch (const std::bad_alloc&) {
        memory_exhausted();
    }
}

int Win32Shell::run() {
    if (!start()) return 0;
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) deliver(msg);
    return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

LRESULT Win32Shell::handle_message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case k_request:
        take(static_cast<Request>(wp));
        return 0;
    case WM_TIMER:
        if (auto it = timers_.find(wp); it != timers_.end()) {
            KillTimer(messages_, wp);
            const Request request = it->second;
            timers_.erase(it);
            take(request);
        }
        return 0;
    case k_exhausted:
        memory_exhaustion_requested();
        return 0;
    case k_wake:
        return 0;
    default:
        return DefWindowProcW(messages_, msg, wp, lp);
    }
}

LRESULT CALLBACK Win32Shell::messages_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Win32Shell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || hwnd != self->messages_) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->handle_message(msg, wp, lp);
    } catch (const std::bad_alloc&) {
        // No exception crosses the system's frames.
        tallaro::memory_exhausted();
    }
}

}  // namespace tallaro
