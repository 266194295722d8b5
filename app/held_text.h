#pragma once
// The text a host keeps beside a control the user cannot type into (labels,
// group boxes, buttons, read-only boxes), as GBK bytes: reading it back costs
// a copy and no conversion. A write that only extends the text held (the
// sales log gains a line an entry) hands the host just the new tail, so that
// a host adds that to its control instead of replacing the whole text, and an
// entry costs the same in a long log as in a short one.

#include <optional>
#include <string>
#include <string_view>

#include "ui/form.h"

namespace tallaro {

// Whether a host keeps the control's text beside it: every control but an
// edit box that the user types into.
bool holds_text(const ui::Control& row);

class HeldText {
public:
    const std::string& gbk() const { return gbk_; }

    // The text becomes `next`. Returns the part of `next` to add at the end
    // of what the control shows, when `next` extends the text held and that
    // text ends cleanly: after a whole character, and not between the two
    // halves of a line break "\r\n". Otherwise nothing: the control is to be
    // written whole. A first write is always whole.
    std::optional<std::string_view> write(std::string_view next);

private:
    std::string gbk_;
    bool clean_end_ = false;  // false until the first write: that one is whole
};

}  // namespace tallaro
