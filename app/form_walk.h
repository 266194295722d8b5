#pragma once
// One walk over a form for every host: where its window stands on the
// screen, the order in which the controls are made, the place and size each
// gets at a scale, which control is drawn above where two overlap, the Tab
// cycle, which labels show one line and how tall a single-line box must be
// for one line of its font. A host places its window and makes, places,
// stacks and focuses its toolkit's controls as the walk says; it decides
// none of it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace tallaro {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a window of outer size `width` by `height` stands in the middle of
// `screen` (the whole screen, not the part a panel or taskbar leaves free):
// its corner is the screen's plus half the room left on each side, the
// halves truncating toward zero. A window larger than the screen gets a
// corner before the screen's.
Rect centred_on(const Rect& screen, int width, int height);

// The form's pixels at a scale: 96 dots per inch is 1; halves round away
// from zero, as a system scaling dialog units does.
int scaled(int pixels, int dpi);

// The controls in the order a host makes them: the group boxes of the
// client area first, since their children may come earlier in form order,
// then the rest in form order. Each control's parent (a group box, or the
// client area when empty) is made before it.
std::vector<const ui::Control*> building_order(const ui::Form& form);

// Where a control goes inside its parent, at `dpi`. A single-line edit box
// lower than one line of its font is made that tall: `line_height` is the
// height of the sample character in that font at that scale, `edge` the
// box's border width at that scale.
Rect control_rect(const ui::Control& row, int dpi, int line_height, int edge);
// The sample whose height is one line of a font (a full-width character).
inline constexpr std::u16string_view k_line_sample = u"吴";
// The border of a sunken edit box, in the form's pixels, at each edge.
inline constexpr int k_edit_edge = 2;

// Where controls overlap, the earlier one in form order is drawn above: the
// controls from the bottom of the stack to its top, for a host that raises
// each in turn.
std::vector<const ui::Control*> stacking_bottom_up(const ui::Form& form);

// A label without word wrap shows one line: line breaks start none.
bool shows_one_line(const ui::Control& row);
std::u16string one_line(std::u16string_view text);

// The Tab cycle runs in reverse form order, across group boxes, over the
// controls that are tab stops. `available` says whether a control can take
// the focus now (enabled, shown). The next control after `from` (nullptr:
// from before the first), forwards or backwards; `from` itself when it is
// the only one available; nullptr when none is.
using Available = std::function<bool(const ui::Control&)>;
const ui::Control* next_in_tab_cycle(const ui::Form& form, const ui::Control* from, bool backwards,
                                     const Available& available);
// The control that a window's focus starts on: the first of the cycle that
// is available.
const ui::Control* first_in_tab_cycle(const ui::Form& form, const Available& available);

}  // namespace tallaro
