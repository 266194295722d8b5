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

void declare_dpi_awareness() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (auto set = system_function<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
        if (set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) return;
    }
    SetProcessDPIAware();
}

int dpi_of(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto for_window = system_function<GetDpi>(L"user32.dll", "GetDpiForWindow");
    if (window && for_window) {
        if (const UINT dpi = for_window(window)) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : k_base_dpi;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : k_base_dpi;
}

}  // namespace tallaro
