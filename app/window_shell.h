#pragma once
// What every host of the windows shares, free of any toolkit: the window
// operations carried out through the window lifecycle, and every rule around
// them. The hold that keeps clicks from running while a window is made, the
// fatal error box is up or the program ends; the created operation run after
// the window is made; which clicks run; the windows retired and when they
// are destroyed (never while a click of theirs is on the stack); the queued
// requests taken ahead of waiting input; handing the activation back to the
// modal window, never in front of the error box; the close request; the
// fatal error and the end of the program; the visual-style switch.
//
// The controls follow rules of their own here too: where a window's focus
// starts, the Tab cycle, and where the focus goes when its control is
// disabled; a write leaves an edit box's caret at its start, the box shown
// from its first line; which writes of a live text a screen reader hears,
// and when (app/accessibility.h).
//
// A host (the Qt shell, the Win32 host, the tests' fake) supplies only what
// its toolkit does, the primitives below: make, show, raise, block, retire
// and destroy a window; its controls (app/control_port.h); announce a text;
// post a request to its event loop; run a nested loop; show a message box;
// end the process. It calls back when its toolkit delivers a click, a Tab
// key, a close request, an activation or a press on a blocked window, a
// window that wants its focus, a posted request, or input.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/accessibility.h"
#include "app/control_port.h"
#include "app/form_walk.h"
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
    // Holds every click from now on and ends the process at once.
    [[noreturn]] void end_program(int status) override;
    // Holds every click from now on, takes no queued request any more (a
    // quit request would end the box's wait before anyone has read it),
    // shows the box "运行时出错!…" and then ends with status -1. A fatal
    // error raised while the box is made or up ends at once with -1.
    [[noreturn]] void fatal_error(std::string_view message) override;

    bool loaded(Window window) const { return lifecycle_.loaded(window); }
    // Above 0 while a window is made, the fatal error box is up or the program
    // ends: clicks run nothing.
    int hold_count() const { return hold_; }
    int visual_style() const { return style_; }

    // A blocked window that becomes active hands the activation on to the
    // modal window this long afterwards, unless the modal window is
    // minimised by then. A window manager carries out the cashier's minimise
    // of the modal window on its own time and activates the blocked window
    // meanwhile; at once, the hand-back would undo the minimise. A quarter
    // of a second lets the minimise land and is still at once to a cashier.
    static constexpr std::chrono::milliseconds k_hand_back_delay{250};
    // For tests: the hand-backs run so far, and whether one is still to
    // come. Once one has run and none is to come, the modal window is where
    // the hand-backs left it.
    int hand_backs_run() const { return hand_backs_run_; }
    bool hand_back_pending() const { return hand_backs_pending_ > 0; }

protected:
    // What a host asks its event loop to take later, in the order posted,
    // after the events queued before and ahead of any input waiting.
    enum class Request {
        drain,        // the lifecycle's queued destructions and quit
        destroy,      // the retired windows, once no click of theirs runs
        hand_back,    // the activation back to the modal window
        bring_modal,  // the modal window restored and to the front
        refocus,      // the focus on from the controls disabled under it
    };

    // --- The host's toolkit ---

    // Makes the window of instance `id` from its form, every control with
    // its form text, not yet shown; a modal one gets no taskbar entry, and a
    // host whose toolkit has owned windows makes it belong to the window it
    // will block (newest_window()). Its clicks come back through clicked()
    // and its close requests through request_close(), with that id. False,
    // or an exception, when it cannot be made; nothing of it is left then.
    virtual bool make_window(Window window, int id, bool modal) = 0;
    // Puts a fresh window on screen, on top and with the input; a modal one
    // stays off the taskbar.
    virtual void show_window(Window window, bool modal) = 0;
    // raise_window and set_window_blocked: app/window_lifecycle.h.
    virtual bool window_minimised(Window window) const = 0;
    // The window's instance is gone: it hides and takes nothing more, and
    // stays made until destroy_retired_windows().
    virtual void retire_window(Window window) = 0;
    virtual void destroy_retired_windows() = 0;
    // Asks the event loop to call take(request) after `delay`, or as the
    // next posted event without one. False when it cannot.
    virtual bool post(Request request, std::chrono::milliseconds delay) = 0;
    // run_nested_loop and end_nested_loop: app/window_lifecycle.h.
    // Ends the outer event loop with this status.
    virtual void quit_loop(int status) = 0;
    // Shows the error box (title "错误", an error icon, one OK button, no
    // owner) with this GBK text, and returns when it is dismissed.
    virtual void show_error_box(std::string_view gbk_text) = 0;
    [[noreturn]] virtual void exit_process(int status) = 0;

    // The toolkit's side of a loaded window's controls (app/control_port.h),
    // nullptr while the window is not made.
    virtual ControlPort* controls_of(Window window) const = 0;
    // Tells screen readers this GBK text of a live control, politely: after
    // what they are saying, cutting nothing.
    virtual void announce(Window window, std::string_view control, std::string_view gbk_text) = 0;
    // Screen readers are told that a modal window is a dialog, and read its
    // texts as it opens: nothing of it is announced again then.
    virtual bool modal_reads_as_dialog() const = 0;
    // Restyles every window, present and later, in style 1..3, or 0: the
    // look the program started with. Called only when the style changes.
    virtual void apply_visual_style(int style) = 0;
    // Running out of memory that no step turned into the fatal error: the
    // reserve is given back and the box names the request that failed
    // (app/memory_reserve.h). The tests' fake leaves it to the test.
    [[noreturn]] virtual void memory_exhausted();

    // --- What the host's toolkit delivers ---

    // A click on an enabled button `control` of instance `id`: its bound
    // operation runs when no hold is up, the instance is still the window's
    // current one and no modal window blocks it. True when it ran.
    bool clicked(Window window, int id, std::string_view control);
    // Tab (Shift+Tab when `backwards`) in instance `id`: the focus goes on
    // along the form's Tab cycle, unless the window takes no input now
    // (blocked, or retired). The key is the shell's either way.
    void tab_pressed(Window window, int id, bool backwards);
    // Instance `id` is shown or activated and none of its controls is to
    // take the focus (none had it, or the one that had it is disabled): the
    // first control of its Tab cycle takes it.
    void focus_wanted(Window window, int id);
    // The window manager asks instance `id` to close. While a hold is up it
    // runs nothing: losing the last window would end the error box's wait.
    void request_close(Window window, int id);
    // A posted request arrives.
    void take(Request request);
    // Input of any kind (a close request included) is about to be
    // delivered: the requests queued before it are taken first.
    void before_input();
    // A window that the modal window blocks became active, or was pressed:
    // the modal window comes back to the front, unless a hold is up (the
    // error box stays in front of every window of the program).
    void blocked_window_activated();
    void blocked_window_pressed();

    // Start-up: loads the main window ("载入启动窗口失败" when it cannot be
    // made) and from then on the loss of the last window asks to quit. True
    // when a window is loaded, so that the event loop is to run.
    bool load_start_window();
    // Runs a bound operation; a std::bad_alloc that escapes it is the fatal error.
    void run_operation(void (*operation)());

    // What a host may ask of the shell's state.
    // The window's current instance, nullptr when it is not loaded.
    const WindowLifecycle::Instance* instance_of(Window window) const { return lifecycle_.find(window); }
    // The window's current instance is loaded and a modal window blocks it.
    bool blocked(Window window) const;
    // The newest window loaded: the one a modal window made now will block.
    std::optional<Window> newest_window() const;
    // end_nested_loop(wait) has been asked: the nested loop is to return.
    bool modal_wait_ended(int wait) const;
    // For a host's tests: the hold raised as making a window raises it, and
    // lowered again.
    void raise_hold() { ++hold_; }
    void lower_hold() { --hold_; }

private:
    // WindowHost: the shell's own side of the lifecycle, around the
    // primitives.
    bool create(Window window, int id, bool modal) final;
    void run_created(Window window) final;
    void show(Window window, bool modal) final;
    void bury(Window window) final;
    void post_drain() final;
    void quit(int status) final;

    // Stops with `message` unless the window is loaded; then with the control
    // message unless the control is there.
    void require(Window window, std::string_view control, std::string_view message);
    void post_destroy();
    // The focus on along the Tab cycle from the control disabled under it,
    // unless something else has taken the focus since.
    void refocus();
    // Which controls of the window can take the focus now.
    Available enabled_in(Window window) const;
    // The controls of a window that is loaded.
    ControlPort& controls(Window window) const;

    WindowLifecycle lifecycle_{*this};
    int hold_ = 0;

    int style_ = 0;
    int running_clicks_ = 0;
    int retired_ = 0;  // windows retired and not yet destroyed
    bool drain_posted_ = false;
    bool fatal_error_entered_ = false;
    int hand_backs_pending_ = 0;
    int hand_backs_run_ = 0;
    struct LostFocus {
        Window window;
        int id;               // the instance that lost it
        std::string control;  // the control disabled under it
    };
    std::vector<LostFocus> lost_focus_;
    // What each loaded window's live texts announce.
    std::map<Window, Announcements> announcements_;
};

}  // namespace tallaro

// The declarations of every primitive above, for a host's class to write in
// its protected part: the list stands once, here, beside the contract of each,
// and a primitive added to the shell is declared in every host at once.
#define TALLARO_WINDOW_SHELL_PRIMITIVES                                                         \
    bool make_window(Window window, int id, bool modal) override;                               \
    void show_window(Window window, bool modal) override;                                       \
    void raise_window(Window window, bool restore) override;                                    \
    bool window_minimised(Window window) const override;                                        \
    void set_window_blocked(Window window, bool blocked) override;                              \
    void retire_window(Window window) override;                                                 \
    void destroy_retired_windows() override;                                                    \
    bool post(Request request, std::chrono::milliseconds delay) override;                       \
    void run_nested_loop(int wait) override;                                                    \
    void end_nested_loop(int wait) override;                                                    \
    void quit_loop(int status) override;                                                        \
    void show_error_box(std::string_view gbk_text) noexcept override;                           \
    ControlPort* controls_of(Window window) const override;                                     \
    [[noreturn]] void exit_process(int status) noexcept override;                               \
    void announce(Window window, std::string_view control, std::string_view gbk_text) override; \
    bool modal_reads_as_dialog() const override;                                                \
    void apply_visual_style(int style) override;
