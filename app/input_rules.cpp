/*
 * Decides what part of an insertion a control takes: admitted_text first refuses with nullopt,
 * then cuts the text at a line break, then drops characters by box and road.
 */
#include "app/input_rules.h"

#include <string>

namespace tallaro {

bool typed_character_allowed(char16_t c) {
    // Each unit is judged alone, so "1-.2" passes whole: the result need not be a number.
    return c < 0x20 || c == 0x7F || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

std::u16string typed_filter(std::u16string_view text) {
    std::u16string kept;
    for (char16_t c : text) {
        if (typed_character_allowed(c)) kept.push_back(c);
    }
    return kept;
}

bool tool_action_taken(bool window_takes_input, bool control_enabled) {
    return window_takes_input && control_enabled;
}

std::optional<std::size_t> length_limit(const ui::Control&) { return std::nullopt; }

std::optional<std::u16string> admitted_text(const ui::Control& row, bool window_takes_input, InputRoad road,
                                            std::u16string_view text) {
    if (!window_takes_input || row.kind != ui::Kind::edit_box || row.input == ui::Input::read_only)
        return std::nullopt;
    const bool chosen = road == InputRoad::pasted || road == InputRoad::dropped;
    // With no break, find_first_of gives npos and substr keeps everything; "\n12" leaves an empty
    // text, not a refusal.
    if (chosen && !row.multi_line) text = text.substr(0, text.find_first_of(u"\r\n"));
    std::u16string kept(text);
    // Control characters survive this filter: "a1\t2" set from outside becomes "1\t2" here and
    // "12" below.
    if (row.input == ui::Input::number && !chosen) kept = typed_filter(kept);
    // A tool's text is characters to insert: a control character in it
    // is no key.
    if (road == InputRoad::set_from_outside) std::erase_if(kept, [](char16_t c) { return c < 0x20 || c == 0x7F; });
    return kept;
}

}  // namespace tallaro
