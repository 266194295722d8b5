#pragma once
// The Qt shell: the host's primitives of the shared shell
// (app/window_shell.h) on real widgets. It makes, shows, raises, blocks,
// retires and deletes the forms' widgets, posts the shell's requests as Qt
// events (a delayed one on a timer), runs nested event loops and shows the
// error box. An application-wide event filter tells the shared layer of
// every input event (its queued requests go first), of the activation of a
// blocked window, and hands every event to the input gate.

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

class QtShell : public QObject, public WindowShell {
public:
    QtShell();  // installs itself as the window operations
    ~QtShell() override;

    // Start-up: loads the main window and runs the event loop until the quit
    // request; returns the exit status.
    int run();

    // The widget of a loaded window, or nullptr (for tests and tools).
    FrameWindow* window(Window w) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

    // The host's primitives, declared as the shared shell lists them; a
    // test's shell may watch one and pass it on.
    TALLARO_WINDOW_SHELL_PRIMITIVES

private:
    // The window whose widget holds this one.
    std::optional<Window> window_of(const QWidget* widget) const;

    std::map<Window, QPointer<FrameWindow>> widgets_;  // of the loaded instances
    std::vector<QPointer<FrameWindow>> retired_;
    std::vector<std::pair<int, QEventLoop*>> waits_;  // nested loops, innermost last
    VisualStyles styles_;
    InputGate gate_{[this] { blocked_window_pressed(); }};
};

}  // namespace tallaro
