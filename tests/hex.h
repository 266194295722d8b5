#pragma once
// Bytes as lowercase hex, two digits each: how the transcript and the
// display probe write GBK texts, so that the two compare byte for byte.

#include <string>
#include <string_view>

namespace tallaro::support {

inline std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace tallaro::support
