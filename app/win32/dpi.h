#pragma once
// DPI awareness: the process asks to be told each monitor's scale (the
// manifest says so too; older systems get the system-wide awareness), and
// the forms' pixels are scaled by the scale of the monitor a window is on,
// as the Qt program scales by the device pixel ratio.

#include <windows.h>

namespace tallaro {

inline constexpr int k_base_dpi = 96;

// Called once at start-up, before any window.
void declare_dpi_awareness();
// The DPI of the window's monitor, or of the primary one for no window.
int dpi_of(HWND window);
// A form's pixels at that DPI.
inline int scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, k_base_dpi); }

}  // namespace tallaro
