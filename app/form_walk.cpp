/*
 * Computes window and control rectangles and the orders in which a form's controls are made,
 * stacked and focused. The functions keep no state, so they can be called in whatever order suits
 * the host. The lists and the Tab search hand out pointers to the form's own controls, not copies.
 */
#include "app/form_walk.h"

#include <algorithm>
#include <cstddef>

namespace tallaro {

Rect centred_on(const Rect& screen, int width, int height) {
    return Rect{screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2, width, height};
}

int scaled(int pixels, int dpi) {
    const long long product = static_cast<long long>(pixels) * dpi;
    // The division truncates toward zero, so the half takes the product's sign: 3 pixels at 144
    // dpi give (432 + 48) / 96 = 5, and -3 give -5.
    const long long half = product >= 0 ? 48 : -48;
    return static_cast<int>((product + half) / 96);
}

std::vector<const ui::Control*> building_order(const ui::Form& form) {
    std::vector<const ui::Control*> order;
    order.reserve(form.controls.size());
    for (const ui::Control& c : form.controls) {
        if (c.kind == ui::Kind::group_box && c.parent.empty()) order.push_back(&c);
    }
    // The exact opposite of the first pass's test, so each control is listed once.
    for (const ui::Control& c : form.controls) {
        if (!(c.kind == ui::Kind::group_box && c.parent.empty())) order.push_back(&c);
    }
    return order;
}

Rect control_rect(const ui::Control& row, int dpi, int line_height, int edge) {
    int height = scaled(row.height, dpi);
    // line_height and edge are already at this scale and must not be scaled again.
    if (row.kind == ui::Kind::edit_box && !row.multi_line) height = std::max(height, line_height + 2 * edge);
    return Rect{scaled(row.left, dpi), scaled(row.top, dpi), scaled(row.width, dpi), height};
}

std::vector<const ui::Control*> stacking_bottom_up(const ui::Form& form) {
    std::vector<const ui::Control*> order;
    order.reserve(form.controls.size());
    for (auto it = form.controls.rbegin(); it != form.controls.rend(); ++it) order.push_back(&*it);
    return order;
}

bool shows_one_line(const ui::Control& row) { return row.kind == ui::Kind::label && !row.word_wrap; }

std::u16string one_line(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'\r' && c != u'\n') kept.push_back(c);
    }
    return kept;
}

const ui::Control* next_in_tab_cycle(const ui::Form& form, const ui::Control* from, bool backwards,
                                     const Available& available) {
    const auto& controls = form.controls;
    const auto n = static_cast<std::ptrdiff_t>(controls.size());
    if (n == 0) return nullptr;
    // The cycle runs in reverse form order: forwards is down the table.
    std::ptrdiff_t start = backwards ? -1 : n;
    // Matches by address: a copy of a control, or one from another form, is not found and counts
    // as nullptr.
    for (std::ptrdiff_t i = 0; i < n && from; ++i) {
        if (&controls[static_cast<std::size_t>(i)] == from) start = i;
    }
    const std::ptrdiff_t step = backwards ? 1 : -1;
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative, hence the added n: with 5 controls,
        // forwards from index 0 gives -1, then 4. At k == n the search is back at `from` itself.
        const ui::Control& c = controls[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
        if (c.tab_stop && available(c)) return &c;
    }
    return nullptr;
}

const ui::Control* first_in_tab_cycle(const ui::Form& form, const Available& available) {
    return next_in_tab_cycle(form, nullptr, false, available);
}

}  // namespace tallaro
