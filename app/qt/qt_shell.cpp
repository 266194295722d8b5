#include "app/qt/qt_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/gbk.h"
#include "app/qt/accessible_controls.h"
#include "app/qt/atspi_bridge.h"
#include "app/qt/fatal_error.h"
#include "app/qt/memory_exhaustion.h"
#include "app/qt/translations.h"
#include "app/qt/x11.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro {

namespace {

const QEvent::Type k_drain_event = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type k_flush_event = static_cast<QEvent::Type>(QEvent::User + 2);

}  // namespace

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
    for (auto& [w, widget] : widgets_) delete widget.data();
    for (auto& w : graveyard_) delete w.data();
}

FormWindow* QtShell::window(Window w) const {
    auto it = widgets_.find(w);
    return it == widgets_.end() ? nullptr : it->second.data();
}

bool QtShell::create(Window window, int id) {
    ++hold_;
    FormWindow* widget = nullptr;
    try {
        widget = new FormWindow(ui::form_of(window));
    } catch (...) {
        --hold_;
        return false;
    }
    --hold_;
    connect(widget, &FormWindow::clicked, this,
            [this, window, id](const std::string& control) { clicked(window, id, control); });
    connect(widget, &FormWindow::close_requested, this, [this, window, id] { request_close(window, id); });
    widgets_[window] = widget;
    return true;
}

void QtShell::run_created(Window window) {
    // The created operation sees every control with its form text, and what it
    // writes is on screen the first time the window shows.
    run_operation(this->window(window)->form().created);
}

void QtShell::show(Window window, bool modal) {
    FormWindow* widget = this->window(window);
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

void QtShell::bring_forward(Window window) {
    FormWindow* w = this->window(window);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

void QtShell::activate(Window window) {
    FormWindow* w = this->window(window);
    if (!w) return;
    w->raise();
    w->activateWindow();
}

void QtShell::set_blocked(Window window, bool blocked) {
    if (FormWindow* w = this->window(window)) w->set_blocked(blocked);
}

void QtShell::run_modal_wait(int wait) {
    QEventLoop loop;
    waits_.emplace_back(wait, &loop);
    loop.exec();
    waits_.pop_back();
}

void QtShell::end_modal_wait(int wait) {
    // The wait ends after the current event.
    for (auto& [id, loop] : waits_) {
        if (id == wait) loop->quit();
    }
}

void QtShell::post_drain() {
    if (drain_posted_) return;
    drain_posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(k_drain_event));
}

void QtShell::quit(int status) {
    ++hold_;  // nothing of the program runs any more
    QCoreApplication::exit(status);
}

std::optional<Window> QtShell::window_of(const QWidget* widget) const {
    const auto* form = widget ? qobject_cast<const FormWindow*>(widget->window()) : nullptr;
    if (!form) return std::nullopt;
    for (const auto& [w, candidate] : widgets_) {
        if (candidate == form) return w;
    }
    return std::nullopt;
}

void QtShell::bring_modal_forward() {
    if (std::optional<Window> modal = lifecycle_.modal_window()) bring_forward(*modal);
}

void QtShell::bury(Window window) {
    auto node = widgets_.extract(window);
    if (node.empty() || !node.mapped()) return;
    FormWindow* widget = node.mapped();
    widget->retire();
    graveyard_.emplace_back(widget);
    if (running_clicks() == 0) QCoreApplication::postEvent(this, new QEvent(k_flush_event));
}

void QtShell::flush_graveyard() {
    // A window is deleted only when no click of it is still on the stack.
    if (running_clicks() != 0) return;
    std::vector<QPointer<FormWindow>> dead;
    dead.swap(graveyard_);
    for (auto& w : dead) delete w.data();
}

void QtShell::clicked(Window window, int id, std::string_view control) {
    if (run_click(window, id, control) && running_clicks() == 0 && !graveyard_.empty()) {
        QCoreApplication::postEvent(this, new QEvent(k_flush_event));
    }
}

bool QtShell::has_control(Window window, std::string_view control) const {
    const FormWindow* w = this->window(window);
    return w && w->has_control(control);
}

std::string QtShell::control_text(Window window, std::string_view control) {
    const FormWindow& w = *this->window(window);
    // The log is copied once, straight from the bytes kept beside it.
    if (const std::string* held = w.held_text(control)) return copy_text(*held);
    return copy_text(w.read_text(control));
}

void QtShell::set_control_text(Window window, std::string_view control, std::string_view text) {
    this->window(window)->write_text(control, text);
}

void QtShell::set_control_disabled(Window window, std::string_view control, bool disabled) {
    this->window(window)->set_disabled(control, disabled);
}

void QtShell::apply_visual_style(int style) { styles_.apply(style); }

void QtShell::memory_exhausted() { tallaro::memory_exhausted(); }

void QtShell::end_program(int status) {
    ++hold_;
    // A tool's press that ended the program has its answer already queued.
    flush_atspi_bus();
    std::fflush(nullptr);
    std::_Exit(status);
}

void QtShell::fatal_error(std::string_view message) noexcept {
    ++hold_;  // from now on no click runs anything
    lifecycle_.keep_requests();
    show_fatal_error(message);
}

int QtShell::run() {
    if (!load_start_window()) return 0;
    return QApplication::exec();
}

bool QtShell::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        // A window that the modal window blocks hands its activation on,
        // unless the cashier has minimised the modal window: then it stays
        // so until a click on the blocked window asks for it.
        const std::optional<Window> w = window_of(qobject_cast<QWidget*>(watched));
        const WindowLifecycle::Instance* inst = w ? lifecycle_.find(*w) : nullptr;
        if (inst && !inst->enabled && window(*w) == watched) {
            ++hand_backs_pending_;
            QTimer::singleShot(k_hand_back_delay, this, [this] {
                --hand_backs_pending_;
                ++hand_backs_run_;
                const std::optional<Window> modal = lifecycle_.modal_window();
                const FormWindow* widget = modal ? window(*modal) : nullptr;
                if (widget && !widget->isMinimized()) bring_modal_forward();
            });
        }
        return false;
    }
    // Queued requests go before any input that waits, a close request included.
    if ((InputGate::is_input(type) || type == QEvent::Close) && lifecycle_.pending()) lifecycle_.drain();
    return gate_.stops(watched, event);
}

void QtShell::customEvent(QEvent* event) {
    if (event->type() == k_drain_event) {
        drain_posted_ = false;
        lifecycle_.drain();
    } else if (event->type() == k_flush_event) {
        flush_graveyard();
    }
}

}  // namespace tallaro
