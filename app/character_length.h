#pragma once
// How many bytes the character at the start of a text takes, in UTF-8 and in
// GBK: the two GBK codecs step over a character that has no form on the other
// side with these, and put one "?" in its place.

#include <cstddef>
#include <string_view>

namespace tallaro {

// Length of the UTF-8 sequence that starts `s` (not empty), at least 1 and
// at most what is left; an invalid lead or continuation byte counts alone.
inline std::size_t utf8_length(std::string_view s) {
    const unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    if (c >= 0xF5) n = 1;
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return n;
}

// A byte of 0x80 or more takes the next byte with it, when there is one.
inline std::size_t gbk_length(std::string_view s) {
    return static_cast<unsigned char>(s[0]) >= 0x80 && s.size() >= 2 ? 2 : 1;
}

}  // namespace tallaro
