#include "app/win32/form_window.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "app/form_walk.h"
#include "app/gbk.h"
#include "app/win32/accessible_control.h"
#include "app/win32/dpi.h"
#include "app/win32/fonts.h"
#include "app/win32/input_gate.h"
#include "app/win32/memory_exhaustion.h"
#include "app/win32/wide_text.h"

namespace tallaro {

namespace {

constexpr wchar_t k_control_property[] = L"tallaro.control";
constexpr UINT_PTR k_group_id = 0x7A12;
constexpr UINT_PTR k_line_box_id = 0x7A13;
constexpr UINT_PTR k_stopped_id = 0x7A14;
// A popup: the system draws no frame and no caption, and a window manager
// under Wine adds no decoration; the program draws both (paint_frame()).
// The system menu serves Alt+F4, Alt+Space and the taskbar's minimise; it
// puts no buttons anywhere without a caption.
constexpr DWORD k_frame_style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int k_caption_icon = 16;  // the small icon's size at 96 dpi

COLORREF colour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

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
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

HighContrastProbe g_high_contrast = system_high_contrast;

bool high_contrast_on() { return g_high_contrast(); }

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

bool FormWindow::register_class(HINSTANCE instance) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = window_proc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = FormWindow::k_class_name;
    cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    cls.hIconSm = cls.hIcon;
    return RegisterClassExW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

FormWindow::FormWindow(const ui::Form& form, HINSTANCE instance, HWND owner, Fonts& fonts, Events events)
    : form_(form), fonts_(fonts), events_(std::move(events)), high_contrast_(high_contrast_on()) {
    dpi_ = dpi_of(nullptr);
    const auto [width, height] = frame_size();
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const std::wstring title = wide_from_utf8(form.title);
    // The window procedure learns the handle first (WM_NCCREATE); a window
    // the system then refuses leaves it pointing at nothing.
    // A window of its own (no owner) keeps its taskbar entry.
    HWND made = CreateWindowExW(owner ? 0 : WS_EX_APPWINDOW, FormWindow::k_class_name, title.c_str(), k_frame_style,
                                left, top, width, height, owner, nullptr, instance, this);
    hwnd_ = made;
    if (!made) throw std::runtime_error("CreateWindowExW");
    // From here the window points at this object: one that cannot be
    // finished takes its window down before the exception leaves.
    try {
        build();
    } catch (...) {
        tear_down();
        throw;
    }
}

void FormWindow::build() {
    const int window_dpi = dpi_of(hwnd_);
    if (window_dpi != dpi_) {
        // Its monitor scales otherwise than the primary one.
        dpi_ = window_dpi;
        const auto [w, h] = frame_size();
        SetWindowPos(hwnd_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    load_icon();
    // What the window cannot do leaves the system menu (Alt+Space).
    if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
        for (const UINT command : {SC_MOVE, SC_SIZE, SC_MAXIMIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
    }

    // Each control's id is its form position, counted from the first id.
    for (const ui::Control* c : building_order(form_)) {
        const int id = FormWindow::k_first_control_id + static_cast<int>(c - form_.controls.data());
        HWND parent = c->parent.empty() ? hwnd_ : controls_.at(std::string(c->parent));
        controls_.emplace(std::string(c->name), make_control(*c, parent, id));
    }
    for (const ui::Control* c : stacking_bottom_up(form_)) {
        SetWindowPos(control(c->name), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (const ui::Control& c : form_.controls) {
        if (!c.text.empty()) write_text(c.name, gbk_from_utf8(c.text));
    }
}

FormWindow::~FormWindow() { tear_down(); }

void FormWindow::tear_down() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        for (const auto& [name, w] : controls_) RemovePropW(w, k_control_property);
        DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
    controls_.clear();
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
    for (auto& [c, b] : brushes_) DeleteObject(b);
    brushes_.clear();
}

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
        SendMessageW(w, EM_SETLIMITTEXT, 0, 0);  // no length limit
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

std::pair<int, int> FormWindow::frame_size() const {
    return {scaled(form_.width, dpi_), scaled(form_.height, dpi_)};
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

void FormWindow::rescale(int dpi, const RECT& outer) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    // The system proposes the frame for the new scale; the client area is
    // the form's, scaled, whatever the proposal's size.
    const auto [width, height] = frame_size();
    SetWindowPos(hwnd_, nullptr, outer.left, outer.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    load_icon();
    for (const ui::Control& c : form_.controls) {
        if (HWND w = control(c.name)) place(c, w);
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND FormWindow::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

const ui::Control* FormWindow::row_of(HWND w) const {
    if (!w || GetAncestor(w, GA_ROOT) != hwnd_) return nullptr;
    return static_cast<const ui::Control*>(GetPropW(w, k_control_property));
}

FormWindow* FormWindow::of(HWND any) {
    HWND root = any ? GetAncestor(any, GA_ROOT) : nullptr;
    if (!root) return nullptr;
    wchar_t cls[32];
    if (!GetClassNameW(root, cls, 32) || lstrcmpW(cls, FormWindow::k_class_name) != 0) return nullptr;
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

std::string FormWindow::read_text(std::string_view name) const {
    if (auto it = held_.find(name); it != held_.end()) return it->second.gbk();
    HWND w = control(name);
    if (!w) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return gbk_from_wide(text);
}

namespace {

// The text a control shows for the GBK text written to it: its first line
// only, where the control shows one line.
std::wstring shown_text(const ui::Control& row, std::string_view gbk) {
    std::wstring text = wide_from_gbk(gbk);
    if (shows_one_line(row)) {
        const std::u16string kept =
            one_line(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
        text.assign(reinterpret_cast<const wchar_t*>(kept.data()), kept.size());
    }
    return text;
}

}  // namespace

void FormWindow::write_text(std::string_view name, std::string_view gbk) {
    HWND w = control(name);
    if (!w) return;
    std::optional<std::string_view> tail;
    if (auto it = held_.find(name); it != held_.end()) tail = it->second.write(gbk);
    const ui::Control* row = row_of(w);
    if (row && row->kind == ui::Kind::edit_box) {
        HostWrite write(w);
        if (tail && row->multi_line) {
            // The log grows by one line per entry: only the new part goes in,
            // at the end, and the edit control lays out only the lines it
            // touches.
            const std::wstring added = wide_from_gbk(*tail);
            const LPARAM end = GetWindowTextLengthW(w);
            SendMessageW(w, EM_SETSEL, end, end);
            SendMessageW(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
        } else {
            SetWindowTextW(w, shown_text(*row, gbk).c_str());
        }
        // The caret at the start, the box showing its first line.
        SendMessageW(w, EM_SETSEL, 0, 0);
        if (row->multi_line) SendMessageW(w, WM_VSCROLL, SB_TOP, 0);
        SendMessageW(w, EM_SCROLLCARET, 0, 0);
    } else {
        const std::wstring text = row ? shown_text(*row, gbk) : wide_from_gbk(gbk);
        SetWindowTextW(w, text.c_str());
        // A label paints its whole rectangle anew.
        InvalidateRect(w, nullptr, TRUE);
    }
}

const std::string* FormWindow::held_text(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? nullptr : &it->second.gbk();
}

void FormWindow::say(std::string_view name, std::string_view gbk) {
    HWND w = control(name);
    if (const ui::Control* row = w ? row_of(w) : nullptr) announce(w, *row, wide_from_gbk(gbk));
}

void FormWindow::set_disabled(std::string_view name, bool disabled) {
    HWND w = control(name);
    if (!w) return;
    EnableWindow(w, disabled ? FALSE : TRUE);
}

void FormWindow::set_blocked(bool blocked) {
    blocked_ = blocked;
    EnableWindow(hwnd_, blocked ? FALSE : TRUE);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    // Every control's accessible state follows its window's (unavailable
    // while blocked): tools that keep states are told.
    for (const ui::Control& c : form_.controls) {
        if (HWND w = control(c.name)) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, w, OBJID_CLIENT, CHILDID_SELF);
    }
}

void FormWindow::retire() {
    retired_ = true;
    EnableWindow(hwnd_, FALSE);
    ShowWindow(hwnd_, SW_HIDE);
}

std::string FormWindow::focused_control() const {
    HWND focus = GetActiveWindow() == hwnd_ ? GetFocus() : last_focus_;
    if (!focus || focus == hwnd_ || !IsWindow(focus) || GetAncestor(focus, GA_ROOT) != hwnd_) return "";
    const ui::Control* row = row_of(focus);
    return row ? std::string(row->name) : "";
}

void FormWindow::focus_control(std::string_view name) {
    HWND w = control(name);
    if (!w) return;
    if (GetActiveWindow() == hwnd_) {
        SetFocus(w);
    } else {
        last_focus_ = w;
    }
}

bool FormWindow::control_enabled(std::string_view name) const {
    HWND w = control(name);
    return w && IsWindowEnabled(w) && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
}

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
            SetWindowLongPtrW(w, GWL_STYLE, style == 3 ? bits | BS_FLAT : bits & ~static_cast<LONG_PTR>(BS_FLAT));
        }
        SetWindowPos(w, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

HBRUSH FormWindow::brush(COLORREF c) {
    if (auto it = brushes_.find(c); it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(c);
    brushes_.emplace(c, b);
    return b;
}

void set_high_contrast_probe(HighContrastProbe probe) { g_high_contrast = probe ? probe : system_high_contrast; }

LRESULT FormWindow::control_colours(HDC dc, HWND w) {
    const ui::Control* row = row_of(w);
    if (!row) return 0;
    const ControlColours c = tallaro::control_colours(*row, high_contrast_);
    const COLORREF back = colour(c.background);
    SetTextColor(dc, colour(c.text));
    SetBkColor(dc, back);
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(brush(back));
}

void FormWindow::colours_changed() {
    high_contrast_ = high_contrast_on();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormWindow::restore_focus() {
    HWND target = last_focus_;
    if (target && IsWindow(target) && IsWindowEnabled(target) && GetAncestor(target, GA_ROOT) == hwnd_) {
        SetFocus(target);
    } else if (events_.focus_wanted) {
        events_.focus_wanted();
    }
}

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
        // The size is the form's, whoever asks otherwise.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (!(pos->flags & SWP_NOSIZE) && !IsIconic(hwnd_)) std::tie(pos->cx, pos->cy) = frame_size();
        break;
    }
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_DPICHANGED:
        // The monitor's scale changed, or the window went to a monitor of
        // another scale.
        rescale(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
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
