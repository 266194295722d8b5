#pragma once
// What Windows' assistive tools (Narrator, NVDA, JAWS, through Active
// Accessibility and UI Automation) read of a control made from a form row:
// the system's own accessible object for it, so its role, value, states and
// actions are the standard ones, with the name and the description the form
// gives (app/accessibility.h), and unavailable while a modal window blocks
// its window. A tool's press on a button comes as a click does, afterwards,
// through the message loop. A live label (a row marked `announce`) is a
// polite live region, and announce() raises a live region change on it (on
// every version: screen readers listen for it on Windows 7 too). What the
// sales log announces, its new line, goes out as a UI Automation
// notification where the system has them (Windows 10 1709 on).
//
// The process's thread must have COM initialised for tools in other
// processes to reach the objects; without it the controls are read as the
// system reads them on its own.

#include <windows.h>

#include <string>

#include "ui/form.h"

namespace tallaro {

// Gives the control its accessible object (the row outlives the control).
// `group_id`: the control id of the group box whose frame the control is
// drawn inside without being its child window (app/accessibility.h's
// enclosing_group), which tools then read as its parent; 0 for none.
void make_accessible(HWND control, const ui::Control& row, int group_id);
// Tells the tools that the live text of that control changed, and that
// `text` is what to say of it.
void announce(HWND control, const ui::Control& row, const std::wstring& text);

}  // namespace tallaro
