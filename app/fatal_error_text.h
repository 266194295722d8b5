#pragma once
// The fatal error box's words, for every host: a host only shows a message
// box with the text and title given here (WindowShell::fatal_error says
// when, and what a second fatal error does).

#include <string_view>

namespace tallaro {

// The box's title, "错误" (UTF-8).
inline constexpr std::string_view k_fatal_error_title = "错误";

// "运行时出错!\r\n\r\n错误信息：" in GBK, the text before the message.
inline constexpr std::string_view k_fatal_error_head =
    "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";

// The box's text in GBK: "运行时出错!\r\n\r\n错误信息：", the message and
// "\r\n". Memory may have run out, so it is put together in a buffer of its
// own, without asking for any; a message too long for it is cut.
std::string_view fatal_error_text(std::string_view message) noexcept;

}  // namespace tallaro
