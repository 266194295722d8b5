#include "app/accessibility.h"

#include "app/character_length.h"

namespace tallaro {

namespace {

// The forms' texts are UTF-8; a sequence that is not one reads as U+FFFD.
std::u16string utf16_from_utf8(std::string_view utf8) {
    std::u16string out;
    while (!utf8.empty()) {
        const std::size_t n = utf8_length(utf8);
        const auto lead = static_cast<unsigned char>(utf8[0]);
        const std::size_t whole = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
        if (n != whole || (lead >= 0x80 && lead < 0xC2) || lead >= 0xF5) c = 0xFFFD;
        utf8.remove_prefix(n);
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

std::u16string accessible_name(const ui::Control& row, std::u16string_view caption) {
    if (!row.accessible_name.empty()) return utf16_from_utf8(row.accessible_name);
    if (!caption.empty() && caption.back() == u'：') caption.remove_suffix(1);
    return std::u16string(caption);
}

Announcements::Announcements(const ui::Form& form) : form_(form) {
    for (const ui::Control& c : form.controls) {
        if (c.announce) live_[c.name];
    }
}

bool Announcements::written(std::string_view control, std::string_view text) {
    auto it = live_.find(control);
    if (it == live_.end()) return false;
    Live& live = it->second;
    live.text.assign(text);
    if (!built_) live.announced = live.text;
    if (!shown_ || live.text == live.announced) return false;
    live.announced = live.text;
    return true;
}

void Announcements::built() { built_ = true; }

std::vector<std::string_view> Announcements::shown() {
    std::vector<std::string_view> due;
    if (shown_) return due;
    shown_ = true;
    for (const ui::Control& c : form_.controls) {
        auto it = live_.find(c.name);
        if (it == live_.end() || it->second.text == it->second.announced) continue;
        it->second.announced = it->second.text;
        due.push_back(c.name);
    }
    return due;
}

}  // namespace tallaro
