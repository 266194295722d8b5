// A form window's frame: its outer size and the margins of the frame and
// caption at the window's DPI, its place in the middle of the screen, the
// caption's icon, the painting of both in the system's caption colours and
// font, and the layout anew when the DPI changes.
#include "app/win32/form_window.h"

#include <algorithm>
#include <string>

#include "app/form_walk.h"
#include "app/win32/fonts.h"

namespace tallaro {

namespace {

constexpr int k_caption_icon = 16;  // the small icon's size at 96 dpi

}  // namespace

std::pair<int, int> FormWindow::frame_size() const {
    return {scaled(form_.width, dpi_), scaled(form_.height, dpi_)};
}

Rect FormWindow::frame_place() const {
    const auto [width, height] = frame_size();
    return centred_on(screen_, width, height);
}

void FormWindow::put_in_place() {
    const Rect r = frame_place();
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

RECT FormWindow::frame_margins() const {
    const auto [width, height] = frame_size();
    RECT m;
    m.left = scaled(ui::k_frame_width, dpi_);
    m.top = scaled(ui::k_frame_width + ui::k_caption_height, dpi_);
    // What the scaled client area leaves, so that the outer size is exact.
    m.right = width - m.left - scaled(form_.client_width(), dpi_);
    m.bottom = height - m.top - scaled(form_.client_height(), dpi_);
    return m;
}

void FormWindow::load_icon() {
    if (icon_) DestroyIcon(icon_);
    const int size = scaled(k_caption_icon, dpi_);
    icon_ = static_cast<HICON>(LoadImageW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)),
                                          MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void FormWindow::paint_frame() {
    HDC dc = GetWindowDC(hwnd_);
    if (!dc) return;
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    const RECT m = frame_margins();
    // The client area is the controls'.
    ExcludeClipRect(dc, m.left, m.top, outer.right - m.right, outer.bottom - m.bottom);

    // A raised edge, then the face colour.
    FillRect(dc, &outer, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = outer;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);

    // The caption bar, one line of the face colour above the client area,
    // in the system's caption colours: active while the window is enabled.
    const int frame = scaled(ui::k_frame_width, dpi_);
    const RECT bar{frame, frame, outer.right - frame, m.top - 1};
    const bool active = !blocked_ && !retired_;
    const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    BOOL gradient = FALSE;
    if (!SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0) || !gradient) to = from;
    const int span = std::max(1L, bar.right - bar.left - 1);
    for (LONG x = bar.left; x < bar.right; ++x) {
        const auto mix = [&](int a, int b) { return a + (b - a) * static_cast<int>(x - bar.left) / span; };
        // The device context's own brush: no brush is made per column.
        SetDCBrushColor(dc, RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                mix(GetBValue(from), GetBValue(to))));
        const RECT strip{x, bar.top, x + 1, bar.bottom};
        FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    // The icon and the title.
    const int gap = scaled(2, dpi_);
    LONG text_left = bar.left + gap;
    if (icon_) {
        const int size = scaled(k_caption_icon, dpi_);
        DrawIconEx(dc, text_left, bar.top + (bar.bottom - bar.top - size) / 2, icon_, size, size, 0, nullptr,
                   DI_NORMAL);
        text_left += size + gap;
    }
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, title.data(), static_cast<int>(title.size()))));
    RECT text{text_left, bar.top, bar.right - gap, bar.bottom};
    HGDIOBJ old_font = SelectObject(dc, fonts_.caption(dpi_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old_font);
    ReleaseDC(hwnd_, dc);
}

void FormWindow::rescale(int dpi) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    // The system proposes a frame for the new scale, off the middle of the
    // screen once the size changes; the window takes the form's size at the
    // new scale, centred. A minimised one gets both as it is restored
    // (WM_WINDOWPOSCHANGING).
    if (!IsIconic(hwnd_)) put_in_place();
    load_icon();
    for (const ui::Control& c : form_.controls) {
        if (HWND w = control(c.name)) place(c, w);
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace tallaro
