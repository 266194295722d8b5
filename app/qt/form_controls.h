#pragma once
// The controls of one form, built inside a window's client area: a child
// widget per row (labels, group boxes, edit boxes, buttons) made, placed,
// stacked and cycled through with Tab as the shared walk over the form says
// (app/form_walk.h), with the row's font, colours and state; the painting of
// the labels and group boxes, and the reading and writing of control texts. Every widget's
// objectName is its control name. The texts of controls the user cannot
// type into are held as GBK bytes beside them (app/held_text.h).

#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "app/accessibility.h"
#include "app/held_text.h"
#include "ui/form.h"

namespace tallaro {

class FormControls final : public QWidget {
    Q_OBJECT
public:
    // Builds the controls of `form` in a client area placed at `place` in
    // the window `top`, each with its form text.
    FormControls(const ui::Form& form, const QRect& place, QWidget* top);

    // The GBK text of a control; the user's typing included.
    std::string read_text(std::string_view control) const;
    // The text kept beside a control the user cannot type into, or nullptr.
    const std::string* held_text(std::string_view control) const;
    void write_text(std::string_view control, std::string_view gbk);
    // An edit box's caret at its start, the box shown from its first line.
    void show_from_start(std::string_view control);
    // A control disabled under the focus leaves the window without a focus
    // widget: where the focus goes on is the shell's to say, once the
    // operation is over.
    void set_disabled(std::string_view control, bool disabled);
    bool has_control(std::string_view control) const;
    bool enabled(std::string_view control) const;
    // The control holding the window's focus widget (itself, or a part of
    // it), "" for none.
    std::string focused() const;

    // The widget of a control, or nullptr.
    QWidget* control(std::string_view name) const;

    // Tells screen readers that every control changed its enabled state.
    void announce_enabled_changed() const;
    // Says a live text (GBK) to screen readers, with whatever else the
    // same operation says.
    void say(std::string_view gbk);

signals:
    // A click on an enabled button.
    void clicked(const std::string& control);

private:
    QWidget* make_control(const ui::Control& c, QWidget* parent);
    // Shows the text written (`held`: its held text, or the end).
    void write_shown(QWidget* w, std::map<std::string, HeldText, std::less<>>::iterator held, std::string_view name,
                     std::string_view gbk);

    const ui::Form& form_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, HeldText, std::less<>> held_;  // controls the user cannot type into
    class Announcer* announcer_ = nullptr;
};

}  // namespace tallaro
