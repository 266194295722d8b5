#pragma once
// The Win32 host's fatal error box: a MessageBoxW with the text the shared
// layer gives (app/fatal_error_text.h), converted from code page 936 into a
// buffer of its own, so that it can still be shown when memory has run out.

#include <string_view>

namespace tallaro {

// Shows the box with the GBK text and returns when it is dismissed.
void show_error_box(std::string_view gbk_text) noexcept;

}  // namespace tallaro
