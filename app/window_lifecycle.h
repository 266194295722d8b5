#pragma once
// The life of the window instances, without any toolkit: which instance of a
// window is loaded (at most one each), loading and marking, the queue of
// destruction and quit requests and how it is drained, the windows a modal
// window blocks and their restore, which window is modal and when its wait
// ends. The shared shell (app/window_shell.h) carries it out through every
// host's primitives; WindowHost is what the lifecycle asks of it.

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "app/window_ops.h"

namespace tallaro {

// What the lifecycle asks of the shell that carries it out. A window named
// here is the one whose instance the lifecycle has just created, or has
// loaded. The first part is the shell's own, around what the toolkit does;
// the second is the toolkit's, each a primitive every host writes
// (app/window_shell.h), which the lifecycle asks for directly.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Makes the window of instance `id` from its form (its events carry that
    // id), to be shown modal or not. False when that fails.
    virtual bool create(Window window, int id, bool modal) = 0;
    // Runs the window form's created operation.
    virtual void run_created(Window window) = 0;
    // Puts a fresh window on screen, on top and with the input; a modal one
    // stays off the taskbar.
    virtual void show(Window window, bool modal) = 0;
    // The window's instance is gone: the window goes, when nothing of it runs.
    virtual void bury(Window window) = 0;
    // drain() is to run soon, from the event loop, after the events already
    // queued.
    virtual void post_drain() = 0;
    // Ends the event loop with this status.
    virtual void quit(int status) = 0;

    // Raises the window and gives it the input; restores it first when
    // `restore` and it is minimised.
    virtual void raise_window(Window window, bool restore) = 0;
    // A blocked window takes no input and says so to accessibility tools.
    virtual void set_window_blocked(Window window, bool blocked) = 0;
    // Takes events until end_nested_loop(wait) has been asked and the
    // current event is over. Loops nest: the innermost returns first.
    virtual void run_nested_loop(int wait) = 0;
    virtual void end_nested_loop(int wait) = 0;
};

class WindowLifecycle {
public:
    // A window that a modal window blocked, as it was then.
    struct Disabled {
        Window window;
        int id;
        bool was_enabled;
    };
    struct Instance {
        int id = 0;
        bool marked = false;  // its destruction is queued
        bool modal = false;
        bool enabled = true;   // false while a modal window blocks it
        bool waiting = false;  // its modal wait runs
        std::vector<Disabled> disabled_list;
    };

    explicit WindowLifecycle(WindowHost& host) : host_(host) {}
    WindowLifecycle(const WindowLifecycle&) = delete;
    WindowLifecycle& operator=(const WindowLifecycle&) = delete;

    // WindowOps::load_window. A loaded, unmarked window is only brought
    // forward; a marked one is destroyed first and loaded anew. A modal load
    // blocks every other window and returns once its wait has ended.
    bool load(Window window, bool modal, std::optional<Window> owner);
    // WindowOps::destroy_window: marks the instance and queues its
    // destruction. False when the window is not loaded.
    bool destroy(Window window);
    // The window manager asks instance `id` to close: it goes at once, unless
    // it has been replaced since or a modal window blocks it.
    void close(Window window, int id);
    // Takes the queued requests in order. A destruction request is for the
    // instance that made it: a window loaded anew since keeps its place. A
    // quit request inside a modal wait ends that wait and stays queued for
    // the loop outside.
    void drain();
    bool pending() const { return !requests_.empty(); }

    // From now on losing the last window asks the event loop to quit.
    void loop_started() { loop_started_ = true; }
    // The fatal error box is up: nothing queued is taken any more (a quit
    // request would end the box's wait before anyone has read it).
    void keep_requests() { keeping_ = true; }

    const Instance* find(Window window) const;
    bool loaded(Window window) const { return instances_.count(window) != 0; }
    bool empty() const { return instances_.empty(); }
    // Instance `id` of the window is loaded and not blocked: its clicks run.
    bool takes_input(Window window, int id) const;
    // The window whose modal wait is the innermost one, if it is still loaded.
    std::optional<Window> modal_window() const;
    // The window loaded last whose destruction is not queued: the one a
    // modal window being made will block, and on Windows belong to.
    std::optional<Window> newest() const;
    // The wait has been asked to end, or is over.
    bool wait_ended(int wait) const;

private:
    // A destruction or quit request, queued until the drain takes it.
    struct Queued {
        enum Kind { destroy, quit } kind;
        Window window;
        int id;
        int status;
    };
    struct Wait {
        int id;  // of the modal instance
        bool ending;
    };

    Instance* current(Window window, int id);
    void destroy_instance(Window window);
    void set_enabled(Window window, Instance& inst, bool enabled);
    void end_wait(int wait);
    void queue(Queued request);

    WindowHost& host_;
    std::map<Window, Instance> instances_;
    std::deque<Queued> requests_;
    std::vector<Wait> waits_;  // innermost last
    int next_id_ = 1;
    bool loop_started_ = false;
    bool keeping_ = false;
};

}  // namespace tallaro
