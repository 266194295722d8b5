// The rules every host shares: the fatal error for a window or control that
// is not there (each operation names its own message), and which clicks run.
// Carried out through the tests' fake, whose rules are the shared layer's.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/controls.h"
#include "app/fatal_error_text.h"
#include "app/gbk.h"
#include "tests/fake_window_ops.h"

namespace tallaro {
namespace {

using support::FakeWindowOps;
using support::ProgramEnded;

struct Missing {
    const char* name;
    bool checkout_loaded;  // else only the main window is
    std::function<void()> operation;
    std::string_view message;
};

const Missing k_missing[] = {
    {"ReadOnAnUnloadedWindow", false, [] { read_text(Window::checkout, "编辑框1"); }, k_window_not_loaded},
    {"WriteOnAnUnloadedWindow", false, [] { write_text(Window::checkout, "编辑框1", "1"); }, k_window_not_loaded},
    {"DisableOnAnUnloadedWindow", false, [] { set_disabled(Window::checkout, "按钮1", true); },
     k_control_not_loaded},
    {"DestroyAnUnloadedWindow", false, [] { destroy_window(Window::checkout); }, k_control_not_loaded},
    {"ReadAControlTheFormLacks", true, [] { read_text(Window::checkout, "编辑框9"); }, k_control_not_loaded},
    {"WriteAControlTheFormLacks", true, [] { write_text(Window::main, "按钮99", "1"); }, k_control_not_loaded},
    {"DisableAControlTheFormLacks", true, [] { set_disabled(Window::main, "标签9", true); }, k_control_not_loaded},
};

void PrintTo(const Missing& row, std::ostream* out) { *out << row.name; }

class NotLoaded : public testing::TestWithParam<Missing> {};

TEST_P(NotLoaded, EndsInTheOperationsOwnFatalError) {
    FakeWindowOps ops;
    ASSERT_TRUE(load_window(Window::main, false));
    if (GetParam().checkout_loaded) {
        ASSERT_TRUE(load_window(Window::checkout, false, Window::main));
    }
    try {
        GetParam().operation();
        FAIL() << "no fatal error";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, -1);
        EXPECT_EQ(ops.box_message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShell, NotLoaded, testing::ValuesIn(k_missing), [](const auto& row) {
    return std::string(row.param.name);
});

// While the error box is up a click runs nothing and a close request loses
// no window; a second fatal error meanwhile (the box cannot be shown) ends
// the process at once with -1, and the box keeps the first message.
TEST(WindowShell, FatalErrorHoldsEverythingAndEndsOnce) {
    FakeWindowOps ops;
    ASSERT_TRUE(ops.start());
    const std::string before = ops.text(main_window::sales_log);
    int boxes = 0;
    ops.while_error_box = [&] {
        ++boxes;
        ops.click(main_window::start_bill);
        EXPECT_EQ(ops.text(main_window::sales_log), before) << "a click ran under the box";
        ops.close(Window::main);
        ops.run_posted();
        EXPECT_TRUE(ops.loaded(Window::main)) << "a close request went through under the box";
        read_text(Window::checkout, "编辑框1");  // a second fatal error
    };
    try {
        destroy_window(Window::checkout);
        FAIL() << "no fatal error";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, -1);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(ops.box_message(), k_control_not_loaded);
}

// The box's words stand once: the head a host without a GBK converter shows
// is the same text as the GBK head, and the message comes back out of the
// box's text whole, or cut on a whole character when it is too long.
TEST(WindowShell, FatalErrorWordsStandOnce) {
    EXPECT_EQ(gbk_from_utf8(k_fatal_error_head_utf8), k_fatal_error_head);
    EXPECT_EQ(fatal_error_message(fatal_error_text("no GBK converter")), "no GBK converter");
    std::string chinese;
    for (int i = 0; i < 600; ++i) chinese += gbk_from_utf8("错");
    const std::string_view cut = fatal_error_message(fatal_error_text("x" + chinese));
    ASSERT_LT(cut.size(), chinese.size());
    EXPECT_EQ(cut.size() % 2, 1u) << "cut inside a character";
    EXPECT_EQ(cut, "x" + chinese.substr(0, cut.size() - 1));
}

}  // namespace
}  // namespace tallaro
