#pragma once
// What assistive tools hear of a form's controls, the same on every host: a
// control's accessible name, and which writes of a live text (a control the
// form marks `announce`) a screen reader must announce. A host reaches its
// platform's tools; what they are told is decided here.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace tallaro {

// The name a screen reader gives a control that shows `caption` (UTF-16):
// the form's accessible name, or else the caption without the "：" that
// ends a caption placed before a box.
std::u16string accessible_name(const ui::Control& row, std::u16string_view caption);

// The announcements of one window's live texts. A text is announced when
// the cashier caused it: written while the window is shown, or written
// before the window was first shown by what its loading ran (the amount due
// of a checkout that opens). The form's own texts, written while the window
// is built, are never announced, and no text is announced twice in a row.
class Announcements {
public:
    explicit Announcements(const ui::Form& form);

    // A control's text is now `text` (compared byte for byte). True when
    // the host must announce it now.
    bool written(std::string_view control, std::string_view text);
    // The window's controls are all built and filled with the form's texts.
    void built();
    // The window is shown: the live controls to announce now, in form order.
    std::vector<std::string_view> shown();

private:
    struct Live {
        std::string text;       // what it shows
        std::string announced;  // what was last announced, or the form's own text
    };
    const ui::Form& form_;
    std::map<std::string_view, Live, std::less<>> live_;
    bool built_ = false;
    bool shown_ = false;
};

}  // namespace tallaro
