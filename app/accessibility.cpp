/*
 * Turns a form's rows into what assistive tools are given: names, enclosing groups, colours and
 * announcements. The first three are plain functions of their arguments, while Announcements keeps
 * state for one window. A host passes each write to written(), calls built() once the form's texts
 * are in, then shown(), which hands over what was held back. Without built() nothing is announced.
 * The form must outlive the object, which keeps pointers to its rows.
 */
#include "app/accessibility.h"

#include <algorithm>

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
        // The mask keeps the lead byte's payload bits, 0x0F for n = 3: E5 90 B4 gives 0x5, then
        // 0x150, then 0x5434.
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
        // A sequence cut short has n below whole: E5 90 at the end of the text gives one U+FFFD
        // for both bytes.
        if (n != whole || (lead >= 0x80 && lead < 0xC2) || lead >= 0xF5) c = 0xFFFD;
        utf8.remove_prefix(n);
        if (c >= 0x10000) {
            // A surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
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

const ui::Control* enclosing_group(const ui::Form& form, const ui::Control& row) {
    if (!row.parent.empty() || row.kind == ui::Kind::group_box) return nullptr;
    for (const ui::Control& g : form.controls) {
        if (g.kind != ui::Kind::group_box || !g.parent.empty()) continue;
        // Both rectangles are relative to the client area, so they compare directly. Touching
        // edges count as inside, and the first group in form order wins.
        if (row.left >= g.left && row.top >= g.top && row.left + row.width <= g.left + g.width &&
            row.top + row.height <= g.top + g.height)
            return &g;
    }
    return nullptr;
}

ControlColours control_colours(const ui::Control& row, bool high_contrast) {
    const bool edit = row.kind == ui::Kind::edit_box;
    if (high_contrast) {
        if (edit) return {{0, SystemColour::window_text}, {0, SystemColour::window}};
        return {{0, SystemColour::button_text}, {0, SystemColour::button_face}};
    }
    if (edit) return {{0x000000}, {0xFFFFFF}};
    return {{row.text_color}, row.background ? Colour{*row.background} : Colour{0, SystemColour::button_face}};
}

Announcements::Announcements(const ui::Form& form) {
    for (const ui::Control& c : form.controls) {
        if (c.announce) live_.push_back(Live{&c, {}, {}});
    }
}

std::optional<std::string> Announcements::written(std::string_view control, std::string_view before,
                                                  std::string_view after) {
    auto it = std::ranges::find(live_, control, [](const Live& l) { return l.row->name; });
    if (it == live_.end()) return std::nullopt;
    Live& live = *it;
    if (!built_) {
        // The last write before built() is the text that the loading's writes are compared with.
        live.quiet.assign(after);
        return std::nullopt;
    }
    if (!shown_) {
        // Loading that writes "5" over the form's "0" and then "0" again leaves nothing to say.
        if (after == live.quiet) {
            live.pending.reset();
        } else {
            live.pending.emplace(after);
        }
        return std::nullopt;
    }
    if (after == before) return std::nullopt;
    std::string_view said = after;
    // "a" growing to "a\r\nb" says "b"; a single-line text is said whole.
    if (live.row->multi_line && after.size() > before.size() && after.starts_with(before)) {
        said.remove_prefix(before.size());
        while (!said.empty() && (said.front() == '\r' || said.front() == '\n')) said.remove_prefix(1);
    }
    if (said.empty()) return std::nullopt;
    return std::string(said);
}

void Announcements::built() { built_ = true; }

std::vector<Announcement> Announcements::shown(bool presented_as_dialog) {
    std::vector<Announcement> due;
    if (shown_) return due;
    shown_ = true;
    for (Live& live : live_) {
        live.quiet = std::string();
        if (live.pending && !live.pending->empty() && !presented_as_dialog)
            due.push_back({live.row->name, std::move(*live.pending)});
        live.pending.reset();
    }
    return due;
}

}  // namespace tallaro
