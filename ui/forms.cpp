/*
 * Lays out the main and the checkout window as constant tables and looks controls and clicks up in
 * them by name. A form joins a control table, its click bindings and an operation for when the
 * controls exist; a click travels from the control's name through the bindings to a plain
 * function. Compile-time checks hold the tables against the price list and the named addresses, so
 * renaming a control those lists use stops the build. Control names repeat between the two
 * windows, so a name has meaning only together with its form. The tables never change at run time,
 * so references and pointers into them stay valid.
 */
#include "ui/form.h"

#include <algorithm>
#include <array>

#include "app/controls.h"
#include "core/bill_entry.h"
#include "core/checkout.h"

namespace tallaro::ui {

namespace {

// As a background, black has to be given outright: a control that leaves the background out gets
// the dialog face colour, not 0x000000.
constexpr std::uint32_t k_black = 0x000000;
constexpr std::uint32_t k_white = 0xFFFFFF;

// The empty face keeps the platform's default face, so k_bold(16) changes just height and weight.
// The height must not be 0: that stands for the default control font as a whole, and the 700 would
// no longer count.
constexpr Font k_bold(int px) { return Font{"", px, 700}; }

// Shared by the ten fixed-price buttons as their spoken description; the caption, such as "0.5元",
// serves as the accessible name and tells them apart. A string literal lives as long as the
// program, so the views the controls hold on it stay good.
constexpr std::string_view k_price_button = "按此价格录入一件商品";

// The main window: the sales log on the left, the price pad on the right,
// start, checkout, running total, exit and the About group below it.
// clang-format off
constexpr std::array k_main_controls = {
    Control{.kind = Kind::edit_box, .name = "编辑框3", .left = 544, .top = 312, .width = 80, .height = 28,
            .text = "", .tab_stop = true, .border = Border::sunken, .input = Input::read_only,
            .accessible_name = "目前金额总计", .accessible_description = "本单已录入商品的金额合计"},
    Control{.kind = Kind::label, .name = "标签3", .left = 464, .top = 312, .width = 88, .height = 24,
            .text = "目前金额总计："},
    Control{.kind = Kind::button, .name = "按钮14", .left = 632, .top = 312, .width = 264, .height = 48,
            .text = "使用结束 退出程序", .tab_stop = true, .font = Font{"微软雅黑", 29, 700},
            .accessible_description = "结束收银，关闭全部窗口并退出程序"},
    Control{.kind = Kind::label, .name = "标签2", .parent = "分组框2", .left = 8, .top = 16, .width = 424,
            .height = 80,
            .text = "程序版本：Beta2017.2\r\n"
                    "最新版本：Beta2017.2\r\n"
                    "BUG反馈：bugs@tallaro.example\r\n"
                    "已知BUG：商品数量较多的时候，滚动条不会自动向下滚动",
            .font = Font{"", 16, 400}, .word_wrap = true},
    Control{.kind = Kind::group_box, .name = "分组框2", .left = 456, .top = 360, .width = 448, .height = 104,
            .text = "关于"},
    Control{.kind = Kind::button, .name = "按钮13", .parent = "分组框1", .left = 224, .top = 168, .width = 112,
            .height = 24, .text = "确认", .enabled = false, .tab_stop = true,
            .accessible_description = "把自定义价格作为一件商品录入"},
    Control{.kind = Kind::edit_box, .name = "编辑框2", .parent = "分组框1", .left = 80, .top = 168,
            .width = 136, .height = 20, .text = "", .tab_stop = true, .font = k_bold(14),
            .border = Border::sunken, .input = Input::number, .accessible_name = "自定义价格",
            .accessible_description = "输入一件商品的价格，再按确认录入"},
    Control{.kind = Kind::label, .name = "标签1", .parent = "分组框1", .left = 8, .top = 168, .width = 120,
            .height = 16, .text = "自定义价格："},
    Control{.kind = Kind::button, .name = "按钮12", .left = 568, .top = 152, .width = 80, .height = 32,
            .text = "500元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮11", .left = 472, .top = 152, .width = 80, .height = 32,
            .text = "100元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮10", .left = 760, .top = 104, .width = 80, .height = 32,
            .text = "50元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮9", .left = 664, .top = 104, .width = 80, .height = 32,
            .text = "20元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮8", .left = 568, .top = 104, .width = 80, .height = 32,
            .text = "10元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮7", .left = 472, .top = 104, .width = 80, .height = 32,
            .text = "5.0元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮6", .left = 760, .top = 56, .width = 80, .height = 32,
            .text = "2.0元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮5", .left = 664, .top = 56, .width = 80, .height = 32,
            .text = "1.0元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮4", .left = 568, .top = 56, .width = 80, .height = 32,
            .text = "0.5元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::button, .name = "按钮3", .parent = "分组框1", .left = 8, .top = 24, .width = 80,
            .height = 32, .text = "0.1元", .enabled = false, .tab_stop = true,
            .accessible_description = k_price_button},
    Control{.kind = Kind::group_box, .name = "分组框1", .left = 464, .top = 32, .width = 440, .height = 200,
            .text = "输入商品价格（开始收银后可以开始）"},
    Control{.kind = Kind::button, .name = "按钮2", .left = 728, .top = 256, .width = 152, .height = 40,
            .text = "开始结账", .enabled = false, .tab_stop = true, .font = k_bold(16),
            .accessible_description = "打开结账窗口，收款找零"},
    Control{.kind = Kind::button, .name = "按钮1", .left = 496, .top = 256, .width = 192, .height = 40,
            .text = "开始收银", .tab_stop = true, .font = k_bold(16),
            .accessible_description = "开始新的账单，在销售记录中记下当前时间"},
    Control{.kind = Kind::edit_box, .name = "编辑框1", .left = 8, .top = 16, .width = 448, .height = 456,
            .text = "请点击下方开始收银，然后进行操作", .font = Font{"新宋体", 16, 700},
            .border = Border::single_line, .input = Input::read_only, .multi_line = true,
            .vertical_scroll = true, .crosshair = true, .word_wrap = true, .accessible_name = "销售记录",
            .accessible_description = "列出本单的每件商品及其金额", .announce = true},
};
// clang-format on

// A fixed-price button's click enters the row of k_fixed_prices that bears the
// button's address; a button without a row does not build.
template <const ControlAddress& Button>
void press_fixed_price() {
    // An index, not a pointer: a sanitizer build cannot compare an address
    // with null while it compiles.
    constexpr std::size_t row = fixed_price_row(Button.name);
    // The row is a compile-time constant, so a missing button shows up here as an index at or past
    // the end of the table, before the next line can use it.
    static_assert(row < k_fixed_prices.size(), "a fixed-price button without a row in k_fixed_prices");
    // The row is handed over as it stands in the table, so this form repeats no amount: changing a
    // price there changes what the click enters, while the caption above is separate text and has
    // to be changed by hand.
    enter_fixed_price(k_fixed_prices[row]);
}

// Name and handler come from the same template argument, so they cannot drift apart: for
// main_window::price_0_5 the binding holds that button's name and
// press_fixed_price<main_window::price_0_5>. The button is a template argument because
// Binding::run is a plain function pointer, which has no room for a captured price.
template <const ControlAddress& Button>
constexpr Binding fixed_price_click{Button.name, press_fixed_price<Button>};

// Names are taken from the control addresses rather than spelled again. The order is free as long
// as no name occurs twice; with a duplicate, click_binding would find the first and the later one
// would never run.
constexpr std::array k_main_clicks = {
    Binding{main_window::start_bill.name, start_bill},
    Binding{main_window::open_checkout.name, open_checkout},
    fixed_price_click<main_window::price_0_1>,
    fixed_price_click<main_window::price_0_5>,
    fixed_price_click<main_window::price_1>,
    fixed_price_click<main_window::price_2>,
    fixed_price_click<main_window::price_5>,
    fixed_price_click<main_window::price_10>,
    fixed_price_click<main_window::price_20>,
    fixed_price_click<main_window::price_50>,
    fixed_price_click<main_window::price_100>,
    fixed_price_click<main_window::price_500>,
    Binding{main_window::enter_custom_price.name, enter_custom_price},
    Binding{main_window::exit.name, exit_program},
};

// Every row of the price pad is a button of this form, its click bound.
constexpr bool every_fixed_price_bound() {
    // Goes from the price rows to the form; the opposite direction, a bound button without a row,
    // is caught by the assertion in press_fixed_price. An empty price table would pass.
    for (const FixedPrice& row : k_fixed_prices) {
        if (std::ranges::none_of(k_main_controls,
                                 [&](const Control& c) {
                                     // The kind is compared too, so a label or edit box that
                                     // happens to bear the row's name does not satisfy the check.
                                     return c.kind == Kind::button && c.name == row.button.name;
                                 }) ||
            std::ranges::none_of(k_main_clicks, [&](const Binding& b) { return b.control == row.button.name; })) {
            return false;
        }
    }
    return true;
}
static_assert(every_fixed_price_bound(),
              "a row of k_fixed_prices whose button is not on the main form or not bound");

// The checkout window: the amount due in large type, the amount received
// box, the received and change labels, and the button that ends the bill.
// clang-format off
constexpr std::array k_checkout_controls = {
    Control{.kind = Kind::button, .name = "按钮2", .left = 136, .top = 296, .width = 296, .height = 48,
            .text = "结束该账单", .tab_stop = true, .font = k_bold(35),
            .accessible_description = "结束本单，为下一位顾客打开新的主窗口"},
    Control{.kind = Kind::label, .name = "标签5", .left = 8, .top = 248, .width = 592, .height = 40,
            .text = "请等待付款......", .font = k_bold(32), .accessible_description = "应找给顾客的零钱",
            .announce = true},
    Control{.kind = Kind::button, .name = "按钮1", .left = 416, .top = 208, .width = 80, .height = 32,
            .text = "确认", .tab_stop = true, .accessible_description = "按实收金额计算找零"},
    Control{.kind = Kind::edit_box, .name = "编辑框1", .left = 112, .top = 216, .width = 272, .height = 20,
            .text = "", .tab_stop = true, .border = Border::sunken, .input = Input::number,
            .accessible_name = "实收金额", .accessible_description = "输入顾客付的金额"},
    Control{.kind = Kind::label, .name = "标签4", .left = 16, .top = 208, .width = 120, .height = 32,
            .text = "请输入实收金额："},
    Control{.kind = Kind::label, .name = "标签3", .left = 8, .top = 160, .width = 592, .height = 40,
            .text = "请等待付款......", .font = k_bold(32), .accessible_description = "顾客实付的金额",
            .announce = true},
    Control{.kind = Kind::label, .name = "标签2", .left = 8, .top = 112, .width = 592, .height = 40,
            .text = "计算中：", .font = k_bold(32), .accessible_description = "本单应收的金额",
            .announce = true},
    Control{.kind = Kind::label, .name = "标签1", .left = 8, .top = 16, .width = 592, .height = 80,
            .text = "计算中", .font = Font{"微软雅黑", 24, 700}, .text_color = k_white,
            .background = k_black, .word_wrap = true, .accessible_description = "应收金额与付款提示"},
};
// clang-format on

constexpr std::array k_checkout_clicks = {
    Binding{checkout_window::settle.name, settle_payment},
    Binding{checkout_window::end_bill.name, end_bill},
};

// Every named control address stands in the form of its window.
constexpr bool every_address_on_its_form() {
    // An address is looked for in its own window's table alone. "按钮2" opens the checkout on the
    // main form but ends the bill on the checkout form, so searching both tables would let an
    // address with the wrong window through.
    for (const ControlAddress& address : k_control_addresses) {
        const auto on_form = [&](const Control& c) { return c.name == address.name; };
        // The choice is made between two finished results, not between the tables, because arrays
        // of different lengths are different types and cannot share one conditional expression.
        if (address.window == Window::main ? std::ranges::none_of(k_main_controls, on_form)
                                           : std::ranges::none_of(k_checkout_controls, on_form)) {
            return false;
        }
    }
    return true;
}
// Without this, a misspelled address would surface only when an operation used it, as the fatal
// error for a control that is not loaded.
static_assert(every_address_on_its_form(), "a control address whose name its window's form lacks");

// The client area left for the controls is 926 - 6 = 920 by 506 - 6 - 22 = 478. The sales log
// reaches down to 16 + 456 = 472 and the About group right to 456 + 448 = 904, so little height is
// left for moving things down.
const Form k_main_form{
    .window = Window::main,
    .object_name = "MainWindow",
    .title = "Tallaro Beta2017.2",
    .width = 926,
    .height = 506,
    .controls = k_main_controls,
    .created = reset_register,
    .clicks = k_main_clicks,
};

// Leaves a client area of 613 by 358; the wide labels end at 8 + 592 = 600 and the lowest button
// at 296 + 48 = 344. The amount due is filled in by the created operation, so the "计算中" texts in
// the table are placeholders until it runs.
const Form k_checkout_form{
    .window = Window::checkout,
    .object_name = "CheckoutWindow",
    .title = "结账窗口",
    .width = 619,
    .height = 386,
    .controls = k_checkout_controls,
    .created = show_amount_due,
    .clicks = k_checkout_clicks,
};

}  // namespace

const Form& main_form() { return k_main_form; }
const Form& checkout_form() { return k_checkout_form; }
// Whatever is not the main window gets the checkout form, with no failure path. A further window
// would need its own branch here and in every_address_on_its_form.
const Form& form_of(Window window) { return window == Window::main ? k_main_form : k_checkout_form; }

// Compares whole names as UTF-8 bytes, so a name already turned into GBK finds nothing. Children
// of a group box are found like the rest, but their place stays relative to the parent: "按钮3" is
// stored at 8, 24 inside "分组框1" at 464, 32, which puts it at 472, 56 in the window. The result
// points into the form's table and is not the caller's to free.
const Control* find_control(const Form& form, std::string_view name) {
    for (const Control& control : form.controls) {
        if (control.name == name) return &control;
    }
    return nullptr;
}

// Returns a pointer to a function taking nothing and returning nothing; test it before calling,
// since labels, edit boxes and unknown names give nullptr. The enabled state is not looked at:
// "按钮2" of the main form yields open_checkout even though it starts out disabled, so whether a
// click may run is decided by the caller.
void (*click_binding(const Form& form, std::string_view control))() {
    for (const Binding& binding : form.clicks) {
        if (binding.control == control) return binding.run;
    }
    return nullptr;
}

}  // namespace tallaro::ui
