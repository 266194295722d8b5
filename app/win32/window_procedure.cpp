// A form window's messages: what the window does with each, from the clicks
// and close requests it reports to the frame it keeps at the form's size, and
// no message at all once memory has run out.
#include "app/win32/form_window.h"

#include <windowsx.h>

#include <new>

#include "app/win32/memory_exhaustion.h"

namespace tallaro {

LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // No message once memory has run out, as for the controls above; a
    // close request then leaves the window as it is.
    if (memory_exhaustion_under_way()) return msg == WM_CLOSE ? 0 : DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->handle(msg, wp, lp);
    } catch (const std::bad_alloc&) {
        // No exception crosses the system's frames.
        memory_exhausted();
    }
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && lp) {
            HWND w = reinterpret_cast<HWND>(lp);
            const ui::Control* row = row_of(w);
            // A disabled button is never clicked; which clicks of an enabled
            // one run is the shared rule's business.
            if (row && row->kind == ui::Kind::button && IsWindowEnabled(w) && events_.clicked)
                events_.clicked(row->name);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (LRESULT b = control_colours(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp))) return b;
        break;
    case WM_SYSCOLORCHANGE:
        colours_changed();
        break;
    case WM_SETTINGCHANGE:
        if (wp == SPI_SETHIGHCONTRAST) colours_changed();
        break;
    case WM_CLOSE:
        if (events_.close_requested) events_.close_requested();
        return 0;
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
        case SC_MAXIMIZE:
            return 0;
        default:
            break;
        }
        break;
    case WM_NCCALCSIZE: {
        // The client area inside the frame and caption the program draws.
        RECT& r = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<RECT*>(lp);
        const RECT m = frame_margins();
        r.left += m.left;
        r.top += m.top;
        r.right -= m.right;
        r.bottom -= m.bottom;
        return 0;
    }
    case WM_NCPAINT:
        paint_frame();
        return 0;
    case WM_NCHITTEST: {
        // The frame and the caption: a border that neither moves nor sizes.
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd_, &p);
        RECT client;
        GetClientRect(hwnd_, &client);
        return PtInRect(&client, p) ? HTCLIENT : HTBORDER;
    }
    case WM_WINDOWPOSCHANGING: {
        // The size is the form's and the place the middle of the screen,
        // whoever asks for a move or another size: a move is put back. A
        // minimised window is left alone; its restoring comes here too.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        constexpr UINT keep = SWP_NOSIZE | SWP_NOMOVE;
        if ((pos->flags & keep) != keep && !IsIconic(hwnd_)) {
            const Rect place = frame_place();
            pos->x = place.left;
            pos->y = place.top;
            pos->cx = place.width;
            pos->cy = place.height;
            pos->flags &= ~keep;
        }
        break;
    }
    case WM_DISPLAYCHANGE:
        // The screen's resolution changed: the window goes to the middle of
        // its new size (a minimised one as it is restored).
        screen_ = Rect{0, 0, LOWORD(lp), HIWORD(lp)};
        if (!IsIconic(hwnd_)) put_in_place();
        break;
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_DPICHANGED:
        // The monitor's scale changed, or the window went to a monitor of
        // another scale.
        rescale(HIWORD(wp));
        return 0;
    case WM_NCACTIVATE:
        // The activation goes on as usual (-1: without the system's
        // painting); the caption keeps its active look while the window is
        // enabled.
        DefWindowProcW(hwnd_, msg, wp, -1);
        paint_frame();
        return TRUE;
    case WM_SETCURSOR:
        if (blocked_) {
            const UINT press = HIWORD(lp);
            if ((press == WM_LBUTTONDOWN || press == WM_RBUTTONDOWN || press == WM_MBUTTONDOWN) &&
                events_.blocked_pressed)
                events_.blocked_pressed();
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && GetAncestor(focus, GA_ROOT) == hwnd_ && focus != hwnd_) last_focus_ = focus;
            return 0;
        }
        if (blocked_) {
            if (events_.blocked_activated) events_.blocked_activated();
            return 0;
        }
        if (!HIWORD(wp)) restore_focus();  // not while minimised
        return 0;
    case WM_SETFOCUS:
        restore_focus();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace tallaro
