/*
 * fatal_error_text() joins head, message and line end in one static buffer, and
 * fatal_error_message() takes them off again. The returned view holds only until the next call,
 * which overwrites the buffer, so two threads must not call it at once.
 */
#include "app/fatal_error_text.h"

#include <algorithm>

namespace tallaro {

std::string_view fatal_error_text(std::string_view message) noexcept {
    constexpr std::string_view head = k_fatal_error_head;
    static char text[1024];
    const std::size_t room = sizeof text - head.size() - 2;
    // A cut message ends on a whole character: a byte of 0x80 or more
    // starts a two-byte one.
    std::size_t kept = 0;
    while (kept < message.size()) {
        const std::size_t step = static_cast<unsigned char>(message[kept]) >= 0x80 ? 2 : 1;
        if (kept + step > room) break;
        kept += step;
    }
    // A message ending in a lone byte of 0x80 or more took a step of 2, one past its end.
    kept = std::min(kept, message.size());
    std::size_t n = head.copy(text, head.size());
    n += message.copy(text + n, kept);
    text[n++] = '\r';
    text[n++] = '\n';
    return {text, n};
}

std::string_view fatal_error_message(std::string_view box_text) noexcept {
    if (box_text.size() < k_fatal_error_head.size() + 2 || !box_text.starts_with(k_fatal_error_head))
        return box_text;
    return box_text.substr(k_fatal_error_head.size(), box_text.size() - k_fatal_error_head.size() - 2);
}

}  // namespace tallaro
