#pragma once
// What may go into a control, whatever road the text comes by: the one rule
// every host's input gate asks. It looks only at the control's form row and
// whether its window takes input now; a host's gate finds out which road an
// insertion came by and puts in what the rule lets through.
// - A window that a modal window blocks, or that is on its way out, takes
//   nothing.
// - Only edit boxes take text, and a read-only box none, except the host's
//   own writes (which do not come through here).
// - A number box takes typed and composed text through its keystroke
//   filter: "0" to "9", "-", "." and control characters (keys such as
//   Backspace). A paste or a drop goes in as it is: the cashier chose it.
// - A one-line box never holds a line break: of a paste or a drop that
//   brings one, the part before its first line break goes in.
// - Text that another program or an accessibility tool sets or inserts is
//   typed for the cashier: through the number boxes' filter, and without
//   control characters, which only keys bring.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/form.h"

namespace tallaro {

enum class InputRoad {
    typed,            // a key's characters
    composed,         // an input method's commit (or its pre-edit, to show)
    pasted,           // from the clipboard
    dropped,          // a drag and drop
    set_from_outside  // another program or an accessibility tool sets or inserts text
};

// What of `text` goes in; nothing at all (std::nullopt) when the control
// takes no text by that road now. An empty result takes the insertion but
// inserts nothing.
std::optional<std::u16string> admitted_text(const ui::Control& row, bool window_takes_input, InputRoad road,
                                            std::u16string_view text);

// Whether an accessibility tool's action on a control (a press) is taken:
// only while the control's window takes input and the control is enabled.
// Otherwise the tool is told no at once, and offered no action: an action
// taken and then dropped would be a failure reported as success.
bool tool_action_taken(bool window_takes_input, bool control_enabled);

// How many UTF-16 units a box holds at the most: none of them has a limit
// (std::nullopt), so that a long paste goes in whole. A host sets its
// toolkit's limit from it as it makes the box.
std::optional<std::size_t> length_limit(const ui::Control& row);

// The number boxes' keystroke filter, one UTF-16 unit at a time.
bool typed_character_allowed(char16_t c);
std::u16string typed_filter(std::u16string_view text);

}  // namespace tallaro
