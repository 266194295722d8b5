#include "app/qt/accessible_controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "app/accessibility.h"
#include "app/qt/announcer.h"
#include "app/qt/atspi_bridge.h"
#include "app/qt/frame_window.h"
#include "app/qt/input_gate.h"
#include "app/qt/sales_log.h"
#include "ui/form.h"

namespace tallaro {

namespace {

// A control of a window that the modal window blocks says it is disabled.
QAccessible::State with_window_state(QAccessible::State s, const QWidget* w) {
    const FrameWindow* form = qobject_cast<const FrameWindow*>(w->window());
    if (form && (form->blocked() || form->retired())) s.disabled = true;
    return s;
}

// The accessible tree follows what the cashier sees: a control of the
// client area drawn over a group's frame is that group's child
// (enclosing_group() in app/accessibility.h).
QWidget* enclosing_group_widget(const QWidget* w) {
    const auto* form = qobject_cast<const FrameWindow*>(w->window());
    if (!form || w->parentWidget() != form->client_area()) return nullptr;
    const ui::Control* row = ui::find_control(form->form(), w->objectName().toStdString());
    const ui::Control* group = row ? enclosing_group(form->form(), *row) : nullptr;
    return group ? form->control(group->name) : nullptr;
}

// The widgets whose objects are `w`'s children: its own child widgets but
// those another group takes in, and for a group those it takes in, in the
// order the eye reads them (top to bottom, left to right).
QList<QWidget*> accessible_children(const QWidget* w) {
    QList<QWidget*> found;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && !enclosing_group_widget(child) && !qobject_cast<Announcer*>(child))
            found.append(child);
    }
    const auto* form = qobject_cast<const FrameWindow*>(w->window());
    if (!form || qobject_cast<const QGroupBox*>(w) == nullptr) return found;
    for (QObject* o : form->client_area()->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && enclosing_group_widget(child) == w) found.append(child);
    }
    const auto place = [w](const QWidget* c) { return c->mapTo(w->window(), QPoint(0, 0)); };
    std::stable_sort(found.begin(), found.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

// An object of a form window's client area, in the tree above.
class AccessibleFormWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessibleInterface* parent() const override {
        if (QWidget* group = enclosing_group_widget(widget())) return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return static_cast<int>(accessible_children(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> all = accessible_children(widget());
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(accessible_children(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }
};

// The client area: the window's controls, less those a group takes in, and
// less the announcer (it reads as the application's).
class AccessibleClientArea final : public AccessibleFormWidget {
public:
    explicit AccessibleClientArea(QWidget* w) : AccessibleFormWidget(w, QAccessible::Client) {}
};

// Where a window's announcements leave (app/qt/announcer.h): a notification
// named by what it says. It reads as the application's, as a desktop
// notification does, not as the window's: Orca says a notification's
// dialog and all the dialog's texts before it, so the checkout's amounts
// would be heard twice.
class AccessibleAnnouncer final : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(Announcer* a) : QAccessibleWidget(a, QAccessible::Notification) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<Announcer*>(widget())->said();
        return {};
    }
};

// A window of the program: a frame, or a dialog with the modal state while
// it is loaded modally. Its name is its title. A modal window is the
// controller of the windows it blocks, and they are controlled by it.
class AccessibleWindow final : public QAccessibleWidget {
public:
    explicit AccessibleWindow(FrameWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}

    QAccessible::Role role() const override { return form()->modal() ? QAccessible::Dialog : QAccessible::Window; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = form()->modal() && !form()->retired();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return form()->windowTitle();
        return QAccessibleWidget::text(t);
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        if (form()->retired()) return found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* other = qobject_cast<FrameWindow*>(top);
            if (!other || other == form() || other->retired()) continue;
            if ((match & QAccessible::Controlled) && form()->modal() && other->blocked()) {
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Controlled});
            }
            if ((match & QAccessible::Controller) && other->modal() && form()->blocked()) {
                found.append({QAccessible::queryAccessibleInterface(other), QAccessible::Controller});
            }
        }
        return found;
    }

private:
    FrameWindow* form() const { return static_cast<FrameWindow*>(widget()); }
};

// A button: pressed by a tool only where a click would reach it.
class AccessibleButton final : public AccessibleFormWidget {
public:
    explicit AccessibleButton(QAbstractButton* b) : AccessibleFormWidget(b, QAccessible::Button) {}

    QAccessible::State state() const override { return with_window_state(QAccessibleWidget::state(), widget()); }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty()) return static_cast<QAbstractButton*>(widget())->text();
        return own;
    }
    QStringList actionNames() const override {
        if (!InputGate::takes_action(widget())) return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (!InputGate::takes_action(widget())) return;
        if (action == pressAction()) {
            // The tool has its answer at once; the click runs afterwards from
            // the event loop and goes the way of a mouse click, to the shell's
            // rule for which clicks run (a modal wait or the end of the
            // program never runs inside the tool's call).
            QPointer<QAbstractButton> button = static_cast<QAbstractButton*>(widget());
            QMetaObject::invokeMethod(
                button,
                [button] {
                    if (button) button->click();
                },
                Qt::QueuedConnection);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// A label or a group box: read only, and disabled with its window.
class AccessibleStatic final : public AccessibleFormWidget {
public:
    AccessibleStatic(QWidget* w, QAccessible::Role role) : AccessibleFormWidget(w, role) {}

    QAccessible::State state() const override { return with_window_state(QAccessibleWidget::state(), widget()); }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        if (auto* l = qobject_cast<QLabel*>(widget())) return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(widget())) return g->title();
        return own;
    }
};

// An edit box, single-line or multi-line: its text, caret and selection for
// reading; edits only where the gate lets typing in, filtered as typing is.
class AccessibleEdit final
    : public AccessibleFormWidget,
      public QAccessibleTextInterface,
      public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(QWidget* w) : AccessibleFormWidget(w, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return AccessibleFormWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = with_window_state(QAccessibleWidget::state(), widget());
        const ui::Control* row = InputGate::row_of(widget());
        s.readOnly = !row || row->input == ui::Input::read_only;
        s.editable = !s.readOnly;
        s.multiLine = log() != nullptr;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return all();
        return AccessibleFormWidget::text(t);
    }
    QStringList actionNames() const override {
        return InputGate::takes_action(widget()) ? QAccessibleWidget::actionNames() : QStringList{};
    }
    void doAction(const QString& action) override {
        if (InputGate::takes_action(widget())) QAccessibleWidget::doAction(action);
    }

    // Reading. The sales log is read as the text the program wrote: its
    // offsets skip the break marks of its wrap.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0) return;
        if (auto* e = line()) {
            if (e->hasSelectedText()) {
                *start = e->selectionStart();
                *end = e->selectionEnd();
            }
        } else if (auto* p = log()) {
            const QTextCursor c = p->textCursor();
            *start = p->text_offset(c.selectionStart());
            *end = p->text_offset(c.selectionEnd());
        }
    }
    int selectionCount() const override {
        int start = 0, end = 0;
        selection(0, &start, &end);
        return start != end ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        if (auto* e = line()) {
            e->deselect();
        } else if (auto* p = log()) {
            QTextCursor c = p->textCursor();
            c.clearSelection();
            p->setTextCursor(c);
        }
    }
    void setSelection(int, int start, int end) override {
        if (auto* e = line()) {
            e->setSelection(start, end - start);
        } else if (auto* p = log()) {
            p->setTextCursor(cursor(start, end));
        }
    }
    int cursorPosition() const override {
        if (auto* e = line()) return e->cursorPosition();
        return log()->text_offset(log()->textCursor().position());
    }
    void setCursorPosition(int position) override {
        if (auto* e = line()) {
            e->setCursorPosition(position);
        } else if (auto* p = log()) {
            p->setTextCursor(cursor(position, position));
        }
    }
    QString text(int start, int end) const override { return all().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(all().size()); }
    QRect characterRect(int offset) const override {
        if (auto* p = log()) {
            const QRect r = p->cursorRect(cursor(offset, offset));
            return QRect(p->viewport()->mapToGlobal(r.topLeft()),
                         QSize(p->fontMetrics().averageCharWidth(), r.height()));
        }
        auto* e = line();
        const QFontMetrics fm = e->fontMetrics();
        const QRect area = e->contentsRect();
        const int x = area.left() + fm.horizontalAdvance(e->text().left(offset));
        const QString ch = e->text().mid(offset, 1);
        return QRect(e->mapToGlobal(QPoint(x, area.top())), QSize(fm.horizontalAdvance(ch), area.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (auto* p = log()) {
            return p->text_offset(p->cursorForPosition(p->viewport()->mapFromGlobal(point)).position());
        }
        auto* e = line();
        return e->cursorPositionAt(e->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        if (auto* p = log()) {
            const QTextCursor keep = p->textCursor();
            p->setTextCursor(cursor(end, end));
            p->ensureCursorVisible();
            p->setTextCursor(cursor(start, start));
            p->ensureCursorVisible();
            p->setTextCursor(keep);
        }
    }
    // One run over the whole text: the boxes have one font and colour. A
    // screen reader joins the runs it is given into the text it reads.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Changing: as typed, so through the keystroke filter, on one line.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        auto* e = line();
        if (!e || !InputGate::takes_edit(e)) return;
        const ui::Control* row = InputGate::row_of(e);
        if (!row) return;
        const QString typed = InputGate::admitted(*row, InputRoad::set_from_outside, text);
        if (typed.isNull()) return;
        e->setSelection(start, end - start);
        e->insert(typed);
    }

private:
    QLineEdit* line() const { return qobject_cast<QLineEdit*>(widget()); }
    SalesLog* log() const { return qobject_cast<SalesLog*>(widget()); }
    QString all() const {
        if (auto* e = line()) return e->text();
        if (auto* p = log()) return p->shown_text();
        return {};
    }
    // The log's text from offset `start` to `end`, as a cursor in its document.
    QTextCursor cursor(int start, int end) const {
        SalesLog* p = log();
        const int length = static_cast<int>(p->text_length());
        QTextCursor c(p->document());
        c.setPosition(p->document_position(std::clamp(start, 0, length)));
        c.setPosition(p->document_position(std::clamp(end, 0, length)), QTextCursor::KeepAnchor);
        return c;
    }
};

// The program's own buttons and edit boxes, known by their window: a form
// window's widgets are built inside it, so this holds from their first
// moment, before they have a name (Qt asks as soon as a constructor changes
// a state, and keeps the first answer).
QAccessibleInterface* make_interface(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (auto* form = qobject_cast<FrameWindow*>(object)) return new AccessibleWindow(form);
    if (!w || w->isWindow() || !qobject_cast<FrameWindow*>(w->window())) return nullptr;
    if (auto* a = qobject_cast<Announcer*>(w)) return new AccessibleAnnouncer(a);
    if (qobject_cast<FormControls*>(w)) return new AccessibleClientArea(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return new AccessibleButton(b);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<SalesLog*>(w)) return new AccessibleEdit(w);
    if (qobject_cast<QLabel*>(w)) return new AccessibleStatic(w, QAccessible::StaticText);
    if (qobject_cast<QGroupBox*>(w)) return new AccessibleStatic(w, QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void install_accessible_controls() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(make_interface);
    install_atspi_bridge();
}

}  // namespace tallaro
