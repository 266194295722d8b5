#pragma once
// The Qt host's fatal error box: a QMessageBox with the text the shared
// layer gives (app/fatal_error_text.h). Without a GBK converter the message
// is plain ASCII and says so; without any box at all (no application, or a
// box that cannot be made) the text goes to standard error.

#include <string_view>

namespace tallaro {

// Shows the box with the GBK text and returns when it is dismissed. Cannot
// throw.
void show_error_box(std::string_view gbk_text) noexcept;

}  // namespace tallaro
