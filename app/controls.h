#pragma once
// The control addresses: a window and the name its form gives the control,
// as named constants. The register logic, the forms' bindings and the tests
// name controls through these, and the forms check at compile time that each
// one stands in its window's form (ui/forms.cpp), so a misspelt name fails to
// build instead of ending the program with "指定窗口或窗口组件不存在或尚未载入".

#include <string_view>

#include "app/window_ops.h"

namespace tallaro {

struct ControlAddress {
    Window window;
    std::string_view name;  // UTF-8, as in the form
};

namespace main_window {
inline constexpr ControlAddress start_bill{Window::main, "按钮1"};
inline constexpr ControlAddress open_checkout{Window::main, "按钮2"};
inline constexpr ControlAddress enter_custom_price{Window::main, "按钮13"};
inline constexpr ControlAddress exit{Window::main, "按钮14"};
inline constexpr ControlAddress sales_log{Window::main, "编辑框1"};
inline constexpr ControlAddress custom_price{Window::main, "编辑框2"};
inline constexpr ControlAddress total{Window::main, "编辑框3"};
inline constexpr ControlAddress custom_price_caption{Window::main, "标签1"};
inline constexpr ControlAddress about{Window::main, "标签2"};
inline constexpr ControlAddress total_caption{Window::main, "标签3"};
inline constexpr ControlAddress price_pad{Window::main, "分组框1"};
inline constexpr ControlAddress about_box{Window::main, "分组框2"};
// The ten fixed-price buttons, from 0.1元 to 500元; core/bill_entry.h pairs
// each with its price.
inline constexpr ControlAddress price_0_1{Window::main, "按钮3"};
inline constexpr ControlAddress price_0_5{Window::main, "按钮4"};
inline constexpr ControlAddress price_1{Window::main, "按钮5"};
inline constexpr ControlAddress price_2{Window::main, "按钮6"};
inline constexpr ControlAddress price_5{Window::main, "按钮7"};
inline constexpr ControlAddress price_10{Window::main, "按钮8"};
inline constexpr ControlAddress price_20{Window::main, "按钮9"};
inline constexpr ControlAddress price_50{Window::main, "按钮10"};
inline constexpr ControlAddress price_100{Window::main, "按钮11"};
inline constexpr ControlAddress price_500{Window::main, "按钮12"};
}  // namespace main_window

namespace checkout_window {
inline constexpr ControlAddress settle{Window::checkout, "按钮1"};
inline constexpr ControlAddress end_bill{Window::checkout, "按钮2"};
inline constexpr ControlAddress received{Window::checkout, "编辑框1"};
inline constexpr ControlAddress summary{Window::checkout, "标签1"};
inline constexpr ControlAddress amount_due{Window::checkout, "标签2"};
inline constexpr ControlAddress amount_received{Window::checkout, "标签3"};
inline constexpr ControlAddress received_prompt{Window::checkout, "标签4"};
inline constexpr ControlAddress change{Window::checkout, "标签5"};
}  // namespace checkout_window

// Every address above, for the forms' check.
inline constexpr ControlAddress k_control_addresses[] = {
    main_window::start_bill,
    main_window::open_checkout,
    main_window::enter_custom_price,
    main_window::exit,
    main_window::sales_log,
    main_window::custom_price,
    main_window::total,
    main_window::custom_price_caption,
    main_window::about,
    main_window::total_caption,
    main_window::price_pad,
    main_window::about_box,
    main_window::price_0_1,
    main_window::price_0_5,
    main_window::price_1,
    main_window::price_2,
    main_window::price_5,
    main_window::price_10,
    main_window::price_20,
    main_window::price_50,
    main_window::price_100,
    main_window::price_500,
    checkout_window::settle,
    checkout_window::end_bill,
    checkout_window::received,
    checkout_window::summary,
    checkout_window::amount_due,
    checkout_window::amount_received,
    checkout_window::received_prompt,
    checkout_window::change,
};

// The window operations on an address.
inline std::string read_text(ControlAddress c) { return read_text(c.window, c.name); }
inline void write_text(ControlAddress c, std::string_view text) { write_text(c.window, c.name, text); }
inline void set_disabled(ControlAddress c, bool disabled) { set_disabled(c.window, c.name, disabled); }

}  // namespace tallaro
