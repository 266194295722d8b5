/*
 * Answers DPI questions with the per-DPI system calls where they exist and with system-wide values
 * otherwise. Both functions look their call up once, into a static, and go on to the older one if
 * it is missing or fails; nonclient_metrics() then relies on dpi_of(nullptr) for the scale of what
 * the older one returned.
 */
#include "app/win32/dpi.h"

namespace tallaro {

namespace {

// Present from Windows 10 on; looked up, so that the program starts on 7.
template <typename Function>
Function system_function(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

int dpi_of(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto for_window = system_function<GetDpi>(L"user32.dll", "GetDpiForWindow");
    if (window && for_window) {
        if (const UINT dpi = for_window(window)) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : k_base_dpi;
    if (screen) ReleaseDC(nullptr, screen);
    // Never zero or negative: nonclient_metrics() divides by this result.
    return dpi > 0 ? dpi : k_base_dpi;
}

bool nonclient_metrics(int dpi, NONCLIENTMETRICSW& metrics) {
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof metrics;
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto for_dpi = system_function<ForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
    if (for_dpi && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        return true;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    // Given at the system DPI.
    const int system_dpi = dpi_of(nullptr);
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        // MulDiv rounds to the nearest and keeps the sign, which marks a character height: -12 at
        // 96 becomes -18 at 144. The other sizes in the metrics stay at the system DPI.
        font->lfHeight = MulDiv(font->lfHeight, dpi, system_dpi);
    }
    return true;
}

}  // namespace tallaro
