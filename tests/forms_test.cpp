// Only the price pad's buttons have a price: each row of k_fixed_prices is
// checked against its button's caption and click in register_test.cpp.

#include <gtest/gtest.h>

#include <string_view>

#include "core/bill_entry.h"

namespace tallaro {
namespace {

TEST(PricePad, OtherButtonsHaveNoPrice) {
    for (std::string_view button : {"按钮1", "按钮2", "按钮13", "按钮14", "编辑框3", ""}) {
        EXPECT_EQ(fixed_price_row(button), k_fixed_prices.size()) << button;
    }
}

}  // namespace
}  // namespace tallaro
