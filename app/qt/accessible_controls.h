#pragma once
// What accessibility tools (screen readers, on-screen keyboards, scripts over
// AT-SPI) find behind the buttons and edit boxes of the program's windows.
// Reading works as for any widget; changing a text and pressing go through
// the input gate's rules, so a tool can no more type into a read-only box,
// or act on a window that the checkout window blocks, than a person can. A
// blocked window's controls say that they are disabled.

namespace tallaro {

// Installs the interfaces for every present and later window; call once the
// application object exists.
void install_accessible_controls();

}  // namespace tallaro
