#pragma once
// The input gate: it stands in front of every control of the program's
// windows and finds out by which road input comes: keys with any modifiers,
// an input method's commits and pre-edit, pastes and drops, context menus,
// touch and tablets, and the edits and actions of accessibility tools (those
// ask `takes_edit`, `admitted` and `takes_action`). What text may go in is
// the shared rule's (app/input_rules.h); in short:
// - a read-only box keeps its text whatever arrives; scrolling, selecting and
//   copying still work;
// - a number box takes typed characters through its keystroke filter (0-9,
//   "-", "." and control characters); a paste or a drop goes in as it is,
//   and a key that is a shortcut (copy, paste, select all, undo) still works;
// - a one-line box takes of a paste or a drop the part before its first
//   line break, by every road a paste comes: the shortcut, the middle
//   button's selection, the context menu and a drop;
// - a window that a modal window blocks, or that is gone, takes nothing, not
//   even the focus: a press on it only asks for the modal window.
//
// The shell's application-wide event filter asks `stops` for every event.

#include <QString>
#include <functional>

#include "app/input_rules.h"

class QEvent;
class QObject;
class QWidget;

namespace tallaro {

class FrameWindow;
namespace ui {
struct Control;
}

class InputGate {
public:
    // `blocked_press` runs (queued) after a press on a blocked window.
    explicit InputGate(std::function<void()> blocked_press) : blocked_press_(std::move(blocked_press)) {}

    // Whether the event stops here. An input method's event to a number box
    // may be rewritten to its allowed part instead.
    bool stops(QObject* receiver, QEvent* event) const;

    // Input of any kind: what a blocked or departed window never takes.
    static bool is_input(int event_type);

    // What the shared rule (app/input_rules.h) lets through of `text` into
    // a control of that row by that road, or a null QString for nothing.
    // The window takes input: a blocked or departed one is stopped before.
    static QString admitted(const ui::Control& row, InputRoad road, const QString& text);

    // Whether a tool may change a control's text, or act on it.
    static bool takes_edit(const QWidget* control);
    static bool takes_action(const QWidget* control);

    // The window that an object (a widget, a part of one, or a top-level
    // QWindow) belongs to, if one of ours.
    static FrameWindow* frame_window_of(QObject* object);
    // The form row of a widget that is a control or lies inside one.
    static const ui::Control* row_of(const QWidget* widget, const FrameWindow** window = nullptr);

private:
    bool stops_for_control(QWidget* widget, const ui::Control& row, QEvent* event) const;

    std::function<void()> blocked_press_;
};

}  // namespace tallaro
