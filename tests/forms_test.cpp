// The price pad is said once: each fixed-price button's row in k_fixed_prices
// holds its price and its article line, and the main form shows its caption.
// The rows here are in pad order, so a reordered table or a row whose button,
// price, caption or line no longer belong together fails.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "app/gbk.h"
#include "core/bill_entry.h"
#include "ui/form.h"

namespace tallaro {
namespace {

struct PadRow {
    std::string_view button;
    std::string_view caption;  // on the main form, UTF-8
    double price;
    std::string_view amount;  // as the article line writes it
};

constexpr std::array<PadRow, 10> k_pad = {{
    {"按钮3", "0.1元", 0.1, "0.1"},
    {"按钮4", "0.5元", 0.5, "0.5"},
    {"按钮5", "1.0元", 1.0, "1.0"},
    {"按钮6", "2.0元", 2.0, "2.0"},
    {"按钮7", "5.0元", 5.0, "5.0"},
    {"按钮8", "10元", 10.0, "10.0"},
    {"按钮9", "20元", 20.0, "20.0"},
    {"按钮10", "50元", 50.0, "50.0"},
    {"按钮11", "100元", 100.0, "100.0"},
    {"按钮12", "500元", 500.0, "500.0"},
}};

TEST(PricePad, EachRowPairsItsButtonCaptionPriceAndLine) {
    ASSERT_EQ(k_fixed_prices.size(), k_pad.size());
    for (std::size_t i = 0; i < k_pad.size(); ++i) {
        const PadRow& want = k_pad[i];
        const FixedPrice& row = k_fixed_prices[i];
        SCOPED_TRACE(std::string(want.button));
        EXPECT_EQ(row.button.name, want.button) << "row " << i;
        EXPECT_EQ(row.price, want.price);
        EXPECT_EQ(utf8_from_gbk(row.label), "件商品，金额 " + std::string(want.amount) + " 元");
        EXPECT_EQ(find_fixed_price(want.button), &row);

        const ui::Control* control = ui::find_control(ui::main_form(), want.button);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, ui::Kind::button);
        EXPECT_EQ(control->text, want.caption);
        EXPECT_NE(ui::click_binding(ui::main_form(), want.button), nullptr);
    }
}

TEST(PricePad, OtherButtonsHaveNoPrice) {
    for (std::string_view button : {"按钮1", "按钮2", "按钮13", "按钮14", "编辑框3", ""}) {
        EXPECT_EQ(find_fixed_price(button), nullptr) << button;
    }
}

}  // namespace
}  // namespace tallaro
