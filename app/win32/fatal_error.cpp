/*
 * Converts both texts into static buffers, so that neither needs the heap, and shows them in a
 * message box. Each conversion leaves one element for the null, and a failed one gives an empty
 * string.
 */
#include "app/win32/fatal_error.h"

#include <windows.h>

#include "app/fatal_error_text.h"

namespace tallaro {

void show_error_box(std::string_view gbk_text) noexcept {
    static wchar_t shown[1024];
    static wchar_t title[16];
    const int made = MultiByteToWideChar(936, 0, gbk_text.data(), static_cast<int>(gbk_text.size()), shown, 1023);
    shown[made > 0 ? made : 0] = L'\0';
    const int titled = MultiByteToWideChar(CP_UTF8, 0, k_fatal_error_title.data(),
                                           static_cast<int>(k_fatal_error_title.size()), title, 15);
    title[titled > 0 ? titled : 0] = L'\0';
    MessageBoxW(nullptr, shown, title, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace tallaro
