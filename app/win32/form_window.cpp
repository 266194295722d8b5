// A form window's life: its class, the window made from its form and every
// control in the walk's order and stacking, the lookup of its controls, the
// blocked and retired states, and the teardown that leaves nothing behind.
#include "app/win32/form_window.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "app/form_walk.h"
#include "app/gbk.h"
#include "app/win32/dpi.h"
#include "app/win32/wide_text.h"

namespace tallaro {

namespace {

// A popup: the system draws no frame and no caption, and a window manager
// under Wine adds no decoration; the program draws both (paint_frame()).
// The system menu serves Alt+F4, Alt+Space and the taskbar's minimise; it
// puts no buttons anywhere without a caption.
constexpr DWORD k_frame_style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The primary screen, whole, not the work area a taskbar leaves: its corner
// is 0,0 by definition.
Rect primary_screen() { return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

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
    screen_ = primary_screen();
    const Rect place = frame_place();
    const std::wstring title = wide_from_utf8(form.title);
    // The window procedure learns the handle first (WM_NCCREATE); a window
    // the system then refuses leaves it pointing at nothing.
    // A window of its own (no owner) keeps its taskbar entry.
    HWND made = CreateWindowExW(owner ? 0 : WS_EX_APPWINDOW, FormWindow::k_class_name, title.c_str(), k_frame_style,
                                place.left, place.top, place.width, place.height, owner, nullptr, instance, this);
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
        // Its monitor scales otherwise than the primary one: the form's size
        // at its scale, centred again.
        dpi_ = window_dpi;
        put_in_place();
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
        if (!c.text.empty()) set_control_text(c.name, gbk_from_utf8(c.text));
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

}  // namespace tallaro
