#pragma once
// The fatal error: the box "运行时出错!" with the message, then the end of the
// process with status -1. Its text is put together without allocating, so
// that it can still be shown when memory has run out; without a GBK
// converter, or without any box at all, the message goes to standard error.

#include <string_view>

namespace tallaro {

// Shows the GBK message and ends the process. Cannot throw: whatever fails
// while the box is made ends the process with the same status, the message
// on standard error; a second fatal error while the box is made ends it at
// once.
[[noreturn]] void show_fatal_error(std::string_view message) noexcept;

}  // namespace tallaro
