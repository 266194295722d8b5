#include "app/win32/win32_shell.h"

#include <cstdio>
#include <new>

#include "app/win32/fatal_error.h"
#include "app/win32/memory_exhaustion.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro {

namespace {

constexpr wchar_t k_messages_class[] = L"TallaroMessages";
constexpr UINT k_drain = WM_APP + 1;
constexpr UINT k_flush = WM_APP + 2;
constexpr UINT k_exhausted = WM_APP + 3;
constexpr UINT k_blocked_press = WM_APP + 4;  // wParam: 1 for a press, 0 for an activation
constexpr UINT k_wake = WM_APP + 5;           // a modal wait looks again whether it has ended

bool is_input(UINT msg) {
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) || msg == WM_CLOSE;
}

}  // namespace

Win32Shell::Win32Shell(HINSTANCE instance) : instance_(instance) {
    FormWindow::register_class(instance);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = messages_proc;
    cls.hInstance = instance;
    cls.lpszClassName = k_messages_class;
    RegisterClassExW(&cls);
    messages_ = CreateWindowExW(0, k_messages_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    owner_ = CreateWindowExW(0, k_messages_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    prepare_for_memory_exhaustion(messages_, k_exhausted);
    install_window_ops(this);
}

Win32Shell::~Win32Shell() {
    install_window_ops(nullptr);
    windows_.clear();
    graveyard_.clear();
    if (owner_) DestroyWindow(owner_);
    if (messages_) {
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

bool Win32Shell::create(Window window, int id) {
    ++hold_;
    std::unique_ptr<FormWindow> made;
    try {
        FormWindow::Events events;
        events.clicked = [this, window, id](std::string_view control) { clicked(window, id, control); };
        events.close_requested = [this, window, id] { request_close(window, id); };
        events.blocked_press = [this](bool press) { PostMessageW(messages_, k_blocked_press, press ? 1 : 0, 0); };
        made = std::make_unique<FormWindow>(ui::form_of(window), instance_, fonts_, std::move(events));
        made->apply_visual_style(visual_style());
    } catch (...) {
        --hold_;
        return false;
    }
    --hold_;
    windows_[window] = std::move(made);
    return true;
}

void Win32Shell::run_created(Window window) {
    // The created operation sees every control with its form text, and what
    // it writes is on screen the first time the window shows.
    run_operation(this->window(window)->form().created);
}

void Win32Shell::show(Window window, bool modal) {
    HWND hwnd = this->window(window)->handle();
    // Owned by a hidden window: no taskbar entry, yet tied to none of ours.
    if (modal) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    activate(window);
}

void Win32Shell::bring_forward(Window window) {
    FormWindow* w = this->window(window);
    if (!w) return;
    if (IsIconic(w->handle())) ShowWindow(w->handle(), SW_RESTORE);
    activate(window);
}

void Win32Shell::activate(Window window) {
    FormWindow* w = this->window(window);
    if (!w) return;
    SetWindowPos(w->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(w->handle());
    SetActiveWindow(w->handle());
}

void Win32Shell::set_blocked(Window window, bool blocked) {
    if (FormWindow* w = this->window(window)) w->set_blocked(blocked);
}

void Win32Shell::bury(Window window) {
    auto node = windows_.extract(window);
    if (node.empty() || !node.mapped()) return;
    node.mapped()->retire();
    graveyard_.push_back(std::move(node.mapped()));
    if (running_clicks() == 0) PostMessageW(messages_, k_flush, 0, 0);
}

void Win32Shell::flush_graveyard() {
    // A window is destroyed only when no click of it is still on the stack.
    if (running_clicks() != 0) return;
    std::vector<std::unique_ptr<FormWindow>> dead;
    dead.swap(graveyard_);
}

void Win32Shell::run_modal_wait(int wait) {
    MSG msg;
    while (!lifecycle_.wait_ended(wait)) {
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

void Win32Shell::end_modal_wait(int) {
    // The wait ends after the current message; this one wakes it if it sleeps.
    PostMessageW(messages_, k_wake, 0, 0);
}

void Win32Shell::post_drain() {
    if (drain_posted_) return;
    drain_posted_ = true;
    PostMessageW(messages_, k_drain, 0, 0);
}

void Win32Shell::quit(int status) {
    ++hold_;  // nothing of the program runs any more
    quit_status_ = status;
    PostQuitMessage(status);
}

void Win32Shell::clicked(Window window, int id, std::string_view control) {
    if (run_click(window, id, control) && running_clicks() == 0 && !graveyard_.empty())
        PostMessageW(messages_, k_flush, 0, 0);
}

void Win32Shell::bring_modal_forward() {
    if (std::optional<Window> modal = lifecycle_.modal_window()) bring_forward(*modal);
}

bool Win32Shell::has_control(Window window, std::string_view control) const {
    const FormWindow* w = this->window(window);
    return w && w->has_control(control);
}

std::string Win32Shell::control_text(Window window, std::string_view control) {
    return copy_text(this->window(window)->read_text(control));
}

void Win32Shell::set_control_text(Window window, std::string_view control, std::string_view text) {
    this->window(window)->write_text(control, text);
}

void Win32Shell::set_control_disabled(Window window, std::string_view control, bool disabled) {
    this->window(window)->set_disabled(control, disabled);
}

void Win32Shell::apply_visual_style(int style) {
    for (auto& [w, form] : windows_) form->apply_visual_style(style);
}

void Win32Shell::memory_exhausted() { tallaro::memory_exhausted(); }

void Win32Shell::end_program(int status) {
    ++hold_;
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));
}

void Win32Shell::fatal_error(std::string_view message) noexcept {
    ++hold_;  // from now on no click runs anything
    lifecycle_.keep_requests();
    show_fatal_error(message);
}

bool Win32Shell::take_key(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    FormWindow* form = FormWindow::of(msg.hwnd);
    if (!form || form->blocked() || form->retired()) return false;
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    if (HWND next = form->next_in_tab_cycle(GetFocus(), backwards)) SetFocus(next);
    return true;
}

void Win32Shell::deliver(MSG& msg) {
    try {
        // Queued requests go before any input that waits, a close request included.
        if (is_input(msg.message) && lifecycle_.pending()) lifecycle_.drain();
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

LRESULT CALLBACK Win32Shell::messages_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Win32Shell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        switch (msg) {
        case k_drain:
            self->drain_posted_ = false;
            self->lifecycle_.drain();
            return 0;
        case k_flush:
            self->flush_graveyard();
            return 0;
        case k_exhausted:
            tallaro::memory_exhausted();
        case k_blocked_press: {
            // An activation brings the modal window forward unless the cashier
            // has minimised it; a press always does.
            const std::optional<Window> modal = self->lifecycle_.modal_window();
            const FormWindow* w = modal ? self->window(*modal) : nullptr;
            if (w && (wp != 0 || !IsIconic(w->handle()))) self->bring_modal_forward();
            return 0;
        }
        case k_wake:
            return 0;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        tallaro::memory_exhausted();
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tallaro
