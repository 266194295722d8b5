#pragma once
// What every host of the windows shares, free of any toolkit: the window
// operations carried out through the window lifecycle, the fatal errors for a
// window or control that is not there, the rule that decides which clicks
// run, and the visual-style switch. A host (the Qt shell, the Win32 host, the
// tests' fake) adds only what its toolkit does: making, showing and burying
// windows, the controls' texts and flags, the modal waits and the end.

#include <optional>
#include <string>
#include <string_view>

#include "app/window_lifecycle.h"
#include "app/window_ops.h"

namespace tallaro {

class WindowShell : public WindowOps, protected WindowHost {
public:
    bool load_window(Window window, bool modal, std::optional<Window> owner) override;
    // A window that is not loaded: "指定窗口或窗口组件不存在或尚未载入".
    void destroy_window(Window window) override;
    // A window that is not loaded: "指定窗口尚未载入"; a control its form
    // lacks: "指定窗口或窗口组件不存在或尚未载入".
    std::string read_text(Window window, std::string_view control) override;
    void write_text(Window window, std::string_view control, std::string_view text) override;
    // A window that is not loaded, or a control its form lacks:
    // "指定窗口或窗口组件不存在或尚未载入".
    void set_disabled(Window window, std::string_view control, bool disabled) override;
    // 1..3 switch that style on (result 1); anything else switches it off
    // (result 1 if a style was on, else 0).
    int set_visual_style(int style) override;

    bool loaded(Window window) const { return lifecycle_.loaded(window); }
    // Above 0 while a window is made, the fatal error box is up or the program
    // ends: clicks run nothing.
    int hold_count() const { return hold_; }
    int visual_style() const { return style_; }

protected:
    // The toolkit's side of the controls of a loaded window.
    virtual bool has_control(Window window, std::string_view control) const = 0;
    // The control's text as GBK, a fresh copy for the caller.
    virtual std::string control_text(Window window, std::string_view control) = 0;
    virtual void set_control_text(Window window, std::string_view control, std::string_view text) = 0;
    virtual void set_control_disabled(Window window, std::string_view control, bool disabled) = 0;
    // Restyles every window, present and later, in style 1..3, or 0: the
    // look the program started with. Called only when the style changes.
    virtual void apply_visual_style(int style) = 0;
    // Running out of memory that no step turned into the fatal error.
    [[noreturn]] virtual void memory_exhausted() = 0;

    // A click on `control` of instance `id`: its bound operation runs when no
    // hold is up, the instance is still the window's current one and no modal
    // window blocks it. True when it ran.
    bool run_click(Window window, int id, std::string_view control);
    // The window manager asks instance `id` to close. While a hold is up it
    // runs nothing: losing the last window would end the error box's wait.
    void request_close(Window window, int id);
    // Start-up: loads the main window ("载入启动窗口失败" when it cannot be
    // made) and from then on the loss of the last window asks to quit. True
    // when a window is loaded, so that the event loop is to run.
    bool load_start_window();
    // Runs a bound operation; a std::bad_alloc that escapes it is the fatal error.
    void run_operation(void (*operation)());
    // Clicks whose operation is still on the stack (a modal wait keeps one).
    int running_clicks() const { return running_clicks_; }

    WindowLifecycle lifecycle_{*this};
    int hold_ = 0;

private:
    // Stops with `message` unless the window is loaded; then with the control
    // message unless the control is there.
    void require(Window window, std::string_view control, std::string_view message);

    int style_ = 0;
    int running_clicks_ = 0;
};

}  // namespace tallaro
