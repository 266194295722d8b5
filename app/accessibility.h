#pragma once
// What assistive tools hear of a form's controls, the same on every host: a
// control's accessible name, and which writes of a live text (a control the
// form marks `announce`) a screen reader must announce. A host reaches its
// platform's tools; what they are told is decided here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace tallaro {

// The name a screen reader gives a control that shows `caption` (UTF-16):
// the form's accessible name, or else the caption without the "：" that
// ends a caption placed before a box.
std::u16string accessible_name(const ui::Control& row, std::u16string_view caption);

// The group box whose frame a control of the client area is drawn inside,
// or nullptr. The forms place some controls over a group's frame without
// making them its children; a screen reader reads them as inside the group,
// as the cashier sees them, so that the group's name is said once on the way
// in. A group's own children are inside it already: nullptr for them.
const ui::Control* enclosing_group(const ui::Form& form, const ui::Control& row);

// Low vision: the colours a control shows. The form's, or, while the
// system runs a high-contrast theme, the system's own, so that every text
// stands as the cashier chose to read it: the text and face of a dialog for
// labels, group boxes and buttons, the text and face of a window for edit
// boxes. Without a theme the edit boxes are black on white, also while
// read-only.
enum class SystemColour { none, window_text, window, button_text, button_face };
struct Colour {
    std::uint32_t rgb = 0;                     // 0xRRGGBB, where `system` is none
    SystemColour system = SystemColour::none;  // else the system's colour of that part
    bool operator==(const Colour&) const = default;
};
struct ControlColours {
    Colour text, background;
};
ControlColours control_colours(const ui::Control& row, bool high_contrast);

// What a screen reader announces of one window's live texts (the controls a
// form marks `announce`): the sales log's new line after each entry, the log
// as a whole when the bill starts, the checkout's amounts. Only what the
// cashier caused is announced: writes while the window is shown, and writes
// that its loading ran before the first show (the amount due of a checkout
// that opens), said once it shows. The form's own texts, written while the
// window is built, are never announced, nor a write that leaves a text as it
// was. Texts are GBK, as the register logic writes them.
struct Announcement {
    std::string_view control;  // whose text it is
    std::string text;          // what to say, GBK
};

class Announcements {
public:
    explicit Announcements(const ui::Form& form);

    // A live control showing `before` is about to show `after`. Returns what
    // to announce now, if anything: for a multi-line box whose text only
    // grows (the log gains a line), the new part without the line break
    // that leads it; otherwise the whole new text.
    std::optional<std::string> written(std::string_view control, std::string_view before, std::string_view after);
    // The window's controls are all built and filled with the form's texts.
    void built();
    // The window is shown: what to announce now, in form order. A window
    // that screen readers are told is a dialog has every text read as it
    // opens (Orca and NVDA read a dialog's texts with its name): nothing of
    // it is announced again.
    std::vector<Announcement> shown(bool presented_as_dialog);

private:
    struct Live {
        const ui::Control* row;
        std::string quiet;                   // the form's own text: never announced
        std::optional<std::string> pending;  // written by the loading, said at the show
    };
    std::vector<Live> live_;  // in form order
    bool built_ = false;
    bool shown_ = false;
};

}  // namespace tallaro
