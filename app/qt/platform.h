#pragma once
// The Qt platform the windows go to, chosen before the application object
// exists, and whether it can show them at all.

namespace tallaro {

// Chooses X11 whenever an X display is named and the user chose no Qt
// platform: the windows' rules (centred, fixed, a frame of their own) are
// X11 rules, so in a Wayland session the program goes through Xwayland.
// Must run before the application object exists.
void choose_platform();

// Whether the chosen platform can show windows; Qt would abort otherwise.
bool display_reachable();

}  // namespace tallaro
