/*
 * Keeps at most one live instance for each window and decides when it is created, blocked,
 * destroyed and when the program quits, leaving the real work to host_. Each instance gets a fresh
 * id, so a request or wait that outlives its instance cannot hit a successor. destroy() only marks
 * and queues, and drain() destroys later, while close() destroys at once. A modal load() stays
 * inside a nested loop until destroy_instance() or a pending quit ends its wait.
 */
#include "app/window_lifecycle.h"

#include <algorithm>

namespace tallaro {

const WindowLifecycle::Instance* WindowLifecycle::find(Window window) const {
    auto it = instances_.find(window);
    return it == instances_.end() ? nullptr : &it->second;
}

WindowLifecycle::Instance* WindowLifecycle::current(Window window, int id) {
    auto it = instances_.find(window);
    return it == instances_.end() || it->second.id != id ? nullptr : &it->second;
}

bool WindowLifecycle::takes_input(Window window, int id) const {
    const Instance* inst = find(window);
    return inst && inst->id == id && inst->enabled;
}

// The innermost wait can outlive its instance until its loop returns; there is then no modal
// window to name.
std::optional<Window> WindowLifecycle::modal_window() const {
    if (waits_.empty()) return std::nullopt;
    for (const auto& [window, inst] : instances_) {
        if (inst.id == waits_.back().id) return window;
    }
    return std::nullopt;
}

std::optional<Window> WindowLifecycle::newest() const {
    std::optional<Window> found;
    int found_id = 0;
    for (const auto& [window, inst] : instances_) {
        if (!inst.marked && inst.id > found_id) {
            found = window;
            found_id = inst.id;
        }
    }
    return found;
}

bool WindowLifecycle::wait_ended(int wait) const {
    auto it = std::find_if(waits_.begin(), waits_.end(), [wait](const Wait& w) { return w.id == wait; });
    return it == waits_.end() || it->ending;
}

bool WindowLifecycle::load(Window window, bool modal, std::optional<Window> owner) {
    if (auto it = instances_.find(window); it != instances_.end()) {
        if (!it->second.marked) {
            host_.raise_window(window, true);
            return true;
        }
        // The old instance's queued request stays behind; drain() skips it because the new
        // instance has another id.
        destroy_instance(window);
    }
    if (!modal && owner && !loaded(*owner)) return false;

    const int id = next_id_;
    if (!host_.create(window, id, modal)) return false;
    ++next_id_;
    instances_[window] = Instance{};
    instances_[window].id = id;

    // The created operation may destroy its own window, or load it anew.
    host_.run_created(window);
    // An instance that destroy() has only marked is still current here: it is shown, and goes when
    // its request is drained.
    if (!current(window, id)) return true;

    host_.show(window, modal);
    if (!modal) return true;

    Instance& self = instances_.at(window);
    self.modal = true;
    for (auto& [other, other_inst] : instances_) {
        if (other == window) continue;
        // The earlier state is kept for nested modals: if B blocked A and C then blocks both, C
        // records A as disabled and B as enabled, so closing C frees B alone.
        self.disabled_list.push_back({other, other_inst.id, other_inst.enabled});
        set_enabled(other, other_inst, false);
    }

    self.waiting = true;
    waits_.push_back({id, false});
    struct Pop {
        std::vector<Wait>& waits;
        ~Pop() { waits.pop_back(); }
    };
    {
        // Nested loops return innermost first, so the last entry is this call's own; the guard
        // removes it even when an exception leaves the loop.
        Pop pop{waits_};
        host_.run_nested_loop(id);
    }
    if (Instance* inst = current(window, id)) inst->waiting = false;
    // The instance may be long gone; the outer loop takes what is queued.
    if (!requests_.empty()) host_.post_drain();
    return true;
}

bool WindowLifecycle::destroy(Window window) {
    auto it = instances_.find(window);
    if (it == instances_.end()) return false;
    it->second.marked = true;
    queue(Queued{Queued::destroy, window, it->second.id, 0});
    return true;
}

void WindowLifecycle::close(Window window, int id) {
    if (!takes_input(window, id)) return;
    destroy_instance(window);
}

void WindowLifecycle::queue(Queued request) {
    requests_.push_back(request);
    host_.post_drain();
}

void WindowLifecycle::drain() {
    if (keeping_) return;
    while (!requests_.empty()) {
        const Queued r = requests_.front();
        if (r.kind == Queued::quit) {
            // The quit request stays queued while one wait ends per drain: with waits 4 and 7, 7
            // ends first, its load() posts another drain, then 4 ends, and only then does the host
            // quit.
            if (!waits_.empty()) {
                end_wait(waits_.back().id);
                return;
            }
            requests_.pop_front();
            host_.quit(r.status);
            return;
        }
        requests_.pop_front();
        Instance* inst = current(r.window, r.id);
        if (!inst || !inst->marked) continue;
        inst->marked = false;
        destroy_instance(r.window);
    }
}

void WindowLifecycle::destroy_instance(Window window) {
    // The window must be loaded. Taken out of the map first, it is missed by the loops and the
    // emptiness test below, while the node keeps its data alive.
    auto node = instances_.extract(window);
    const Instance& inst = node.mapped();
    if (inst.modal) {
        // Only the instances it blocked get their state back: a window loaded
        // anew since was never blocked by it.
        for (const Disabled& d : inst.disabled_list) {
            if (Instance* other = current(d.window, d.id)) set_enabled(d.window, *other, d.was_enabled);
        }
    }
    host_.bury(window);
    if (inst.waiting) end_wait(inst.id);
    if (inst.modal) {
        // Input goes back to the window that is left, which may be new.
        for (const auto& [other, other_inst] : instances_) {
            if (other_inst.enabled) host_.raise_window(other, false);
        }
    }
    if (loop_started_ && instances_.empty()) queue(Queued{Queued::quit, window, 0, 0});
}

void WindowLifecycle::set_enabled(Window window, Instance& inst, bool enabled) {
    inst.enabled = enabled;
    host_.set_window_blocked(window, !enabled);
}

void WindowLifecycle::end_wait(int wait) {
    for (Wait& w : waits_) {
        // Only flagged here; load() removes the entry once its loop returns. An outer wait flagged
        // early still has to let the inner loops finish.
        if (w.id == wait) w.ending = true;
    }
    host_.end_nested_loop(wait);
}

}  // namespace tallaro
