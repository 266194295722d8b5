#include "app/qt/input_gate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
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

// A paste or a drop into a one-line box of a window that takes input: what
// the rule keeps of it goes in. Where it keeps the text whole the box's own
// paste or drop takes it, with everything it does (false); otherwise the
// text kept is inserted here, at the caret, instead (true).
bool insert_kept(QLineEdit* edit, const ui::Control& row, InputRoad road, const QString& text, int at = -1) {
    const QString kept = InputGate::admitted(row, road, text);
    if (kept == text) return false;
    if (at >= 0) edit->setCursorPosition(at);
    edit->insert(kept);
    return true;
}

// The clipboard's paste, through the rule: for the shortcut, the middle
// button's selection and the context menu's 粘贴 alike.
bool paste(QLineEdit* edit, const ui::Control& row, QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && insert_kept(edit, row, InputRoad::pasted, clipboard->text(mode));
}

// The box's own context menu, its paste action through the rule.
void show_context_menu(QLineEdit* edit, const ui::Control& row, const QContextMenuEvent* event) {
    QMenu* menu = edit->createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The paste action is the one that the box's paste() is connected to
    // (by name in Qt 6.4, maybe by member later).
    for (QAction* action : menu->actions()) {
        if (!QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste())) &&
            !QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste))
            continue;
        QObject::connect(action, &QAction::triggered, edit, [edit, &row] {
            if (!paste(edit, row, QClipboard::Clipboard)) edit->paste();
        });
    }
    menu->popup(event->globalPos());
}

// Of the roads a paste or a drop takes into a one-line box, whether the
// event stops here.
bool pastes_through_the_rule(QLineEdit* edit, const ui::Control& row, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
               paste(edit, row, QClipboard::Clipboard);
    case QEvent::MouseButtonRelease: {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !clipboard ||
            !clipboard->supportsSelection())
            return false;
        edit->deselect();  // as the box's own middle-button paste does
        return paste(edit, row, QClipboard::Selection);
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (!data || !data->hasText()) return false;
        // At the place dropped on, as the box's own drop puts it.
        if (!insert_kept(edit, row, InputRoad::dropped, data->text(),
                         edit->cursorPositionAt(drop->position().toPoint())))
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::ContextMenu:
        show_context_menu(edit, row, static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        return false;
    }
}

}  // namespace

QString InputGate::admitted(const ui::Control& row, InputRoad road, const QString& text) {
    const std::optional<std::u16string> kept =
        admitted_text(row, true, road,
                      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
    if (!kept) return QString();
    return kept->empty() ? QString(QLatin1String("")) : QString::fromStdU16String(*kept);
}

FrameWindow* InputGate::frame_window_of(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o)) return qobject_cast<FrameWindow*>(widget->window());
    }
    if (auto* window = qobject_cast<QWindow*>(object)) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) return qobject_cast<FrameWindow*>(top);
        }
    }
    return nullptr;
}

const ui::Control* InputGate::row_of(const QWidget* widget, const FrameWindow** window) {
    const auto* form = widget ? qobject_cast<const FrameWindow*>(widget->window()) : nullptr;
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
    const FrameWindow* form = nullptr;
    const ui::Control* row = row_of(control, &form);
    return row && form && !form->blocked() && !form->retired() && control->isEnabled() &&
           row->kind == ui::Kind::edit_box && row->input != ui::Input::read_only;
}

bool InputGate::takes_action(const QWidget* control) {
    const FrameWindow* form = nullptr;
    return row_of(control, &form) && form &&
           tool_action_taken(!form->blocked() && !form->retired(), control->isEnabled());
}

bool InputGate::stops(QObject* receiver, QEvent* event) const {
    const QEvent::Type type = event->type();
    const bool input = is_input(type);
    if (!input && type != QEvent::InputMethodQuery) return false;
    FrameWindow* form = frame_window_of(receiver);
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
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && pastes_through_the_rule(edit, row, event))
        return true;
    if (row.input != ui::Input::number) return false;

    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || is_standard_key(key)) return false;
        const QString kept = admitted(row, InputRoad::typed, text);
        if (kept == text) return false;
        if (!kept.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->insert(kept);
        }
        return true;
    }
    if (type == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString kept = admitted(row, InputRoad::composed, im->commitString());
        const bool preedit_allowed = admitted(row, InputRoad::composed, im->preeditString()) == im->preeditString();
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
    return false;  // what a paste or a drop keeps goes in as it is
}

}  // namespace tallaro
