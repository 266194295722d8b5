// The shell's behaviour, one table for every host (see tests/shell_table.h):
// which clicks run, the Tab cycle of both forms, what each road of input
// puts into each kind of box (a paste's first line, no length limit), the
// caret a write leaves, what screen readers hear, the hand-back to the
// modal window and nothing in front of the error box, the queued
// destruction at the end of a bill and the end of the modal wait, close
// requests. The texts are the forms' and the register logic's.

#include "tests/shell_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace tallaro::support {
namespace {

constexpr Window k_main = Window::main;
constexpr Window k_checkout = Window::checkout;

// ASCII input as the UTF-8 a box shows.
std::string utf8(std::u16string_view ascii) { return std::string(ascii.begin(), ascii.end()); }

class ShellTable : public ::testing::Test {
protected:
    void SetUp() override {
        driver = make_shell_driver();
        ASSERT_TRUE(driver);
    }
    void TearDown() override { driver.reset(); }

    std::unique_ptr<ShellDriver> driver;
};

// --- Which clicks run ---

// While the hold is up (a window being made, the error box, the end of the
// program) a real click runs nothing; the windows still take it. The same
// click runs first, to show that it arrives.
TEST_F(ShellTable, NoClickRunsUnderTheHold) {
    driver->click(k_main, "按钮1");
    driver->click(k_main, "按钮6");
    ASSERT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; })) << "the click never ran";
    driver->hold();
    driver->click(k_main, "按钮6");
    driver->settle();  // whatever the click queued
    EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
}

TEST_F(ShellTable, ClickRunsItsOperation) {
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(
        driver->wait_until([&] { return driver->text(k_main, "编辑框1").find("初始化完成") != std::string::npos; }));
    driver->click(k_main, "按钮6");
    EXPECT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; }));
}

// A click on the blocked main window runs nothing while the checkout is
// open; the same click ran before it opened.
TEST_F(ShellTable, NoClickRunsOnTheBlockedWindow) {
    driver->click(k_main, "按钮1");
    driver->click(k_main, "按钮6");
    ASSERT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; })) << "the click never ran";
    EXPECT_TRUE(driver->with_checkout([&] {
        driver->click(k_main, "按钮6");
        driver->settle();
        EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
        driver->close_request(k_checkout);
    }));
    EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
}

// A tool's press (a screen reader's) on a button of the blocked main window
// is refused at once and runs nothing; the same press ran before the
// checkout opened.
TEST_F(ShellTable, ToolPressOnTheBlockedWindowIsRefused) {
    driver->click(k_main, "按钮1");
    ASSERT_TRUE(driver->wait_until([&] { return driver->tool_press(k_main, "按钮6"); }))
        << "the press never arrived";
    ASSERT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; }));
    EXPECT_TRUE(driver->with_checkout([&] {
        EXPECT_FALSE(driver->tool_press(k_main, "按钮6")) << "the blocked window's button took the press";
        driver->settle();
        EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
        driver->close_request(k_checkout);
    }));
    EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
}

// --- Where the focus goes ---

// 开始收银 disables itself under the focus and enables the bill's buttons:
// the focus goes on along the Tab cycle as it stands once the click is
// over, to 开始结账, not to a control that was the next one before.
TEST_F(ShellTable, DisablingTheFocusHandsItOnOnceTheOperationIsOver) {
    ASSERT_TRUE(driver->wait_until([&] { return driver->focus(k_main) == "按钮1"; }))
        << "the main window starts on " << driver->focus(k_main);
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(driver->wait_until([&] { return driver->focus(k_main) == "按钮2"; }))
        << "the focus is on " << driver->focus(k_main);
}

// The Tab key walks nothing on a window the checkout blocks; the same key
// moved its focus before.
TEST_F(ShellTable, TabMovesNothingOnTheBlockedWindow) {
    driver->click(k_main, "按钮1");
    ASSERT_TRUE(driver->wait_until([&] { return driver->focus(k_main) == "按钮2"; }));
    driver->tab(k_main, false);
    ASSERT_TRUE(driver->wait_until([&] { return driver->focus(k_main) == "按钮3"; })) << "the key never arrived";
    EXPECT_TRUE(driver->with_checkout([&] {
        const std::string before = driver->focus(k_main);
        driver->tab(k_main, false);
        driver->settle();
        EXPECT_EQ(driver->focus(k_main), before);
        driver->close_request(k_checkout);
    }));
}

// --- The Tab cycle: reverse form order, disabled controls skipped ---

struct TabCase {
    const char* name;
    bool bill_started;
    bool in_checkout;
    bool backwards;
    std::vector<const char*> cycle;  // from the focus the window starts with, back to it
};
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

class TabCycle : public ShellTable, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabCycle, WalksTheFormsCycle) {
    const TabCase& c = GetParam();
    const Window w = c.in_checkout ? k_checkout : k_main;
    const auto walk = [&] {
        ASSERT_TRUE(driver->wait_until([&] { return driver->focus(w) == c.cycle.front(); }))
            << "starts on " << driver->focus(w);
        std::vector<std::string> seen{driver->focus(w)};
        for (std::size_t i = 1; i < c.cycle.size(); ++i) {
            const std::string before = driver->focus(w);
            driver->tab(w, c.backwards);
            driver->wait_until([&] { return driver->focus(w) != before; });
            seen.push_back(driver->focus(w));
        }
        EXPECT_EQ(seen, std::vector<std::string>(c.cycle.begin(), c.cycle.end()));
    };
    if (c.bill_started) {
        driver->click(k_main, "按钮1");
        driver->wait_until([&] { return driver->focus(k_main) == "按钮2"; });
    }
    if (!c.in_checkout) {
        walk();
        return;
    }
    EXPECT_TRUE(driver->with_checkout([&] {
        walk();
        driver->close_request(k_checkout);
    }));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Host, TabCycle, ::testing::Values(
    TabCase{"MainBeforeABill", false, false, false, {"按钮1", "编辑框2", "按钮14", "编辑框3", "按钮1"}},
    TabCase{"MainBeforeABillBackwards", false, false, true, {"按钮1", "编辑框3", "按钮14", "编辑框2", "按钮1"}},
    TabCase{"MainDuringABill", true, false, false,
            {"按钮2", "按钮3", "按钮4", "按钮5", "按钮6", "按钮7", "按钮8", "按钮9", "按钮10", "按钮11", "按钮12",
             "编辑框2", "按钮13", "按钮14", "编辑框3", "按钮2"}},
    TabCase{"MainDuringABillBackwards", true, false, true,
            {"按钮2", "编辑框3", "按钮14", "按钮13", "编辑框2", "按钮12", "按钮11", "按钮10", "按钮9", "按钮8",
             "按钮7", "按钮6", "按钮5", "按钮4", "按钮3", "按钮2"}},
    TabCase{"Checkout", true, true, false, {"编辑框1", "按钮1", "按钮2", "编辑框1"}},
    TabCase{"CheckoutBackwards", true, true, true, {"编辑框1", "按钮2", "按钮1", "编辑框1"}}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// --- What each road puts into a box ---

struct InputCase {
    const char* name;
    bool in_checkout;  // the checkout is open (the main window blocked)
    Window window;
    const char* control;
    InputRoad road;
    std::u16string_view input;
    const char* shown;  // UTF-8
    // For a row where nothing goes in: a box of that window that takes the
    // same input, to show first that it arrives.
    const char* marker = nullptr;
    Window marker_window = Window::main;
};
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class Input : public ShellTable, public ::testing::WithParamInterface<InputCase> {};

TEST_P(Input, GoesInAsTheRuleSays) {
    const InputCase& c = GetParam();
    if (const std::optional<std::string> why = driver->no_road(c.road)) GTEST_SKIP() << *why;
    const auto put = [&] {
        if (c.marker) {
            driver->focus_on(c.marker_window, c.marker);
            driver->insert(c.marker_window, c.marker, c.road, c.input);
            ASSERT_TRUE(driver->wait_until([&] { return driver->text(c.marker_window, c.marker) == utf8(c.input); }))
                << "the input never arrived: " << c.marker << " shows " << driver->text(c.marker_window, c.marker);
        }
        driver->focus_on(c.window, c.control);
        driver->insert(c.window, c.control, c.road, c.input);
        driver->wait_until([&] { return driver->text(c.window, c.control) == c.shown; });
        const std::string shown = driver->text(c.window, c.control);
        if (std::string_view(c.shown).size() > 80) {
            // A long text is told by its length, not printed whole.
            EXPECT_EQ(shown.size(), std::string_view(c.shown).size());
            EXPECT_TRUE(shown == c.shown);
        } else {
            EXPECT_EQ(shown, c.shown);
        }
    };
    if (!c.in_checkout) {
        put();
        return;
    }
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(driver->with_checkout([&] {
        put();
        driver->close_request(k_checkout);
    }));
}

// Longer than any toolkit's default limit of a box (Qt's 32767, the Windows
// edit control's 30000).
const std::u16string k_long_paste(40000, u'7');
const std::string k_long_paste_shown(40000, '7');

constexpr auto typed = InputRoad::typed;
constexpr auto composed = InputRoad::composed;
constexpr auto pasted = InputRoad::pasted;
constexpr auto dropped = InputRoad::dropped;
constexpr auto outside = InputRoad::set_from_outside;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Host, Input, ::testing::Values(
    // A number box: typed and composed text through the filter, a paste or a
    // drop as it is, a tool's or another program's text as typed.
    InputCase{"NumberTypedFiltered", false, k_main, "编辑框2", typed, u"a1１.5-x", "1.5-"},
    InputCase{"NumberComposedFiltered", false, k_main, "编辑框2", composed, u"１2元.5a", "2.5"},
    InputCase{"NumberPasteAsItIs", false, k_main, "编辑框2", pasted, u"１２．５元", "１２．５元"},
    InputCase{"NumberDropAsItIs", false, k_main, "编辑框2", dropped, u"3元", "3元"},
    InputCase{"NumberFromOutsideAsTyped", false, k_main, "编辑框2", outside, u"x1.5元", "1.5"},
    // A box has no length limit.
    InputCase{"PasteHasNoLengthLimit", false, k_main, "编辑框2", pasted, k_long_paste, k_long_paste_shown.c_str()},
    // A one-line box takes the first line of a paste or a drop.
    InputCase{"PasteKeepsItsFirstLine", false, k_main, "编辑框2", pasted, u"12\r\n34", "12"},
    InputCase{"DropKeepsItsFirstLine", false, k_main, "编辑框2", dropped, u"5元\n6", "5元"},
    InputCase{"CheckoutPasteKeepsItsFirstLine", true, k_checkout, "编辑框1", pasted, u"20\n", "20"},
    InputCase{"CheckoutNumberTypedFiltered", true, k_checkout, "编辑框1", typed, u"2a0", "20"},
    // A read-only box keeps its text, whatever the road; the number box
    // beside it takes the same.
    InputCase{"ReadOnlyTyped", false, k_main, "编辑框3", typed, u"5", "", "编辑框2"},
    InputCase{"ReadOnlyComposed", false, k_main, "编辑框3", composed, u"5", "", "编辑框2"},
    InputCase{"ReadOnlyPasted", false, k_main, "编辑框3", pasted, u"5", "", "编辑框2"},
    InputCase{"ReadOnlyDropped", false, k_main, "编辑框3", dropped, u"5", "", "编辑框2"},
    InputCase{"ReadOnlyFromOutside", false, k_main, "编辑框3", outside, u"5", "", "编辑框2"},
    // A blocked window takes nothing; the checkout blocking it takes the same.
    InputCase{"BlockedTyped", true, k_main, "编辑框2", typed, u"7", "", "编辑框1", k_checkout},
    InputCase{"BlockedPasted", true, k_main, "编辑框2", pasted, u"7", "", "编辑框1", k_checkout},
    InputCase{"BlockedFromOutside", true, k_main, "编辑框2", outside, u"7", "", "编辑框1", k_checkout}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// --- What screen readers hear ---

// One bill, each announcement once and only what is new: the log as the
// bill starts, each entry's line alone, the amount due as the checkout
// opens (unless the host reads it as a dialog, which says it whole), the
// amount received and the change as it settles. The form's own texts, and
// the fresh main window's, are never announced.
TEST_F(ShellTable, WhatScreenReadersHearOfABill) {
    const auto heard_since = [&](std::size_t from) {
        const std::vector<std::string> all = driver->announced();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                                        all.end());
    };
    EXPECT_EQ(driver->announced(), std::vector<std::string>{}) << "the form's own texts";
    driver->click(k_main, "按钮1");
    ASSERT_TRUE(driver->wait_until([&] { return !driver->announced().empty(); }))
        << "nothing said as the bill starts";
    driver->settle();
    ASSERT_EQ(driver->announced().size(), 1u);
    EXPECT_EQ(driver->announced()[0].rfind("编辑框1: 当前时间：", 0), 0u) << driver->announced()[0];
    EXPECT_NE(driver->announced()[0].find("初始化完成，开始收银："), std::string::npos) << driver->announced()[0];

    driver->click(k_main, "按钮6");
    ASSERT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; }));
    driver->settle();
    EXPECT_EQ(heard_since(1), std::vector<std::string>{"编辑框1: 第1件商品，金额 2.0 元"});

    EXPECT_TRUE(driver->with_checkout([&] {
        driver->settle();
        const std::vector<std::string> due =
            driver->checkout_reads_as_dialog() ? std::vector<std::string>{}
                                               : std::vector<std::string>{"标签2: 应收金额 2 元人民币"};
        EXPECT_EQ(heard_since(2), due);
        const std::size_t before = driver->announced().size();
        driver->focus_on(k_checkout, "编辑框1");
        driver->insert(k_checkout, "编辑框1", InputRoad::typed, u"10");
        driver->click(k_checkout, "按钮1");
        EXPECT_TRUE(driver->wait_until([&] { return driver->announced().size() >= before + 2; }));
        driver->settle();
        EXPECT_EQ(heard_since(before),
                  (std::vector<std::string>{"标签3: 实收金额 10 元人民币", "标签5: 找零金额 8 元人民币"}));
        driver->click(k_checkout, "按钮2");
        EXPECT_TRUE(driver->wait_until([&] { return !driver->shell().loaded(k_checkout); }));
    }));
    const std::size_t after_bill = driver->announced().size();
    driver->settle();
    EXPECT_EQ(heard_since(after_bill), std::vector<std::string>{}) << "the fresh main window";
}

// --- What a write leaves ---

// A write leaves an edit box's caret at its start, whatever the toolkit
// leaves after setting a text: the total and the log after each entry.
TEST_F(ShellTable, AWriteLeavesTheCaretAtTheStart) {
    driver->click(k_main, "按钮1");
    for (int i = 0; i < 3; ++i) driver->click(k_main, "按钮6");
    ASSERT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "6"; }));
    EXPECT_EQ(driver->caret(k_main, "编辑框3"), 0u);
    EXPECT_EQ(driver->caret(k_main, "编辑框1"), 0u);
}

// --- The modal window and the blocked one ---

// The blocked window, activated (from the taskbar, say), hands the
// activation back to the checkout after a short delay.
TEST_F(ShellTable, ActivatedBlockedWindowHandsBack) {
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(driver->with_checkout([&] {
        const int run = driver->shell().hand_backs_run();
        driver->activate(k_main);
        EXPECT_TRUE(driver->wait_until([&] {
            return driver->shell().hand_backs_run() > run && !driver->shell().hand_back_pending();
        })) << "no hand-back";
        EXPECT_TRUE(driver->wait_until([&] { return driver->active(k_checkout); })) << "the checkout is not active";
        driver->close_request(k_checkout);
    }));
}

// A checkout the cashier minimised stays so when the main window is
// activated; a press on the main window brings it back.
TEST_F(ShellTable, MinimisedCheckoutStaysUntilAPress) {
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(driver->with_checkout([&] {
        driver->minimise(k_checkout);
        ASSERT_TRUE(driver->wait_until([&] { return driver->minimised(k_checkout); }));
        const int run = driver->shell().hand_backs_run();
        driver->activate(k_main);
        EXPECT_TRUE(driver->wait_until([&] {
            return driver->shell().hand_backs_run() > run && !driver->shell().hand_back_pending();
        })) << "no hand-back";
        EXPECT_TRUE(driver->minimised(k_checkout)) << "the hand-back undid the cashier's minimise";
        driver->press(k_main);
        EXPECT_TRUE(driver->wait_until([&] { return !driver->minimised(k_checkout) && driver->active(k_checkout); }))
            << "the press did not bring the checkout back";
        driver->close_request(k_checkout);
    }));
}

// While the hold is up (the error box above all) nothing comes in front of
// it: neither a press on the blocked main window nor its activation brings
// the minimised checkout back. Once the hold is down the same press does.
TEST_F(ShellTable, NothingComesForwardUnderTheHold) {
    driver->click(k_main, "按钮1");
    EXPECT_TRUE(driver->with_checkout([&] {
        // A step that fails leaves the rest out; the checkout closes anyway.
        [&] {
            // Minimised as in the row above, the hand-back that the window
            // manager's activation of the main window asks for over.
            driver->minimise(k_checkout);
            ASSERT_TRUE(driver->wait_until([&] { return driver->minimised(k_checkout); }));
            int run = driver->shell().hand_backs_run();
            driver->activate(k_main);
            ASSERT_TRUE(driver->wait_until([&] {
                return driver->shell().hand_backs_run() > run && !driver->shell().hand_back_pending();
            }));
            ASSERT_TRUE(driver->minimised(k_checkout));
            driver->hold();
            run = driver->shell().hand_backs_run();
            driver->press(k_main);
            driver->activate(k_main);
            driver->settle();
            EXPECT_FALSE(driver->shell().hand_back_pending());
            EXPECT_EQ(driver->shell().hand_backs_run(), run);
            EXPECT_TRUE(driver->minimised(k_checkout)) << "the checkout came forward under the hold";
            driver->release_hold();
            driver->press(k_main);
            EXPECT_TRUE(driver->wait_until([&] { return !driver->minimised(k_checkout); }))
                << "the press never arrived";
        }();
        driver->close_request(k_checkout);
    }));
}

// 结束该账单: the old main window's destruction is queued, a fresh one is
// made at once, the checkout's queued destruction ends the modal wait, and
// the click that opened the checkout returns.
TEST_F(ShellTable, EndOfABillEndsTheWaitWithAFreshMainWindow) {
    driver->click(k_main, "按钮1");
    driver->click(k_main, "按钮6");
    EXPECT_TRUE(driver->with_checkout([&] {
        driver->click(k_checkout, "按钮2");
        EXPECT_TRUE(driver->wait_until([&] { return !driver->shell().loaded(k_checkout); }));
    }));
    EXPECT_FALSE(driver->shell().loaded(k_checkout));
    ASSERT_TRUE(driver->shell().loaded(k_main));
    EXPECT_EQ(driver->text(k_main, "编辑框1"), "请点击下方开始收银，然后进行操作");
    EXPECT_EQ(driver->text(k_main, "编辑框3"), "");
    EXPECT_EQ(driver->shell().hold_count(), 0);
    driver->click(k_main, "按钮1");
    driver->click(k_main, "按钮6");
    EXPECT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "2"; }))
        << "the fresh main window takes the next bill";
}

// A close request to the blocked main window changes nothing; one to the
// checkout ends its wait with the bill untouched.
TEST_F(ShellTable, CloseRequests) {
    driver->click(k_main, "按钮1");
    driver->click(k_main, "按钮6");
    EXPECT_TRUE(driver->with_checkout([&] {
        driver->close_request(k_main);
        driver->settle();
        EXPECT_TRUE(driver->shell().loaded(k_main)) << "the blocked window went";
        EXPECT_TRUE(driver->shell().loaded(k_checkout));
        driver->close_request(k_checkout);
    }));
    EXPECT_FALSE(driver->shell().loaded(k_checkout));
    EXPECT_EQ(driver->text(k_main, "编辑框3"), "2");
    driver->click(k_main, "按钮6");
    EXPECT_TRUE(driver->wait_until([&] { return driver->text(k_main, "编辑框3") == "4"; })) << "input back";
}

}  // namespace
}  // namespace tallaro::support
