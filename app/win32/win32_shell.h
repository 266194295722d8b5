#pragma once
// The Win32 host: the window operations carried out on native windows. The
// window lifecycle (app/window_lifecycle.h) decides what happens to the
// window instances; the host makes, shows, blocks and buries their windows,
// runs the modal waits as nested message loops, holds the input back while
// the program makes a window or ends, and destroys a window only once no
// click of it is still running.
//
// The lifecycle's requests are posted messages to a message-only window:
// Windows hands out posted messages before input, so they are taken after
// the events queued before them and before any user input that waits; the
// message pump drains them ahead of an input message all the same.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/win32/fonts.h"
#include "app/win32/form_window.h"
#include "app/window_shell.h"

namespace tallaro {

class Win32Shell final : public WindowShell {
public:
    explicit Win32Shell(HINSTANCE instance);  // installs itself as the window operations
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    [[noreturn]] void end_program(int status) override;
    [[noreturn]] void fatal_error(std::string_view message) noexcept override;

    // Start-up: loads the main window and runs the message loop until the
    // quit request; returns the exit status.
    int run();

    // For tests and tools: the first half of run(), one message delivered
    // as the loop delivers it, and the status of a quit request taken.
    bool start() { return load_start_window(); }
    void deliver(MSG& msg);
    std::optional<int> quit_status() const { return quit_status_; }

    // The window of a loaded window, or nullptr; one of its controls.
    FormWindow* window(Window w) const;
    HWND control(Window w, std::string_view name) const;

private:
    // WindowHost
    bool create(Window window, int id) override;
    void run_created(Window window) override;
    void show(Window window, bool modal) override;
    void bring_forward(Window window) override;
    void activate(Window window) override;
    void set_blocked(Window window, bool blocked) override;
    void bury(Window window) override;
    void run_modal_wait(int wait) override;
    void end_modal_wait(int wait) override;
    void post_drain() override;
    void quit(int status) override;

    // WindowShell
    bool has_control(Window window, std::string_view control) const override;
    std::string control_text(Window window, std::string_view control) override;
    void set_control_text(Window window, std::string_view control, std::string_view text) override;
    void set_control_disabled(Window window, std::string_view control, bool disabled) override;
    void apply_visual_style(int style) override;
    [[noreturn]] void memory_exhausted() override;

    static LRESULT CALLBACK messages_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void clicked(Window window, int id, std::string_view control);
    void bring_modal_forward();
    void flush_graveyard();
    // Tab and Shift+Tab move the focus along the form's cycle.
    bool take_key(const MSG& msg);

    HINSTANCE instance_;
    HWND messages_ = nullptr;  // message-only: the lifecycle's requests
    HWND owner_ = nullptr;     // hidden: keeps a modal window off the taskbar
    Fonts fonts_;
    std::map<Window, std::unique_ptr<FormWindow>> windows_;  // of the loaded instances
    std::vector<std::unique_ptr<FormWindow>> graveyard_;
    bool drain_posted_ = false;
    std::optional<int> quit_status_;
};

}  // namespace tallaro
