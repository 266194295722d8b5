#include "app/qt_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/accessible_controls.h"
#include "app/fatal_error.h"
#include "app/gbk.h"
#include "app/memory_exhaustion.h"
#include "app/translations.h"
#include "app/x11.h"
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

FormWindow& QtShell::loaded_widget(Window window, std::string_view message) {
    FormWindow* w = lifecycle_.loaded(window) ? this->window(window) : nullptr;
    if (!w) fatal_error(gbk_from_utf8(message));
    return *w;
}

FormWindow& QtShell::widget_with(Window window, std::string_view control) {
    FormWindow& w = loaded_widget(window, k_window_not_loaded);
    if (!w.has_control(control)) fatal_error(gbk_from_utf8(k_control_not_loaded));
    return w;
}

bool QtShell::load_window(Window window, bool modal, std::optional<Window> owner) {
    return lifecycle_.load(window, modal, owner);
}

void QtShell::destroy_window(Window window) {
    loaded_widget(window, k_control_not_loaded);
    lifecycle_.destroy(window);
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
    connect(widget, &FormWindow::close_requested, this, [this, window, id] { close_requested(window, id); });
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
    if (dispatching_ == 0) QCoreApplication::postEvent(this, new QEvent(k_flush_event));
}

void QtShell::flush_graveyard() {
    // A window is deleted only when no click of it is still on the stack.
    if (dispatching_ != 0) return;
    std::vector<QPointer<FormWindow>> dead;
    dead.swap(graveyard_);
    for (auto& w : dead) delete w.data();
}

void QtShell::clicked(Window window, int id, std::string_view control) {
    if (hold_ > 0) return;
    if (!lifecycle_.takes_input(window, id)) return;
    void (*operation)() = ui::click_binding(this->window(window)->form(), control);
    if (!operation) return;
    ++dispatching_;
    run_operation(operation);
    --dispatching_;
    if (dispatching_ == 0 && !graveyard_.empty()) QCoreApplication::postEvent(this, new QEvent(k_flush_event));
}

void QtShell::close_requested(Window window, int id) {
    // While the error box is up (or the program is ending) a close request
    // runs nothing: losing the last window would end the box's wait.
    if (hold_ > 0) return;
    // A window that a modal window has disabled ignores close requests: losing
    // it would leave the checkout window's operations without their window.
    lifecycle_.close(window, id);
}

std::string QtShell::read_text(Window window, std::string_view control) {
    const FormWindow& w = widget_with(window, control);
    // The log is copied once, straight from the bytes kept beside it.
    if (const std::string* held = w.held_text(control)) return copy_text(*held);
    return copy_text(w.read_text(control));
}

void QtShell::write_text(Window window, std::string_view control, std::string_view text) {
    widget_with(window, control).write_text(control, text);
}

void QtShell::set_disabled(Window window, std::string_view control, bool disabled) {
    FormWindow& w = loaded_widget(window, k_control_not_loaded);
    if (!w.has_control(control)) fatal_error(gbk_from_utf8(k_control_not_loaded));
    w.set_disabled(control, disabled);
}

int QtShell::set_visual_style(int style) { return styles_.set(style); }

void QtShell::end_program(int status) {
    ++hold_;
    std::fflush(nullptr);
    std::_Exit(status);
}

void QtShell::fatal_error(std::string_view message) noexcept {
    ++hold_;  // from now on no click runs anything
    lifecycle_.keep_requests();
    show_fatal_error(message);
}

// Runs a bound operation. Running out of memory is the fatal error wherever
// it happens: a std::bad_alloc that no step turned into it is turned here.
void QtShell::run_operation(void (*operation)()) {
    bool exhausted = false;
    try {
        operation();
    } catch (const std::bad_alloc&) {
        exhausted = true;  // what the operation held is released by now
    }
    if (exhausted) memory_exhausted();
}

int QtShell::run() {
    if (!load_window(Window::main, false, std::nullopt)) fatal_error(gbk_from_utf8(k_start_window_failed));
    lifecycle_.loop_started();
    if (lifecycle_.empty()) return 0;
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
            QTimer::singleShot(250, this, [this] {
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
