#pragma once
// The Win32 host: the host's primitives of the shared shell
// (app/window_shell.h) on native windows. It makes, shows, raises, blocks,
// retires and destroys the form windows, posts the shell's requests as
// messages to a message-only window of its own (a delayed one on a timer),
// runs nested message loops and shows the error box. Windows hands out
// posted messages before input; the message pump tells the shared layer of
// every input message all the same, so that its queued requests go first.

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "app/win32/fonts.h"
#include "app/win32/form_window.h"
#include "app/window_shell.h"

namespace tallaro {

class Win32Shell : public WindowShell {
public:
    explicit Win32Shell(HINSTANCE instance);  // installs itself as the window operations
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    // Start-up: loads the main window and runs the message loop until the
    // quit request; returns the exit status.
    int run();

    // For tests and tools: the first half of run(), and one message
    // delivered as the loop delivers it.
    bool start();
    void deliver(MSG& msg);

    // The window of a loaded window, or nullptr; one of its controls.
    FormWindow* window(Window w) const;
    HWND control(Window w, std::string_view name) const;

protected:
    // The host's primitives, declared as the shared shell lists them; a
    // test's shell may watch one and pass it on.
    TALLARO_WINDOW_SHELL_PRIMITIVES

private:
    static LRESULT CALLBACK messages_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle_message(UINT msg, WPARAM wp, LPARAM lp);
    // Tab and Shift+Tab move the focus along the form's cycle.
    bool take_key(const MSG& msg);

    HINSTANCE instance_;
    HWND messages_ = nullptr;  // message-only: the shell's requests
    HWND owner_ = nullptr;     // hidden: owns a modal window that blocks no other
    Fonts fonts_;
    std::map<Window, std::unique_ptr<FormWindow>> windows_;  // of the loaded instances
    std::vector<std::unique_ptr<FormWindow>> retired_;
    std::map<UINT_PTR, Request> timers_;  // delayed requests by timer id
    UINT_PTR next_timer_ = 1;
};

}  // namespace tallaro
