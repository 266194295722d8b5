#include "app/qt/input_gate.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include "app/qt/frame_window.h"
#include "ui/form.h"

namespace tallaro {

bool InputGate::is_input(int type) {
    switch (static_cast<QEvent::Type>(type)) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

namespace {

bool is_press(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin ||
           type == QEvent::TabletPress;
}

// A key that the edit box reads as a command (copy, paste, select all, undo,
// caret moves …) rather than as a character to insert.
bool is_standard_key(const QKeyEvent* key) {
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k) {
        if (key->matches(static_cast<QKeySequence::StandardKey>(k))) return true;
    }
    return false;
}

// A refused drag is ignored as well as stopped, so that the drag source
// sees no target here.
bool refuse(QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
    return true;
}

// Tells an input method that the control takes nothing from it.
bool answer_no_input_method(QWidget* widget, QEvent* event) {
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    static_cast<QObject*>(widget)->event(event);
    if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, false);
    return true;
}

}  // namespace

QString InputGate::admitted(const ui::Control& row, bool window_takes_input, InputRoad road, const QString& text) {
    const std::optional<std::u16string> kept =
        admitted_text(row, window_takes_input, road,
                      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
    if (!kept) return QString();
    return kept->empty() ? QString(QLatin1String("")) : QString::fromStdU16String(*kept);
}

FormWindow* InputGate::form_window_of(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o)) return qobject_cast<FormWindow*>(widget->window());
    }
    if (auto* window = qobject_cast<QWindow*>(object)) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) return qobject_cast<FormWindow*>(top);
        }
    }
    return nullptr;
}

const ui::Control* InputGate::row_of(const QWidget* widget, const FormWindow** window) {
    const auto* form = widget ? qobject_cast<const FormWindow*>(widget->window()) : nullptr;
    if (window) *window = form;
    if (!form) return nullptr;
    for (const QWidget* w = widget; w && w != form; w = w->parentWidget()) {
        const QByteArray name = w->objectName().toUtf8();
        const std::string_view n(name.constData(), static_cast<std::size_t>(name.size()));
        // By name alone: while the window is being built a control may be
        // asked about before the window has filed it.
        if (const ui::Control* row = ui::find_control(form->form(), n)) return row;
    }
    return nullptr;
}

bool InputGate::takes_edit(const QWidget* control) {
    const FormWindow* form = nullptr;
    const ui::Control* row = row_of(control, &form);
    return row && form && !form->blocked() && !form->retired() && control->isEnabled() &&
           row->kind == ui::Kind::edit_box && row->input != ui::Input::read_only;
}

bool InputGate::takes_action(const QWidget* control) {
    const FormWindow* form = nullptr;
    return row_of(control, &form) && form && !form->blocked() && !form->retired() && control->isEnabled();
}

bool InputGate::stops(QObject* receiver, QEvent* event) const {
    const QEvent::Type type = event->type();
    const bool input = is_input(type);
    if (!input && type != QEvent::InputMethodQuery) return false;
    FormWindow* form = form_window_of(receiver);
    if (!form) return false;

    // A window that is gone, or that the modal window blocks, takes nothing.
    // Stopped at the top-level window already, a press gives no control the
    // focus: the one that had it keeps it for when the window is enabled.
    if (form->retired() || form->blocked()) {
        if (type == QEvent::InputMethodQuery) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            return widget ? answer_no_input_method(widget, event) : false;
        }
        if (is_press(type) && form->blocked() && blocked_press_) {
            QMetaObject::invokeMethod(form, blocked_press_, Qt::QueuedConnection);
        }
        return refuse(event);
    }

    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    const ui::Control* row = row_of(widget);
    return row && row->kind == ui::Kind::edit_box && stops_for_control(widget, *row, event);
}

bool InputGate::stops_for_control(QWidget* widget, const ui::Control& row, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (row.input == ui::Input::read_only) {
        switch (type) {
        case QEvent::InputMethodQuery:
            return answer_no_input_method(widget, event);
        case QEvent::InputMethod:
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return refuse(event);
        default:
            return false;  // the box's own read-only mode refuses typing
        }
    }
    if (row.input != ui::Input::number) return false;

    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || is_standard_key(key)) return false;
        const QString kept = admitted(row, true, InputRoad::typed, text);
        if (kept == text) return false;
        if (!kept.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->insert(kept);
        }
        return true;
    }
    if (type == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString kept = admitted(row, true, InputRoad::composed, im->commitString());
        const bool preedit_allowed =
            admitted(row, true, InputRoad::composed, im->preeditString()) == im->preeditString();
        if (kept == im->commitString() && preedit_allowed) return false;
        if (preedit_allowed) {
            im->setCommitString(kept, im->replacementStart(), im->replacementLength());
            return false;
        }
        // A pre-edit that could never be committed is not shown either.
        QInputMethodEvent allowed(QString(), {});
        allowed.setCommitString(kept, im->replacementStart(), im->replacementLength());
        QCoreApplication::sendEvent(widget, &allowed);
        return true;
    }
    return false;  // pastes and drops go in as they are
}

}  // namespace tallaro
