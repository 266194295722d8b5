#include "app/qt/qt_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/qt/accessible_controls.h"
#include "app/qt/atspi_bridge.h"
#include "app/qt/fatal_error.h"
#include "app/qt/translations.h"
#include "app/qt/x11.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro {

namespace {

// A posted request of the shared shell, as a Qt event of its own type.
const QEvent::Type k_request_event = static_cast<QEvent::Type>(QEvent::User + 1);

class RequestEvent final : public QEvent {
public:
    explicit RequestEvent(int which) : QEvent(k_request_event), request(which) {}
    const int request;
};

}  // namespace

// The QApplication must exist before the shell and outlive it: the filter is put on qApp here and
// taken off in the destructor.
QtShell::QtShell() {
    // What Qt itself shows and what accessibility tools reach follow the
    // program's rules from the first window on.
    install_translations();
    install_accessible_controls();
    qApp->installEventFilter(this);
    install_window_ops(this);
}

QtShell::~QtShell() {
    install_window_ops(nullptr);
    qApp->removeEventFilter(this);
    // The filter is off by now, so events sent during these deletions no longer reach the shell. A
    // widget that is already gone reads as null, and deleting null does nothing.
    for (auto& [w, widget] : widgets_) delete widget.data();
    for (auto& w : retired_) delete w.data();
}

FrameWindow* QtShell::window(Window w) const {
    auto it = widgets_.find(w);
    return it == widgets_.end() ? nullptr : it->second.data();
}

bool QtShell::make_window(Window window, int id, bool) {
    auto* widget = new FrameWindow(ui::form_of(window));
    connect(widget, &FrameWindow::clicked, this,
            [this, window, id](const std::string& control) { clicked(window, id, control); });
    connect(widget, &FrameWindow::close_requested, this, [this, window, id] { request_close(window, id); });
    connect(widget, &FrameWindow::tab_pressed, this,
            [this, window, id](bool backwards) { tab_pressed(window, id, backwards); });
    connect(widget, &FrameWindow::focus_wanted, this, [this, window, id] { focus_wanted(window, id); });
    widgets_[window] = widget;
    return true;
}

void QtShell::show_window(Window window, bool modal) {
    FrameWindow* widget = this->window(window);
    // A modal window blocks the others itself (see eventFilter); Qt's own
    // modality would swallow the clicks that must bring it to the front.
    if (modal) x11::set_skip_taskbar(widget);
    widget->set_modal(modal);
    widget->show();
    // Qt writes its own window-manager hints as it maps the window.
    x11::set_own_frame_hints(widget);
    widget->enforce_geometry();
    widget->raise();
    widget->activateWindow();
}

void QtShell::raise_window(Window window, bool restore) {
    FrameWindow* w = this->window(window);
    if (!w) return;
    if (restore && w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

bool QtShell::window_minimised(Window window) const {
    const FrameWindow* w = this->window(window);
    return w && w->isMinimized();
}

void QtShell::set_window_blocked(Window window, bool blocked) {
    if (FrameWindow* w = this->window(window)) w->set_blocked(blocked);
}

void QtShell::retire_window(Window window) {
    auto node = widgets_.extract(window);
    if (node.empty() || !node.mapped()) return;
    FrameWindow* widget = node.mapped();
    widget->retire();
    retired_.emplace_back(widget);
}

void QtShell::destroy_retired_windows() {
    std::vector<QPointer<FrameWindow>> dead;
    dead.swap(retired_);
    for (auto& w : dead) delete w.data();
}

bool QtShell::post(Request request, std::chrono::milliseconds delay) {
    // Neither branch runs the request inside this call. A delayed one is dropped if the shell is
    // destroyed first, since the shell is the timer's context object; an undelayed event belongs
    // to Qt's queue once posted.
    if (delay.count() > 0) {
        QTimer::singleShot(delay, this, [this, request] { take(request); });
    } else {
        QCoreApplication::postEvent(this, new RequestEvent(static_cast<int>(request)));
    }
    return true;
}

void QtShell::run_nested_loop(int wait) {
    QEventLoop loop;
    // The pointer is to a loop on this stack frame, valid only until `exec` returns. Inner waits
    // return before outer ones, so the last entry is then this call's own.
    waits_.emplace_back(wait, &loop);
    loop.exec();
    waits_.pop_back();
}

void QtShell::end_nested_loop(int wait) {
    // The wait ends after the current event.
    for (auto& [id, loop] : waits_) {
        // An outer loop can be told to quit while an inner one runs, but it returns only after the
        // inner one: with wait 2 inside wait 1, ending 1 takes effect once 2 has ended too.
        if (id == wait) loop->quit();
    }
}

// Ends the nested loops of this thread as well; the status becomes the result of `exec` in `run`.
void QtShell::quit_loop(int status) { QCoreApplication::exit(status); }

void QtShell::show_error_box(std::string_view gbk_text) noexcept { tallaro::show_error_box(gbk_text); }

void QtShell::exit_process(int status) noexcept {
    // A tool's press that ended the program has its answer already queued.
    flush_atspi_bus();
    // `_Exit` runs no destructors or exit handlers and need not write out buffered output, so the
    // streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}

std::optional<Window> QtShell::window_of(const QWidget* widget) const {
    const auto* form = widget ? qobject_cast<const FrameWindow*>(widget->window()) : nullptr;
    if (!form) return std::nullopt;
    for (const auto& [w, candidate] : widgets_) {
        if (candidate == form) return w;
    }
    return std::nullopt;
}

ControlPort* QtShell::controls_of(Window window) const { return this->window(window); }

void QtShell::announce(Window window, std::string_view, std::string_view gbk_text) {
    if (FrameWindow* w = this->window(window)) w->say(gbk_text);
}

// A window loaded modally reads as a dialog (app/qt/accessible_controls.cpp).
bool QtShell::modal_reads_as_dialog() const { return true; }

void QtShell::apply_visual_style(int style) { styles_.apply(style); }

int QtShell::run() {
    // Without a start window the event loop is never entered, and the program's status is 0.
    if (!load_start_window()) return 0;
    return QApplication::exec();
}

bool QtShell::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        const std::optional<Window> w = window_of(qobject_cast<QWidget*>(watched));
        // Qt passes WindowActivate on to a window's child widgets too; comparing with the
        // top-level widget makes one activation count once.
        if (w && blocked(*w) && window(*w) == watched) blocked_window_activated();
        return false;
    }
    // Queued requests go before any input that waits, a close request included.
    if (InputGate::is_input(type) || type == QEvent::Close) before_input();
    // Asked only after the queued requests have run, so the gate judges the state they left. True
    // keeps the event from its receiver.
    return gate_.stops(watched, event);
}

void QtShell::customEvent(QEvent* event) {
    // The cast relies on this event type being used for RequestEvent alone.
    if (event->type() == k_request_event) take(static_cast<Request>(static_cast<RequestEvent*>(event)->request));
}

}  // namespace tallaro
