// What assistive tools hear of the forms' controls: the names, and which
// writes of a live text a screen reader announces. The live texts here are
// the checkout's amounts ("标签2" due, "标签3" received, "标签5" change).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/accessibility.h"
#include "ui/form.h"

namespace tallaro {
namespace {

using Names = std::vector<std::string_view>;

struct NameCase {
    const char* name;
    const char* control;  // in the checkout form, or the main form when not there
    std::u16string caption;
    std::u16string expected;
};

const NameCase k_names[] = {
    {"FormNameWinsOverTheText", "编辑框1", u"12", u"实收金额"},
    {"CaptionIsTheName", "按钮2", u"结束该账单", u"结束该账单"},
    {"TrailingColonDropped", "标签4", u"请输入实收金额：", u"请输入实收金额"},
    {"OnlyTheLastColon", "标签4", u"找零：：", u"找零："},
    {"ColonInsideKept", "标签2", u"应收金额：15.6 元", u"应收金额：15.6 元"},
    {"AsciiColonKept", "标签4", u"Total:", u"Total:"},
    {"EmptyCaption", "标签4", u"", u""},
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class AccessibleNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccessibleNames, FormNameOrCaptionWithoutItsColon) {
    const NameCase& row = GetParam();
    const ui::Control* c = ui::find_control(ui::checkout_form(), row.control);
    if (!c) c = ui::find_control(ui::main_form(), row.control);
    ASSERT_NE(c, nullptr) << row.control;
    EXPECT_EQ(accessible_name(*c, row.caption), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AccessibleNames, ::testing::ValuesIn(k_names), [](const auto& row) {
    return std::string(row.param.name);
});

// One step of a window's life: a text written (control and text), or the
// window built or shown; and what must be announced right then.
struct Step {
    enum What { write, built, shown } what;
    const char* control = "";
    const char* text = "";
    Names announced{};
};

struct AnnounceCase {
    const char* name;
    std::vector<Step> steps;
};

Step write(const char* control, const char* text, Names announced = {}) {
    return {Step::write, control, text, std::move(announced)};
}
const Step k_built{Step::built};
Step shown(Names announced = {}) { return {Step::shown, "", "", std::move(announced)}; }

// The form's own fill, then what loading the checkout writes.
const AnnounceCase k_announcements[] = {
    {"FormsOwnTextsAreSilent", {write("标签2", "计算中："), write("标签3", "请等待付款"), k_built, shown()}},
    {"AmountDueWrittenWhileLoadingIsAnnouncedAtShow",
     {write("标签2", "计算中："), write("标签3", "请等待付款"), k_built, write("标签2", "应收 15.6"),
      shown({"标签2"})}},
    {"WritesWhileShownAnnouncedInTheirOrder",
     {write("标签3", "请等待付款"), write("标签5", "请等待付款"), k_built, shown(),
      write("标签3", "实收 20", {"标签3"}), write("标签5", "找零 4.4", {"标签5"})}},
    {"TheSameTextIsNotAnnouncedTwice",
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"标签3"}), write("标签3", "实收 20")}},
    {"AnotherTextIsAnnouncedAgain",
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"标签3"}),
      write("标签3", "实收 30", {"标签3"}), write("标签3", "实收 20", {"标签3"})}},
    {"BackToTheFormsTextIsAnnounced",
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"标签3"}),
      write("标签3", "等", {"标签3"})}},
    {"ChangedAndBackBeforeShowIsSilent",
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), write("标签2", "计算中："), shown()}},
    {"AnnouncedAtShowNotAgainWhenWrittenTheSame",
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), shown({"标签2"}), write("标签2", "应收 1")}},
    {"ShownTwiceAnnouncesOnce",
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), shown({"标签2"}), shown()}},
    {"NotALiveText", {write("标签4", "x"), k_built, shown(), write("标签4", "y"), write("按钮1", "z")}},
    {"NeverWrittenBeforeShow", {k_built, shown(), write("标签5", "找零 0", {"标签5"})}},
};

void PrintTo(const AnnounceCase& row, std::ostream* out) { *out << row.name; }

class Announce : public ::testing::TestWithParam<AnnounceCase> {};

TEST_P(Announce, WhatTheCashierCausedOnceAndNothingElse) {
    Announcements a(ui::checkout_form());
    int n = 0;
    for (const Step& step : GetParam().steps) {
        Names got;
        switch (step.what) {
        case Step::write:
            if (a.written(step.control, step.text)) got.push_back(step.control);
            break;
        case Step::built:
            a.built();
            break;
        case Step::shown:
            got = a.shown();
            break;
        }
        EXPECT_EQ(got, step.announced) << "step " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Announce, ::testing::ValuesIn(k_announcements), [](const auto& row) {
    return std::string(row.param.name);
});

}  // namespace
}  // namespace tallaro
