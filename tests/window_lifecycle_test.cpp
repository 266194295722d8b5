// The window lifecycle's rules that no path of the register logic reaches
// today, against a host that records what the toolkit is asked to do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window_lifecycle.h"

namespace tallaro {
namespace {

constexpr Window k_main = Window::main;
constexpr Window k_checkout = Window::checkout;

std::string name(Window w) { return w == k_main ? "main" : "checkout"; }

class RecordingHost final : public WindowHost {
public:
    std::vector<std::string> calls;
    std::function<void(Window)> making;
    std::function<void(Window)> created;
    std::function<void(int)> waiting;

    bool create(Window w, int id, bool) override {
        calls.push_back("create " + name(w) + " " + std::to_string(id));
        if (making) making(w);
        return true;
    }
    void run_created(Window w) override {
        if (created) created(w);
    }
    void show(Window w, bool modal) override { calls.push_back("show " + name(w) + (modal ? " modal" : "")); }
    void bury(Window w) override { calls.push_back("bury " + name(w)); }
    void post_drain() override {}
    void quit(int status) override { calls.push_back("quit " + std::to_string(status)); }
    void raise_window(Window w, bool restore) override {
        calls.push_back((restore ? "forward " : "activate ") + name(w));
    }
    void set_window_blocked(Window w, bool blocked) override {
        calls.push_back((blocked ? "block " : "unblock ") + name(w));
    }
    void run_nested_loop(int wait) override {
        calls.push_back("wait " + std::to_string(wait));
        if (waiting) waiting(wait);
        calls.push_back("wait " + std::to_string(wait) + " over");
    }
    void end_nested_loop(int wait) override { calls.push_back("end wait " + std::to_string(wait)); }
};

using Calls = std::vector<std::string>;

TEST(WindowLifecycle, NonModalLoadNeedsItsOwnerLoaded) {
    RecordingHost host;
    WindowLifecycle lifecycle(host);
    EXPECT_FALSE(lifecycle.load(k_checkout, false, k_main));
    EXPECT_TRUE(host.calls.empty()) << "nothing is made";
    EXPECT_TRUE(lifecycle.load(k_main, false, std::nullopt));
    EXPECT_TRUE(lifecycle.load(k_checkout, false, k_main));
    EXPECT_EQ(lifecycle.find(k_checkout)->id, 2) << "the failed load took no id";
    EXPECT_TRUE(lifecycle.load(k_main, false, std::nullopt));
    EXPECT_EQ(host.calls,
              (Calls{"create main 1", "show main", "create checkout 2", "show checkout", "forward main"}));
}

// A modal window being made belongs to the window loaded last and still
// to stay: the main window, also the fresh one loaded at the end of a bill
// while the old one and the checkout wait for their destruction.
TEST(WindowLifecycle, NewestIsTheWindowAModalOneIsMadeInFrontOf) {
    RecordingHost host;
    WindowLifecycle lifecycle(host);
    EXPECT_EQ(lifecycle.newest(), std::nullopt);
    std::vector<std::optional<Window>> seen;
    host.making = [&](Window) { seen.push_back(lifecycle.newest()); };
    host.waiting = [&](int) {
        EXPECT_EQ(lifecycle.newest(), k_checkout);
        lifecycle.destroy(k_main);
        EXPECT_EQ(lifecycle.newest(), k_checkout) << "a window whose destruction is queued";
        lifecycle.load(k_main, false, std::nullopt);
        EXPECT_EQ(lifecycle.newest(), k_main) << "the fresh main window";
        lifecycle.destroy(k_checkout);
        lifecycle.drain();
    };
    lifecycle.load(k_main, false, std::nullopt);
    lifecycle.load(k_checkout, true, std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::optional<Window>>{std::nullopt, k_main, k_checkout}));
    EXPECT_EQ(lifecycle.newest(), k_main);
}

// The created operation may queue its own window's destruction, or replace
// it: the load then neither shows nor blocks with the instance it made.
TEST(WindowLifecycle, CreatedOperationMayReplaceItsOwnWindow) {
    struct Row {
        const char* name;
        bool modal;
        Calls calls;
    };
    const Row rows[] = {
        {"non-modal", false, {"create main 1", "bury main", "create main 2", "show main"}},
        {"modal", true, {"create main 1", "bury main", "create main 2", "show main"}},
    };
    for (const Row& row : rows) {
        RecordingHost host;
        WindowLifecycle lifecycle(host);
        bool replaced = false;
        host.created = [&](Window w) {
            if (replaced) return;
            replaced = true;
            ASSERT_TRUE(lifecycle.destroy(w));
            lifecycle.load(w, false, std::nullopt);
        };
        EXPECT_TRUE(lifecycle.load(k_main, row.modal, std::nullopt)) << row.name;
        EXPECT_EQ(host.calls, row.calls) << row.name;
        ASSERT_TRUE(lifecycle.loaded(k_main));
        EXPECT_FALSE(lifecycle.find(k_main)->marked) << row.name;
        lifecycle.drain();  // the old instance's request leaves the new one
        EXPECT_TRUE(lifecycle.loaded(k_main)) << row.name;
    }
}

// A queued destruction is for the instance that asked for it: a window loaded
// anew and destroyed again goes in its own turn, after what was queued before.
TEST(WindowLifecycle, QueuedDestructionsGoInTheOrderTheyWereAskedFor) {
    RecordingHost host;
    WindowLifecycle lifecycle(host);
    lifecycle.load(k_main, false, std::nullopt);
    lifecycle.load(k_checkout, false, std::nullopt);
    lifecycle.destroy(k_main);
    lifecycle.load(k_main, false, std::nullopt);  // the marked one goes at once
    lifecycle.destroy(k_checkout);
    lifecycle.destroy(k_main);
    host.calls.clear();
    lifecycle.drain();
    EXPECT_EQ(host.calls, (Calls{"bury checkout", "bury main"}));
    EXPECT_TRUE(lifecycle.empty());
}

// Losing the last window inside a modal wait ends the wait; the quit request
// waits for the outermost loop. Before the loop has started there is none.
TEST(WindowLifecycle, LastWindowGoneInsideAModalWaitQuitsFromTheOutermostLoop) {
    RecordingHost host;
    WindowLifecycle lifecycle(host);
    lifecycle.load(k_main, false, std::nullopt);
    lifecycle.destroy(k_main);
    lifecycle.drain();
    EXPECT_FALSE(lifecycle.pending()) << "no quit before the loop has started";

    lifecycle.load(k_main, false, std::nullopt);
    lifecycle.loop_started();
    host.calls.clear();
    host.waiting = [&](int wait) {
        lifecycle.destroy(k_checkout);
        lifecycle.destroy(k_main);
        lifecycle.drain();
        EXPECT_TRUE(lifecycle.wait_ended(wait));
        EXPECT_TRUE(lifecycle.pending()) << "the quit request stays";
    };
    EXPECT_TRUE(lifecycle.load(k_checkout, true, std::nullopt));
    EXPECT_TRUE(lifecycle.pending());
    lifecycle.drain();
    EXPECT_EQ(host.calls, (Calls{"create checkout 3", "show checkout modal", "block main", "wait 3", "unblock main",
                                 "bury checkout", "end wait 3", "activate main", "bury main", "end wait 3",
                                 "wait 3 over", "quit 0"}));
    EXPECT_FALSE(lifecycle.pending());
}

}  // namespace
}  // namespace tallaro
