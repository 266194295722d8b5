#pragma once
// The frame window: one window instance on screen, a top-level widget
// without the window manager's decoration that draws its own fixed frame and
// caption bar around a client area holding the controls of its form
// (app/qt/form_controls.h). It stays at its outer size, centred on the screen:
// a move or resize by anyone else, and a change of the screen's geometry,
// puts it back. Clicks on its buttons and close requests from the window
// manager leave it as signals; once retired it sends none.

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>
#include <string_view>

#include "app/control_port.h"
#include "app/qt/form_controls.h"
#include "ui/form.h"

namespace tallaro {

class FrameWindow final : public QWidget, public ControlPort {
    Q_OBJECT
public:
    explicit FrameWindow(const ui::Form& form);

    const ui::Form& form() const { return form_; }

    // The form's controls, by name, as the shell asks for them.
    bool has_control(std::string_view control) const override { return client_->has_control(control); }
    std::string control_text(std::string_view control) const override { return client_->read_text(control); }
    void set_control_text(std::string_view control, std::string_view gbk) override {
        client_->write_text(control, gbk);
    }
    const std::string* held_text(std::string_view control) const override { return client_->held_text(control); }
    void show_from_start(std::string_view control) override { client_->show_from_start(control); }
    void set_control_disabled(std::string_view control, bool disabled) override {
        client_->set_disabled(control, disabled);
    }
    bool control_enabled(std::string_view control) const override { return client_->enabled(control); }
    std::string focused_control() const override { return client_->focused(); }
    void focus_control(std::string_view control, FocusMove move) override;
    void say(std::string_view gbk) { client_->say(gbk); }
    QWidget* control(std::string_view name) const { return client_->control(name); }
    // The parent of the controls that the form places in the window.
    FormControls* client_area() const { return client_; }

    // Blocked while a modal window disables it: it takes no input (see
    // app/qt/input_gate.h), tells accessibility tools that its controls are
    // disabled, and its caption looks inactive. Enabled, the caption keeps
    // its active look whether or not the window is the active one.
    void set_blocked(bool blocked);
    bool blocked() const { return blocked_; }

    // Loaded modally: a dialog over the windows it blocks, for tools that
    // read the windows' roles and states.
    void set_modal(bool modal) { modal_ = modal; }
    bool modal() const { return modal_; }

    // Hides the window for good: it no longer takes input or moves.
    void retire();
    bool retired() const { return retired_; }

    // Puts the window back to its outer size and its place centred on the
    // primary screen, each halved value truncated.
    void enforce_geometry();
    // A move or resize is put back at once, up to this many times in a row;
    // after that each put-back waits k_put_back_pause, so that a window
    // manager that keeps moving the window is answered ten times a second
    // and never has the last word.
    static constexpr int k_prompt_put_backs = 8;
    static constexpr std::chrono::milliseconds k_put_back_pause{100};
    QPoint centred_place() const;

signals:
    // A click on an enabled button.
    void clicked(const std::string& control);
    // The window manager asks to close the window; the window stays open.
    void close_requested();
    // Tab (Shift+Tab when `backwards`) was pressed in the window.
    void tab_pressed(bool backwards);
    // The window shows for the first time without a focus widget.
    void focus_wanted();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Tab and Shift+Tab are the shell's: they walk the form's own cycle.
    bool focusNextPrevChild(bool next) override;

private:
    void schedule_put_back();
    void watch_screen(QScreen* screen);

    const ui::Form& form_;
    FormControls* client_ = nullptr;
    QTimer put_back_;
    int corrections_ = 0;  // put-backs in a row; later ones wait a little
    bool blocked_ = false;
    bool modal_ = false;
    bool retired_ = false;
    bool shown_once_ = false;
};

}  // namespace tallaro
