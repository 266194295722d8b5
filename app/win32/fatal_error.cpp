#include "app/win32/fatal_error.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace tallaro {

void show_fatal_error(std::string_view message) noexcept {
    // A second fatal error while the box is made or shown ends at once.
    static bool showing = false;
    if (showing) {
        std::fflush(nullptr);
        ExitProcess(static_cast<UINT>(-1));
    }
    showing = true;

    // "运行时出错!\r\n\r\n错误信息：", the message, "\r\n", in GBK.
    static constexpr std::string_view head =
        "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";
    static char text[1024];
    static wchar_t shown[1024];
    const std::size_t room = sizeof text - head.size() - 2;
    std::size_t n = head.copy(text, head.size());
    n += message.copy(text + n, std::min(message.size(), room));
    text[n++] = '\r';
    text[n++] = '\n';
    const int made = MultiByteToWideChar(936, 0, text, static_cast<int>(n), shown, 1023);
    shown[made > 0 ? made : 0] = L'\0';

    MessageBoxW(nullptr, shown, L"错误", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace tallaro
