// How a form window's controls look: their colours, the form's or, under a
// high-contrast theme, the system's, and the visual style they are drawn in.
#include "app/win32/form_window.h"

#include <uxtheme.h>

#include <cstdint>

#include "app/accessibility.h"

namespace tallaro {

namespace {

// COLORREF keeps red in its lowest byte, so the form's 0xRRGGBB is taken apart and repacked:
// 0x112233 becomes 0x00332211.
COLORREF colour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A system colour is looked up on each call, so a repaint after a theme change gets the new value;
// `rgb` counts only when `system` is none.
COLORREF colour(const Colour& c) {
    switch (c.system) {
    case SystemColour::window_text:
        return GetSysColor(COLOR_WINDOWTEXT);
    case SystemColour::window:
        return GetSysColor(COLOR_WINDOW);
    case SystemColour::button_text:
        return GetSysColor(COLOR_BTNTEXT);
    case SystemColour::button_face:
        return GetSysColor(COLOR_BTNFACE);
    case SystemColour::none:
        break;
    }
    return colour(c.rgb);
}

bool system_high_contrast() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    // A failed query counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

HighContrastProbe g_high_contrast = system_high_contrast;

}  // namespace

void FormWindow::apply_visual_style(int style) {
    for (const ui::Control& c : form_.controls) {
        HWND w = control(c.name);
        switch (style) {
        case 1:
            SetWindowTheme(w, nullptr, nullptr);  // the themed common controls
            break;
        case 2:
            SetWindowTheme(w, L"Explorer", nullptr);
            break;
        default:
            SetWindowTheme(w, L"", L"");  // classic
            break;
        }
        if (c.kind == ui::Kind::button) {
            // Style 3: flat buttons.
            const LONG_PTR bits = GetWindowLongPtrW(w, GWL_STYLE);
            // Only the BS_FLAT bit changes, and it is cleared for the other styles, so leaving
            // style 3 undoes the flat look.
            SetWindowLongPtrW(w, GWL_STYLE, style == 3 ? bits | BS_FLAT : bits & ~static_cast<LONG_PTR>(BS_FLAT));
        }
        // Windows caches frame data, so SWP_FRAMECHANGED is needed for the changed style bits to
        // take effect; size, place and order stay.
        SetWindowPos(w, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// Makes one brush per colour and keeps it in `brushes_`; callers borrow the handle and must not
// delete it.
HBRUSH FormWindow::brush(COLORREF c) {
    if (auto it = brushes_.find(c); it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(c);
    brushes_.emplace(c, b);
    return b;
}

bool FormWindow::high_contrast_on() { return g_high_contrast(); }

// Null brings back the system query. A window's stored `high_contrast_` follows only when it is
// next refreshed, as in colours_changed().
void set_high_contrast_probe(HighContrastProbe probe) { g_high_contrast = probe ? probe : system_high_contrast; }

LRESULT FormWindow::control_colours(HDC dc, HWND w) {
    const ui::Control* row = row_of(w);
    if (!row) return 0;
    // The qualified name reaches the free function, which the member of the same name would
    // otherwise hide.
    const ControlColours c = tallaro::control_colours(*row, high_contrast_);
    const COLORREF back = colour(c.background);
    SetTextColor(dc, colour(c.text));
    SetBkColor(dc, back);
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(brush(back));
}

void FormWindow::colours_changed() {
    // Must come before the redraw, since control_colours() paints from this stored flag.
    high_contrast_ = high_contrast_on();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace tallaro
