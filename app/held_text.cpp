#include "app/held_text.h"

namespace tallaro {

namespace {

// Ends after a whole GBK character (a byte from 0x80 leads two) and not
// after the "\r" of a line break.
bool ends_clean(std::string_view gbk) {
    std::size_t i = 0;
    while (i < gbk.size()) i += static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
    return i == gbk.size() && (gbk.empty() || gbk.back() != '\r');
}

}  // namespace

bool holds_text(const ui::Control& row) {
    return row.kind != ui::Kind::edit_box || row.input == ui::Input::read_only;
}

std::optional<std::string_view> HeldText::write(std::string_view next) {
    const bool extends = clean_end_ && next.size() >= gbk_.size() && next.compare(0, gbk_.size(), gbk_) == 0;
    if (extends) {
        // Only the tail is looked at: a long log costs no scan per entry.
        const std::string_view tail = next.substr(gbk_.size());
        clean_end_ = ends_clean(tail);
        gbk_.append(tail);
        return tail;
    }
    gbk_.assign(next);
    clean_end_ = ends_clean(gbk_);
    return std::nullopt;
}

}  // namespace tallaro
