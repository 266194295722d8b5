#pragma once
// Bill entry: the operations bound to the main window. They reset the
// register for a fresh main window, stamp the start of a bill into the sales
// log, and for every article append a numbered line to the log and add the
// price to the running total shown in the total box.

#include <array>
#include <string>
#include <string_view>

#include "app/controls.h"

namespace tallaro {

// One fixed-price button: its price and the tail of the article line it logs
// (GBK bytes, fixed at compile time).
struct FixedPrice {
    ControlAddress button;
    double price;
    std::string_view label;
};

// The price pad, one row per button: the forms bind each button's click to
// the row that bears its name, so the order of the rows binds nothing.
#define TALLARO_ARTICLE "\xBC\xFE\xC9\xCC\xC6\xB7\xA3\xAC\xBD\xF0\xB6\xEE "  // 件商品，金额 + space
#define TALLARO_YUAN " \xD4\xAA"                                             // space + 元
inline constexpr std::array<FixedPrice, 10> k_fixed_prices = {{
    {main_window::price_0_1, 0.1, TALLARO_ARTICLE "0.1" TALLARO_YUAN},
    {main_window::price_0_5, 0.5, TALLARO_ARTICLE "0.5" TALLARO_YUAN},
    {main_window::price_1, 1.0, TALLARO_ARTICLE "1.0" TALLARO_YUAN},
    {main_window::price_2, 2.0, TALLARO_ARTICLE "2.0" TALLARO_YUAN},
    {main_window::price_5, 5.0, TALLARO_ARTICLE "5.0" TALLARO_YUAN},
    {main_window::price_10, 10.0, TALLARO_ARTICLE "10.0" TALLARO_YUAN},
    {main_window::price_20, 20.0, TALLARO_ARTICLE "20.0" TALLARO_YUAN},
    {main_window::price_50, 50.0, TALLARO_ARTICLE "50.0" TALLARO_YUAN},
    {main_window::price_100, 100.0, TALLARO_ARTICLE "100.0" TALLARO_YUAN},
    {main_window::price_500, 500.0, TALLARO_ARTICLE "500.0" TALLARO_YUAN},
}};
#undef TALLARO_ARTICLE
#undef TALLARO_YUAN

// The index of the fixed-price button's row, or k_fixed_prices.size() when
// no row bears that name.
constexpr std::size_t fixed_price_row(std::string_view button) {
    std::size_t row = 0;
    while (row < k_fixed_prices.size() && k_fixed_prices[row].button.name != button) ++row;
    return row;
}

void reset_register();
void start_bill();
void enter_fixed_price(const FixedPrice& row);
void enter_custom_price();

}  // namespace tallaro
