#pragma once
// One window instance on screen: a top-level widget without the window
// manager's decoration that draws its own fixed frame and caption bar, with a
// client area holding a child widget per control of its form. Every widget's
// objectName is its control name. The window keeps the texts it was given as
// GBK bytes where the user cannot change them, so reading them back costs a
// copy and no conversion.
//
// The window stays at its outer size, centred on the screen: a move or resize
// by anyone else, and a change of the screen's geometry, puts it back.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ui/form.h"

class QPlainTextEdit;

namespace tallaro {

class FormWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const ui::Form& form);

    const ui::Form& form() const { return form_; }

    // The GBK text of a control; the user's typing included.
    std::string read_text(std::string_view control) const;
    // The text kept beside a control the user cannot type into, or nullptr.
    const std::string* held_text(std::string_view control) const;
    void write_text(std::string_view control, std::string_view gbk);
    void set_disabled(std::string_view control, bool disabled);
    bool has_control(std::string_view control) const;

    // The widget of a control, or nullptr.
    QWidget* control(std::string_view name) const;
    // The parent of the controls that the form places in the window.
    QWidget* client_area() const { return client_; }

    // Blocked while a modal window disables it: it takes no input (see
    // app/input_gate.h), tells accessibility tools that its controls are
    // disabled, and its caption looks inactive. Enabled, the caption keeps
    // its active look whether or not the window is the active one.
    void set_blocked(bool blocked);
    bool blocked() const { return blocked_; }
    bool caption_active() const { return !blocked_; }

    // A click on an enabled button, and a close request from the window manager.
    std::function<void(std::string_view control)> on_click;
    std::function<void()> on_close_request;

    // Hides the window for good: it no longer takes input or moves.
    void retire();
    bool retired() const { return retired_; }

    // Puts the window back to its outer size and its place centred on the
    // primary screen, each halved value truncated.
    void enforce_geometry();
    QPoint centred_place() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Held {
        std::string gbk;
    };

    QWidget* make_control(const ui::Control& c, QWidget* parent);
    QWidget* first_in_tab_cycle() const;
    QWidget* next_in_tab_cycle(std::string_view after) const;
    void schedule_put_back();
    void watch_screen(QScreen* screen);

    const ui::Form& form_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, Held, std::less<>> held_;  // controls the user cannot type into
    QWidget* client_ = nullptr;
    QTimer put_back_;
    int corrections_ = 0;  // put-backs in a row; later ones wait a little
    bool blocked_ = false;
    bool retired_ = false;
    bool shown_once_ = false;
};

}  // namespace tallaro
