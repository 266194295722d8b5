#pragma once
// DPI awareness: the process asks to be told each monitor's scale (the
// manifest says so too; older systems get the system-wide awareness), and
// the forms' pixels are scaled by the scale of the monitor a window is on,
// as the Qt program scales by the device pixel ratio.

#include <windows.h>

#include "app/form_walk.h"  // scaled(): a form's pixels at a DPI

namespace tallaro {

inline constexpr int k_base_dpi = 96;

// Called once at start-up, before any window.
void declare_dpi_awareness();
// The DPI of the window's monitor, or of the primary one for no window.
int dpi_of(HWND window);

}  // namespace tallaro
