#pragma once
// The fatal error box: "错误", the error icon and OK, with the text
// "运行时出错!\r\n\r\n错误信息：" + message + "\r\n", owned by no window; when
// it is dismissed the process ends with status -1. Its text is put together
// without asking for memory where it can be, since memory may have run out.

#include <string_view>

namespace tallaro {

// `message` is GBK.
[[noreturn]] void show_fatal_error(std::string_view message) noexcept;

}  // namespace tallaro
