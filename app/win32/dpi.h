#pragma once
// The scale of a window: the forms' pixels are scaled by the DPI of the
// monitor a window is on, as the Qt program scales by the device pixel
// ratio. The process is per-monitor DPI aware by its manifest alone; the
// calls that answer for one DPI are looked up at run time, so that the
// program still starts on Windows 7, where the system DPI is the only one.

#include <windows.h>

#include "app/form_walk.h"  // scaled(): a form's pixels at a DPI

namespace tallaro {

inline constexpr int k_base_dpi = 96;

// The DPI of the window's monitor, or of the primary one for no window.
int dpi_of(HWND window);
// The system's non-client metrics (its caption and message fonts) at `dpi`.
bool nonclient_metrics(int dpi, NONCLIENTMETRICSW& metrics);

}  // namespace tallaro
