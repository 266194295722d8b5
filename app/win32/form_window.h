#pragma once
// A window of the program on the Win32 API, built from its form: exactly the
// form's outer size scaled to the window's DPI (and laid out anew when the
// monitor's scale changes), centred on the whole screen (again after a
// change of scale or of the screen's resolution, and whoever moves it). The
// frame and caption are the program's own, of the form's widths, drawn in
// the system's caption colours and font with the icon and the title and no
// buttons, the same on every Windows, classic or themed; the caption looks
// active while the window is enabled. It cannot be moved, resized or
// maximised, but can be minimised (from the taskbar). Every control of the
// form made, placed, stacked and cycled through with Tab as
// the shared walk over the form says (app/form_walk.h), with its text, font,
// colours, border, input kind and enabled state; the focus given back on
// activation. Assistive tools read each control with the form's name and
// description (app/win32/accessible_control.h).
// Each control window carries its form name (the "tallaro.control" property
// points at its form row) and its form position as its control id.
//
// The window reports clicks of enabled buttons, close requests, and
// activations of and presses on it while blocked; what they run is the
// shell's business.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/accessibility.h"
#include "app/control_port.h"
#include "app/form_walk.h"
#include "app/held_text.h"
#include "ui/form.h"

namespace tallaro {

class Fonts;

// Whether the user runs a high-contrast theme: SPI_GETHIGHCONTRAST, or
// (nullptr given back) what a test puts in its place, since Wine cannot turn
// the theme on. A window reads it as it is built and when the system's
// colours or that setting change.
using HighContrastProbe = bool (*)();
void set_high_contrast_probe(HighContrastProbe probe);

class FormWindow final : public ControlPort {
public:
    struct Events {
        std::function<void(std::string_view control)> clicked;
        std::function<void()> close_requested;
        // The window became active, or was pressed, while a modal window
        // blocks it.
        std::function<void()> blocked_activated;
        std::function<void()> blocked_pressed;
        // Tab (Shift+Tab when `backwards`) for the window; the window is
        // active with no control to take the focus.
        std::function<void(bool backwards)> tab_pressed;
        std::function<void()> focus_wanted;
    };

    // Every form window's class, and the id of a form's first control (the
    // next ones follow in form order): what tools outside find them by.
    static constexpr wchar_t k_class_name[] = L"TallaroForm";
    static constexpr int k_first_control_id = 1000;

    // Registers the window class (once per process); false when the system
    // refuses it.
    static bool register_class(HINSTANCE instance);
    // Makes the window, hidden, with every control, owned by `owner` (or by
    // none). Throws std::bad_alloc, or std::runtime_error when the system
    // refuses a window; nothing of it is left then.
    FormWindow(const ui::Form& form, HINSTANCE instance, HWND owner, Fonts& fonts, Events events);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    const ui::Form& form() const { return form_; }
    HWND handle() const { return hwnd_; }
    HWND control(std::string_view name) const;
    bool has_control(std::string_view name) const override { return control(name) != nullptr; }
    // The form row of one of this window's control windows, or nullptr.
    const ui::Control* row_of(HWND control) const;

    // GBK texts in and out, as the shell asks for them (app/control_port.h).
    std::string control_text(std::string_view name) const override;
    void set_control_text(std::string_view name, std::string_view gbk) override;
    void show_from_start(std::string_view name) override;
    void set_control_disabled(std::string_view name, bool disabled) override;
    const std::string* held_text(std::string_view name) const override;
    // Says a live control's text (GBK) to screen readers.
    void say(std::string_view name, std::string_view gbk);

    // While blocked the window takes no input and its caption looks inactive.
    void set_blocked(bool blocked);
    bool blocked() const { return blocked_; }
    // The window is on its way out: hidden, deaf, never shown again.
    void retire();
    bool retired() const { return retired_; }

    // The focus while the window is active, or the one to get it back when
    // it is active again; a control that can take it is enabled and shown.
    std::string focused_control() const override;
    void focus_control(std::string_view name, FocusMove move) override;
    bool control_enabled(std::string_view name) const override;
    // Tab reached the window.
    void press_tab(bool backwards) {
        if (events_.tab_pressed) events_.tab_pressed(backwards);
    }

    // Restyles the controls in visual style 0..3.
    void apply_visual_style(int style);
    // Lays the form out anew for another DPI: the form's size at it, centred
    // on the screen, whatever frame WM_DPICHANGED proposes.
    void rescale(int dpi);

    // The form window that a window belongs to, if any.
    static FormWindow* of(HWND any);

private:
    // The property on each control window that points at its form row.
    static constexpr wchar_t k_control_property[] = L"tallaro.control";

    // The messages (window_procedure.cpp).
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    // The window's life (form_window.cpp).
    // Makes every control of the form (the constructor's second half).
    void build();
    // Takes the window and its controls down (the destructor, or a
    // constructor that could not finish).
    void tear_down();

    // The frame (window_frame.cpp).
    // The outer width and height: the form's, at the window's DPI.
    std::pair<int, int> frame_size() const;
    // The outer rectangle: that size, centred on the screen.
    Rect frame_place() const;
    // Puts the window there, at its size (what WM_WINDOWPOSCHANGING holds).
    void put_in_place();
    // The widths of the frame on each side, the caption included at the top.
    RECT frame_margins() const;
    // The caption's icon at the window's DPI.
    void load_icon();
    // Draws the frame and the caption.
    void paint_frame();

    // The controls (form_controls.cpp).
    HWND make_control(const ui::Control& row, HWND parent, int id);
    // The control's place and size at the window's DPI, in its parent.
    RECT bounds(const ui::Control& row, HFONT font) const;
    // Puts a control there, with its font at the window's DPI.
    void place(const ui::Control& row, HWND control);

    // The controls' look (control_look.cpp).
    // Whether the system runs a high-contrast theme now, or the test's probe.
    static bool high_contrast_on();
    LRESULT control_colours(HDC dc, HWND control);
    // The system's colours or its high-contrast setting changed: every
    // control is drawn anew in the colours that now hold.
    void colours_changed();
    HBRUSH brush(COLORREF colour);

    // The focus (control_focus.cpp).
    void restore_focus();

    const ui::Form& form_;
    Fonts& fonts_;
    Events events_;
    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    // The primary screen, whole: the window stands in its middle. Its size is
    // the system's as the window is made, then as WM_DISPLAYCHANGE gives it.
    Rect screen_;
    std::map<std::string, HWND, std::less<>> controls_;
    std::map<std::string, HeldText, std::less<>> held_;  // app/held_text.h
    bool high_contrast_ = false;  // the system runs a high-contrast theme: its colours, not the form's
    std::map<COLORREF, HBRUSH> brushes_;
    HWND last_focus_ = nullptr;
    HICON icon_ = nullptr;
    bool blocked_ = false;
    bool retired_ = false;
};

}  // namespace tallaro
