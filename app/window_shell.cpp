#include "app/window_shell.h"

#include <cstdlib>
#include <new>

#include "app/fatal_error_text.h"
#include "app/form_walk.h"
#include "app/gbk.h"
#include "app/memory_reserve.h"
#include "core/text.h"
#include "ui/form.h"

namespace tallaro {

void WindowShell::require(Window window, std::string_view control, std::string_view message) {
    if (!lifecycle_.loaded(window)) fatal_error(gbk_from_utf8(message));
    if (!controls(window).has_control(control)) fatal_error(gbk_from_utf8(k_control_not_loaded));
}

bool WindowShell::load_window(Window window, bool modal, std::optional<Window> owner) {
    return lifecycle_.load(window, modal, owner);
}

void WindowShell::destroy_window(Window window) {
    if (!lifecycle_.destroy(window)) fatal_error(gbk_from_utf8(k_control_not_loaded));
}

std::string WindowShell::read_text(Window window, std::string_view control) {
    require(window, control, k_window_not_loaded);
    const ControlPort& port = controls(window);
    // A held text (the log's) is copied once, straight from its bytes.
    if (const std::string* held = port.held_text(control)) return copy_text(*held);
    return copy_text(port.control_text(control));
}

void WindowShell::write_text(Window window, std::string_view control, std::string_view text) {
    require(window, control, k_window_not_loaded);
    ControlPort& port = controls(window);
    // What to say is decided on the text before the write and the text after.
    std::optional<std::string> said;
    if (auto it = announcements_.find(window); it != announcements_.end()) {
        const std::string* before = port.held_text(control);
        said = it->second.written(control, before ? std::string_view(*before) : std::string_view(), text);
    }
    port.set_control_text(control, text);
    // The cashier sees a written box from its start: the log from its first
    // line however long it grows, an amount from its first digit.
    const ui::Control* row = ui::find_control(ui::form_of(window), control);
    if (row && row->kind == ui::Kind::edit_box) port.show_from_start(control);
    if (said) announce(window, control, *said);
}

void WindowShell::set_disabled(Window window, std::string_view control, bool disabled) {
    require(window, control, k_control_not_loaded);
    ControlPort& port = controls(window);
    const bool had_focus = disabled && port.focused_control() == control;
    port.set_control_disabled(control, disabled);
    if (!had_focus) return;
    // The focus goes on along the Tab cycle once the operation that disabled
    // its control is over, so that the controls it enables count: 开始收银
    // hands it on to 开始结账, which it enables after disabling itself.
    lost_focus_.push_back({window, lifecycle_.find(window)->id, std::string(control)});
    // A refused post leaves the focus where the toolkit put it.
    if (lost_focus_.size() == 1 && !post(Request::refocus, std::chrono::milliseconds{0})) lost_focus_.clear();
}

int WindowShell::set_visual_style(int style) {
    const bool was_on = style_ != 0;
    const int next = style >= 1 && style <= 3 ? style : 0;
    // Switching the same style off and on again changes nothing on screen.
    if (next != style_) {
        apply_visual_style(next);
        style_ = next;
    }
    return next != 0 || was_on ? 1 : 0;
}

void WindowShell::memory_exhausted() { tallaro::memory_exhausted(); }

void WindowShell::end_program(int status) {
    ++hold_;  // never lowered again
    exit_process(status);
    std::abort();  // a host whose exit came back would be broken
}

void WindowShell::fatal_error(std::string_view message) {
    ++hold_;  // from now on no click runs anything
    lifecycle_.keep_requests();
    // The box cannot be shown: a second fatal error while it is made or up.
    if (fatal_error_entered_) exit_process(-1);
    fatal_error_entered_ = true;
    show_error_box(fatal_error_text(message));
    exit_process(-1);
    std::abort();
}

void WindowShell::tab_pressed(Window window, int id, bool backwards) {
    if (!lifecycle_.takes_input(window, id)) return;
    const ui::Form& form = ui::form_of(window);
    ControlPort& port = controls(window);
    const ui::Control* from = ui::find_control(form, port.focused_control());
    if (const ui::Control* to = next_in_tab_cycle(form, from, backwards, enabled_in(window)))
        port.focus_control(to->name, backwards ? FocusMove::backwards : FocusMove::forwards);
}

void WindowShell::focus_wanted(Window window, int id) {
    const WindowLifecycle::Instance* inst = lifecycle_.find(window);
    if (!inst || inst->id != id) return;
    ControlPort& port = controls(window);
    const std::string focused = port.focused_control();
    if (!focused.empty() && port.control_enabled(focused)) return;
    if (const ui::Control* first = first_in_tab_cycle(ui::form_of(window), enabled_in(window)))
        port.focus_control(first->name, FocusMove::first);
}

void WindowShell::refocus() {
    std::vector<LostFocus> lost;
    lost.swap(lost_focus_);
    for (const LostFocus& l : lost) {
        const WindowLifecycle::Instance* inst = lifecycle_.find(l.window);
        if (!inst || inst->id != l.id) continue;  // that window is gone
        // Where the cashier or the toolkit has put the focus since, it stays.
        ControlPort& port = controls(l.window);
        const std::string now = port.focused_control();
        if (!now.empty() && now != l.control && port.control_enabled(now)) continue;
        const ui::Form& form = ui::form_of(l.window);
        if (const ui::Control* to =
                next_in_tab_cycle(form, ui::find_control(form, l.control), false, enabled_in(l.window)))
            port.focus_control(to->name, FocusMove::forwards);
    }
}

Available WindowShell::enabled_in(Window window) const {
    const ControlPort* port = controls_of(window);
    return [port](const ui::Control& c) { return port && port->control_enabled(c.name); };
}

ControlPort& WindowShell::controls(Window window) const {
    ControlPort* port = controls_of(window);
    // A host that had made no window for a loaded instance would be broken.
    if (!port) std::abort();
    return *port;
}

bool WindowShell::blocked(Window window) const {
    const WindowLifecycle::Instance* inst = lifecycle_.find(window);
    return inst && !inst->enabled;
}

std::optional<Window> WindowShell::newest_window() const { return lifecycle_.newest(); }

bool WindowShell::modal_wait_ended(int wait) const { return lifecycle_.wait_ended(wait); }

bool WindowShell::clicked(Window window, int id, std::string_view control) {
    if (hold_ > 0 || !lifecycle_.takes_input(window, id)) return false;
    void (*operation)() = ui::click_binding(ui::form_of(window), control);
    if (!operation) return false;
    {
        struct Running {
            int& count;
            explicit Running(int& c) : count(++c) {}
            ~Running() { --count; }
        } running{running_clicks_};
        run_operation(operation);
    }
    // A window retired while its click ran goes once that click is over.
    if (running_clicks_ == 0 && retired_ > 0) post_destroy();
    return true;
}

void WindowShell::request_close(Window window, int id) {
    if (hold_ > 0) return;
    lifecycle_.close(window, id);
}

void WindowShell::take(Request request) {
    switch (request) {
    case Request::drain:
        drain_posted_ = false;
        lifecycle_.drain();
        break;
    case Request::destroy:
        // A window is destroyed only when no click of it is still on the stack.
        if (running_clicks_ == 0 && retired_ > 0) {
            retired_ = 0;
            destroy_retired_windows();
        }
        break;
    case Request::hand_back: {
        --hand_backs_pending_;
        ++hand_backs_run_;
        // Unless the cashier has minimised the modal window: then it stays
        // so until a press on the blocked window asks for it. Nothing comes
        // in front of the error box.
        const std::optional<Window> modal = lifecycle_.modal_window();
        if (modal && hold_ == 0 && !window_minimised(*modal)) raise_window(*modal, false);
        break;
    }
    case Request::bring_modal:
        if (const std::optional<Window> modal = lifecycle_.modal_window(); modal && hold_ == 0)
            raise_window(*modal, true);
        break;
    case Request::refocus:
        refocus();
        break;
    }
}

void WindowShell::before_input() {
    if (lifecycle_.pending()) lifecycle_.drain();
}

void WindowShell::blocked_window_activated() {
    if (hold_ == 0 && post(Request::hand_back, k_hand_back_delay)) ++hand_backs_pending_;
}

void WindowShell::blocked_window_pressed() {
    if (hold_ == 0) post(Request::bring_modal, std::chrono::milliseconds{0});
}

bool WindowShell::load_start_window() {
    if (!load_window(Window::main, false, std::nullopt)) fatal_error(gbk_from_utf8(k_start_window_failed));
    lifecycle_.loop_started();
    return !lifecycle_.empty();
}

void WindowShell::run_operation(void (*operation)()) {
    bool exhausted = false;
    try {
        operation();
    } catch (const std::bad_alloc&) {
        exhausted = true;  // what the operation held is released by now
    }
    if (exhausted) memory_exhausted();
}

bool WindowShell::create(Window window, int id, bool modal) {
    // Clicks wait while the window is made.
    ++hold_;
    bool made = false;
    try {
        made = make_window(window, id, modal);
    } catch (...) {
        made = false;
    }
    --hold_;
    if (made) {
        // The form's own texts are never announced.
        const ui::Form& form = ui::form_of(window);
        Announcements live(form);
        ControlPort& port = controls(window);
        for (const ui::Control& c : form.controls) {
            const std::string* text = c.announce ? port.held_text(c.name) : nullptr;
            if (text) live.written(c.name, {}, *text);
            // A box shows its form text from the start, as it shows a write.
            if (c.kind == ui::Kind::edit_box) port.show_from_start(c.name);
        }
        live.built();
        announcements_.insert_or_assign(window, std::move(live));
    }
    return made;
}

void WindowShell::run_created(Window window) {
    // The created operation sees every control with its form text, and what it
    // writes is on screen the first time the window shows.
    run_operation(ui::form_of(window).created);
}

void WindowShell::show(Window window, bool modal) {
    show_window(window, modal);
    // What the loading wrote into the live texts, said as the window shows.
    auto it = announcements_.find(window);
    if (it == announcements_.end()) return;
    for (const Announcement& due : it->second.shown(modal && modal_reads_as_dialog()))
        announce(window, due.control, due.text);
}

void WindowShell::bury(Window window) {
    announcements_.erase(window);
    retire_window(window);
    ++retired_;
    if (running_clicks_ == 0) post_destroy();
}

void WindowShell::post_destroy() { post(Request::destroy, std::chrono::milliseconds{0}); }

void WindowShell::post_drain() {
    // Set only once the request is really on its way: a failed post leaves
    // the next queued request to try again.
    if (!drain_posted_) drain_posted_ = post(Request::drain, std::chrono::milliseconds{0});
}

void WindowShell::quit(int status) {
    ++hold_;  // nothing of the program runs any more
    quit_loop(status);
}

}  // namespace tallaro
