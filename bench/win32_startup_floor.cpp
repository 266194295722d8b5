// The floor of start-up for a Win32 program that shows the forms' Chinese: a
// bare window of the main window's outer size, framed and captioned as the
// program's windows are, drawing one line in each of the forms' two faces
// (新宋体 and 微软雅黑). bench/win32_startup.sh times it beside tallaro.exe.

#include <windows.h>

#include "ui/form.h"

namespace {

LRESULT CALLBACK floor_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        int top = 16;
        for (const wchar_t* face : {L"新宋体", L"微软雅黑"}) {
            HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
            HGDIOBJ old = SelectObject(dc, font);
            TextOutW(dc, 16, top, L"请点击下方开始收银", 9);
            SelectObject(dc, old);
            DeleteObject(font);
            top += 32;
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = floor_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"tallaro_startup_floor";
    RegisterClassW(&window_class);
    const tallaro::ui::Form& form = tallaro::ui::main_form();
    HWND window =
        CreateWindowExW(0, window_class.lpszClassName, L"收银台", WS_CAPTION | WS_MINIMIZEBOX, CW_USEDEFAULT,
                        CW_USEDEFAULT, form.width, form.height, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
