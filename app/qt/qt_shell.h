#pragma once
// The Qt shell: the window operations carried out on real widgets. The
// window lifecycle (app/window_lifecycle.h) decides what happens to the
// window instances; the shell makes, shows, blocks and buries their widgets,
// runs the modal waits as nested event loops, holds the input back while the
// program makes a window or ends, and deletes a widget only once no click of
// it is still running.
//
// The lifecycle's requests are taken in order after the events queued before
// them and before any user input that is already waiting: an
// application-wide event filter drains the queue ahead of every input event.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/qt/frame_window.h"
#include "app/qt/input_gate.h"
#include "app/qt/visual_styles.h"
#include "app/window_shell.h"

class QEventLoop;

namespace tallaro {

class QtShell final : public QObject, public WindowShell {
public:
    QtShell();  // installs itself as the window operations
    ~QtShell() override;

    [[noreturn]] void end_program(int status) override;
    // Cannot throw: whatever fails while the box is made ends the process
    // with the same status, the message on standard error.
    [[noreturn]] void fatal_error(std::string_view message) noexcept override;

    // Start-up: loads the main window and runs the event loop until the quit
    // request; returns the exit status.
    int run();

    // The widget of a loaded window, or nullptr (for tests and tools).
    FormWindow* window(Window w) const;

    // A blocked window that becomes active hands the activation on to the
    // modal window this long afterwards, unless the cashier has minimised
    // the modal window by then.
    static constexpr std::chrono::milliseconds k_hand_back_delay{250};
    // For tests: the hand-backs run so far, and whether one is still to
    // come. Once one has run and none is to come, the modal window is where
    // the hand-backs left it.
    int hand_backs_run() const { return hand_backs_run_; }
    bool hand_back_pending() const { return hand_backs_pending_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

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

    // The window whose widget holds this one.
    std::optional<Window> window_of(const QWidget* widget) const;
    // Restores, raises and activates the current modal window.
    void bring_modal_forward();
    void clicked(Window window, int id, std::string_view control);
    void flush_graveyard();

    std::map<Window, QPointer<FormWindow>> widgets_;  // of the loaded instances
    std::vector<QPointer<FormWindow>> graveyard_;
    std::vector<std::pair<int, QEventLoop*>> waits_;  // modal waits, innermost last
    bool drain_posted_ = false;
    int hand_backs_pending_ = 0;
    int hand_backs_run_ = 0;
    VisualStyles styles_;
    InputGate gate_{[this] { bring_modal_forward(); }};
};

}  // namespace tallaro
