// What assistive tools hear of the forms' controls: the names, and what a
// screen reader announces of the live texts: the checkout's amounts ("标签2"
// due, "标签3" received, "标签5" change) and the main window's sales log
// ("编辑框1"). The texts here stand for GBK bytes; only their line breaks and
// their equality matter.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/accessibility.h"
#include "ui/form.h"

namespace tallaro {
namespace {

using Texts = std::vector<std::string>;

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

// The price buttons drawn over the price group's frame read as inside it;
// its own children, and the controls outside its frame, do not move.
TEST(EnclosingGroup, WhatIsDrawnInsideAGroupsFrameIsInsideIt) {
    const ui::Form& m = ui::main_form();
    const struct {
        const char* control;
        const char* group;  // "" for none
    } rows[] = {
        {"按钮4", "分组框1"}, {"按钮6", "分组框1"}, {"按钮10", "分组框1"}, {"按钮12", "分组框1"},
        {"按钮3", ""},        {"编辑框2", ""},      {"按钮1", ""},         {"编辑框3", ""},
        {"标签3", ""},        {"按钮14", ""},       {"分组框1", ""},       {"编辑框1", ""},
    };
    for (const auto& r : rows) {
        const ui::Control* c = ui::find_control(m, r.control);
        ASSERT_NE(c, nullptr) << r.control;
        const ui::Control* g = enclosing_group(m, *c);
        EXPECT_EQ(g ? g->name : std::string_view(), std::string_view(r.group)) << r.control;
    }
    for (const ui::Control& c : ui::checkout_form().controls) {
        EXPECT_EQ(enclosing_group(ui::checkout_form(), c), nullptr) << c.name;
    }
}

// Under a high-contrast theme every control takes the system's colours,
// the checkout's white-on-black summary and amounts included; otherwise the
// form's, edit boxes black on white.
TEST(ControlColours, TheFormsOrUnderHighContrastTheSystems) {
    using S = SystemColour;
    const struct {
        const char* name;
        const ui::Form& form;
        const char* control;
        bool high_contrast;
        ControlColours expected;
    } rows[] = {
        {"SummaryAsTheFormPaintsIt", ui::checkout_form(), "标签1", false, {{0xFFFFFF}, {0x000000}}},
        {"SummaryUnderHighContrast", ui::checkout_form(), "标签1", true, {{0, S::button_text}, {0, S::button_face}}},
        {"AmountOnTheDialogFace", ui::checkout_form(), "标签5", false, {{0x000000}, {0, S::button_face}}},
        {"AmountUnderHighContrast", ui::checkout_form(), "标签5", true, {{0, S::button_text}, {0, S::button_face}}},
        {"GroupCaptionUnderHighContrast",
         ui::main_form(),
         "分组框1",
         true,
         {{0, S::button_text}, {0, S::button_face}}},
        {"ReadOnlyBoxBlackOnWhite", ui::main_form(), "编辑框3", false, {{0x000000}, {0xFFFFFF}}},
        {"BoxUnderHighContrast", ui::main_form(), "编辑框1", true, {{0, S::window_text}, {0, S::window}}},
        {"ButtonUnderHighContrast", ui::main_form(), "按钮1", true, {{0, S::button_text}, {0, S::button_face}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const ui::Control* c = ui::find_control(r.form, r.control);
        ASSERT_NE(c, nullptr);
        const ControlColours got = control_colours(*c, r.high_contrast);
        EXPECT_TRUE(got.text == r.expected.text) << "text";
        EXPECT_TRUE(got.background == r.expected.background) << "background";
    }
}

// One step of a window's life: a text written (control and text), or the
// window built or shown; and what must be announced right then.
struct Step {
    enum What { write, built, shown, shown_as_dialog } what;
    const char* control = "";
    const char* text = "";
    Texts announced{};
};

struct AnnounceCase {
    const char* name;
    const ui::Form& form;
    std::vector<Step> steps;
};

Step write(const char* control, const char* text, Texts announced = {}) {
    return {Step::write, control, text, std::move(announced)};
}
const Step k_built{Step::built};
Step shown(Texts announced = {}) { return {Step::shown, "", "", std::move(announced)}; }
const Step k_shown_as_dialog{Step::shown_as_dialog};

const ui::Form& checkout = ui::checkout_form();
const ui::Form& main_window = ui::main_form();

// The form's own fill, then what loading the window writes, then the
// cashier's writes. The log is the main window's 编辑框1.
const AnnounceCase k_announcements[] = {
    {"FormsOwnTextsAreSilent",
     checkout,
     {write("标签2", "计算中："), write("标签3", "请等待付款"), k_built, shown()}},
    {"AmountDueWrittenWhileLoadingIsAnnouncedAtShow",
     checkout,
     {write("标签2", "计算中："), write("标签3", "请等待付款"), k_built, write("标签2", "应收 15.6"),
      shown({"应收 15.6"})}},
    {"WritesWhileShownAnnouncedInTheirOrder",
     checkout,
     {write("标签3", "请等待付款"), write("标签5", "请等待付款"), k_built, shown(),
      write("标签3", "实收 20", {"实收 20"}), write("标签5", "找零 4.4", {"找零 4.4"})}},
    {"TheSameTextIsNotAnnouncedTwice",
     checkout,
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"实收 20"}), write("标签3", "实收 20")}},
    {"AnotherTextIsAnnouncedAgain",
     checkout,
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"实收 20"}),
      write("标签3", "实收 30", {"实收 30"}), write("标签3", "实收 20", {"实收 20"})}},
    {"BackToTheFormsTextIsAnnounced",
     checkout,
     {write("标签3", "等"), k_built, shown(), write("标签3", "实收 20", {"实收 20"}), write("标签3", "等", {"等"})}},
    {"ChangedAndBackBeforeShowIsSilent",
     checkout,
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), write("标签2", "计算中："), shown()}},
    {"AnnouncedAtShowNotAgainWhenWrittenTheSame",
     checkout,
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), shown({"应收 1"}), write("标签2", "应收 1")}},
    {"ShownTwiceAnnouncesOnce",
     checkout,
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), shown({"应收 1"}), shown()}},
    {"ADialogIsReadWholeAsItOpens",
     checkout,
     {write("标签2", "计算中："), k_built, write("标签2", "应收 1"), k_shown_as_dialog, write("标签2", "应收 1"),
      write("标签3", "实收 2", {"实收 2"})}},
    {"ShownInFormOrder",
     checkout,
     {k_built, write("标签2", "应收 1"), write("标签5", "找零 2"), shown({"找零 2", "应收 1"})}},
    {"NotALiveText", checkout, {write("标签4", "x"), k_built, shown(), write("标签4", "y"), write("按钮1", "z")}},
    {"NeverWrittenBeforeShow", checkout, {k_built, shown(), write("标签5", "找零 0", {"找零 0"})}},
    {"EmptiedIsSilent", checkout, {write("标签5", "等"), k_built, shown(), write("标签5", "")}},
    // A label that only grows is still read whole: the tail is the log's.
    {"ALabelIsReadWhole",
     checkout,
     {write("标签3", "实收 1"), k_built, shown(), write("标签3", "实收 10", {"实收 10"})}},
    {"BillStartReadsTheWholeNewLog",
     main_window,
     {write("编辑框1", "请点击"), k_built, shown(),
      write("编辑框1", "当前时间：8时\r\n初始化完成，开始收银：", {"当前时间：8时\r\n初始化完成，开始收银："})}},
    {"EachEntryReadsItsNewLineOnly",
     main_window,
     {write("编辑框1", "请点击"), k_built, shown(), write("编辑框1", "开始：", {"开始："}),
      write("编辑框1", "开始：\r\n第1件 2.0", {"第1件 2.0"}),
      write("编辑框1", "开始：\r\n第1件 2.0\r\n第2件 0.1", {"第2件 0.1"})}},
    {"ALineBreakAloneIsSilent",
     main_window,
     {k_built, shown(), write("编辑框1", "开始：", {"开始："}), write("编辑框1", "开始：\r\n")}},
    {"ALogRewrittenIsReadWhole",
     main_window,
     {k_built, shown(), write("编辑框1", "开始：\r\n第1件", {"开始：\r\n第1件"}),
      write("编辑框1", "别的", {"别的"})}},
    {"TheFreshMainWindowIsSilent",
     main_window,
     {write("编辑框1", "请点击"), write("编辑框3", ""), k_built, shown()}},
};

void PrintTo(const AnnounceCase& row, std::ostream* out) { *out << row.name; }

class Announce : public ::testing::TestWithParam<AnnounceCase> {};

TEST_P(Announce, WhatTheCashierCausedOnceAndNothingElse) {
    Announcements a(GetParam().form);
    std::map<std::string, std::string, std::less<>> shows;  // what each control shows
    int n = 0;
    for (const Step& step : GetParam().steps) {
        Texts got;
        switch (step.what) {
        case Step::write:
            if (auto said = a.written(step.control, shows[step.control], step.text)) got.push_back(*said);
            shows[step.control] = step.text;
            break;
        case Step::built:
            a.built();
            break;
        case Step::shown:
        case Step::shown_as_dialog:
            for (Announcement& due : a.shown(step.what == Step::shown_as_dialog)) got.push_back(std::move(due.text));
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
