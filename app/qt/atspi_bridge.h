#pragma once
// What the program adds to Qt's AT-SPI bridge.
//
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
void install_atspi_bridge();

// Returns once everything sent on the accessibility bus so far has left the
// program, answers to tools included: the process may end right after.
void flush_atspi_bus();

}  // namespace tallaro
