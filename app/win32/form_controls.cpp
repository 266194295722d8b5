// A form window's controls as the form's rows make them: the class, styles,
// font, place and size of each at the window's DPI, what assistive tools and
// the input gate add to it, and the subclasses that the group boxes, the
// single-line boxes and every control running out of memory need.
#include "app/win32/form_window.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "app/accessibility.h"
#include "app/form_walk.h"
#include "app/input_rules.h"
#include "app/win32/accessible_control.h"
#include "app/win32/fonts.h"
#include "app/win32/input_gate.h"
#include "app/win32/memory_exhaustion.h"

namespace tallaro {

namespace {

constexpr UINT_PTR k_group_id = 0x7A12;
constexpr UINT_PTR k_line_box_id = 0x7A13;
constexpr UINT_PTR k_stopped_id = 0x7A14;

// Once memory has run out the windows take no message of any kind while the
// error box comes up, not even a paint or a key: a control may be halfway
// through the work that failed. The system's default answers each (a paint
// is validated, nothing is drawn). Installed last on every control, so that
// it comes before the control's other procedures.
LRESULT CALLBACK stopped_when_exhausted(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(w, stopped_when_exhausted, k_stopped_id);
    } else if (memory_exhaustion_under_way()) {
        return DefWindowProcW(w, msg, wp, lp);
    }
    return DefSubclassProc(w, msg, wp, lp);
}

// A group box is the parent of some controls: what they tell their parent
// goes on to the window.
LRESULT CALLBACK group_box(HWND box, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return SendMessageW(GetAncestor(box, GA_ROOT), msg, wp, lp);
    case WM_ERASEBKGND: {
        // The inside shows the dialog face, which the window clips away.
        RECT r;
        GetClientRect(box, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, group_box, k_group_id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, msg, wp, lp);
}

// A single-line edit box draws its line at the top of its client area: the
// client area is made one line of its font high, in the middle of the box,
// and the space above and below it is painted as the box's white.
LRESULT CALLBACK line_box(HWND box, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        const LRESULT result = DefSubclassProc(box, msg, wp, lp);
        RECT& r = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<RECT*>(lp);
        HDC dc = GetDC(box);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        const LONG spare = (r.bottom - r.top) - metrics.tmHeight;
        if (metrics.tmHeight > 0 && spare > 1) {
            r.top += spare / 2;
            r.bottom = r.top + metrics.tmHeight;
        }
        return result;
    }
    case WM_NCPAINT: {
        DefSubclassProc(box, msg, wp, lp);  // the border
        RECT outer;
        GetWindowRect(box, &outer);
        RECT client;
        GetClientRect(box, &client);
        MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // Inside the border (as wide above and below as at the sides).
        const LONG edge = client.left - outer.left;
        OffsetRect(&client, -outer.left, -outer.top);
        OffsetRect(&outer, -outer.left, -outer.top);
        HDC dc = GetWindowDC(box);
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        const RECT above{edge, edge, outer.right - edge, client.top};
        const RECT below{edge, client.bottom, outer.right - edge, outer.bottom - edge};
        if (above.bottom > above.top) FillRect(dc, &above, white);
        if (below.bottom > below.top) FillRect(dc, &below, white);
        ReleaseDC(box, dc);
        return 0;
    }
    case WM_SETFONT: {
        const LRESULT result = DefSubclassProc(box, msg, wp, lp);
        SetWindowPos(box, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, line_box, k_line_box_id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, msg, wp, lp);
}

}  // namespace

HWND FormWindow::make_control(const ui::Control& c, HWND parent, int id) {
    const wchar_t* cls = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    switch (c.kind) {
    case ui::Kind::button:
        style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
        break;
    case ui::Kind::group_box:
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        break;
    case ui::Kind::label:
        cls = L"STATIC";
        style |= SS_NOPREFIX | (c.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP | SS_CENTERIMAGE);
        break;
    case ui::Kind::edit_box:
        cls = L"EDIT";
        style |= ES_LEFT;
        if (c.multi_line) {
            style |= ES_MULTILINE | ES_AUTOVSCROLL | (c.vertical_scroll ? WS_VSCROLL : 0);
        } else {
            style |= ES_AUTOHSCROLL;
        }
        if (c.input == ui::Input::read_only) style |= ES_READONLY;
        if (c.border == ui::Border::sunken) ex_style |= WS_EX_CLIENTEDGE;
        if (c.border == ui::Border::single_line) style |= WS_BORDER;
        break;
    }
    if (!c.enabled) style |= WS_DISABLED;
    HFONT font = fonts_.get(c.font, dpi_);
    const RECT r = bounds(c, font);
    HWND w = CreateWindowExW(ex_style, cls, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
    if (!w) throw std::runtime_error("CreateWindowExW");
    if (!SetPropW(w, k_control_property, const_cast<ui::Control*>(&c))) {
        DestroyWindow(w);
        throw std::runtime_error("SetPropW");
    }
    // A control drawn inside a group's frame reads as inside the group.
    const ui::Control* group = enclosing_group(form_, c);
    make_accessible(w, c, group ? k_first_control_id + static_cast<int>(group - form_.controls.data()) : 0);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    switch (c.kind) {
    case ui::Kind::edit_box:
        // 0: the most the system allows.
        SendMessageW(w, EM_SETLIMITTEXT, length_limit(c).value_or(0), 0);
        install_input_gate(w, c);
        if (!c.multi_line) {
            SetWindowSubclass(w, line_box, k_line_box_id, 0);
            SetWindowPos(w, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        break;
    case ui::Kind::group_box:
        SetWindowSubclass(w, group_box, k_group_id, 0);
        break;
    default:
        break;
    }
    SetWindowSubclass(w, stopped_when_exhausted, k_stopped_id, 0);
    if (holds_text(c)) held_[std::string(c.name)];
    return w;
}

RECT FormWindow::bounds(const ui::Control& c, HFONT font) const {
    int line = 0;
    if (c.kind == ui::Kind::edit_box && !c.multi_line) {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(k_line_sample.data()),
                              static_cast<int>(k_line_sample.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        line = static_cast<int>(size.cy);
    }
    const Rect r = control_rect(c, dpi_, line, scaled(k_edit_edge, dpi_));
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

void FormWindow::place(const ui::Control& c, HWND w) {
    HFONT font = fonts_.get(c.font, dpi_);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const RECT r = bounds(c, font);
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tallaro
