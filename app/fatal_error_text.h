#pragma once
// The fatal error box's words, for every host: a host only shows a message
// box with the text and title given here (WindowShell::fatal_error says
// when, and what a second fatal error does).

#include <string_view>

namespace tallaro {

// The box's title, "错误" (UTF-8).
inline constexpr std::string_view k_fatal_error_title = "错误";

// "运行时出错!\r\n\r\n错误信息：" in GBK, the text before the message; and
// the same in UTF-8, for a host that has no GBK converter.
inline constexpr std::string_view k_fatal_error_head =
    "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";
inline constexpr std::string_view k_fatal_error_head_utf8 = "运行时出错!\r\n\r\n错误信息：";

// The box's text in GBK: "运行时出错!\r\n\r\n错误信息：", the message and
// "\r\n". Memory may have run out, so it is put together in a buffer of its
// own, without asking for any; a message too long for it is cut.
std::string_view fatal_error_text(std::string_view message) noexcept;

// The message inside a box text that fatal_error_text() made: for a host
// without a GBK converter, where every message is plain ASCII, to show
// after the UTF-8 head.
std::string_view fatal_error_message(std::string_view box_text) noexcept;

}  // namespace tallaro
