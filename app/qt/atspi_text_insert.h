#pragma once
// Text that an accessibility tool inserts over AT-SPI reaches the edit boxes
// as the tool sent it. Qt's bridge pads the text of an InsertText call out to
// the call's length with memory that nothing wrote (a length counted in
// bytes is longer than the text as soon as it holds a character beyond
// ASCII), and a number box's keystroke filter lets any digits among that
// through. So the bridge's object on the accessibility bus is wrapped once it
// is there: InsertText is answered here, with the text cut to the length but
// never padded, and every other call goes on to the bridge.

namespace tallaro {

// Call once the application object exists.
void install_atspi_text_insert();

}  // namespace tallaro
