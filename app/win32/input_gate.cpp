#include "app/win32/input_gate.h"

#include <commctrl.h>
#include <imm.h>

#include <new>

#include "app/win32/memory_exhaustion.h"
#include "ui/form.h"

namespace tallaro {

namespace {

constexpr UINT_PTR k_gate_id = 0x7A11;
HWND g_host_writing = nullptr;

// The window that holds the box takes input: it is neither blocked by a
// modal window nor on its way out.
bool window_takes_input(HWND edit) {
    HWND root = GetAncestor(edit, GA_ROOT);
    return root && IsWindowEnabled(root) && IsWindowVisible(root);
}

bool changes_text(UINT msg) {
    switch (msg) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case EM_SETREADONLY:
    case WM_KEYDOWN:  // Delete
        return true;
    default:
        return false;
    }
}

// Inserts the allowed part of an input method's result string.
LRESULT take_composition_result(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
    HIMC context = ImmGetContext(edit);
    if (!context) return DefSubclassProc(edit, msg, wp, lp);
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    std::wstring result(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
    if (bytes > 0) ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
    ImmReleaseContext(edit, context);
    const std::wstring kept = typed_filter(result);
    if (!kept.empty()) DefSubclassProc(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
    // What else the message brings (the composition shown meanwhile) goes on.
    const LPARAM rest =
        lp & ~static_cast<LPARAM>(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE);
    return rest ? DefSubclassProc(edit, msg, wp, rest) : 0;
}

LRESULT filter(HWND edit, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR data) {
    const auto& row = *reinterpret_cast<const ui::Control*>(data);
    if (msg == WM_SETCURSOR && row.crosshair && LOWORD(lp) == HTCLIENT && window_takes_input(edit)) {
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return TRUE;
    }
    if (!changes_text(msg) || g_host_writing == edit) return DefSubclassProc(edit, msg, wp, lp);
    if (!window_takes_input(edit)) return msg == WM_SETTEXT ? FALSE : 0;

    if (row.input == ui::Input::read_only) {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_CHAR:
            return DefSubclassProc(edit, msg, wp, lp);  // the box's own read-only mode
        case WM_SETTEXT:
            return FALSE;
        default:
            return 0;
        }
    }
    if (row.input != ui::Input::number) return DefSubclassProc(edit, msg, wp, lp);
    switch (msg) {
    case WM_CHAR:
    case WM_IME_CHAR:
        if (!typed_character_allowed(static_cast<wchar_t>(wp))) return 0;
        break;
    case WM_IME_COMPOSITION:
        if (lp & GCS_RESULTSTR) return take_composition_result(edit, msg, wp, lp);
        break;
    case EM_SETREADONLY:
        return FALSE;
    default:
        break;
    }
    return DefSubclassProc(edit, msg, wp, lp);
}

LRESULT CALLBACK gate(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, gate, k_gate_id);
        return DefSubclassProc(edit, msg, wp, lp);
    }
    try {
        return filter(edit, msg, wp, lp, data);
    } catch (const std::bad_alloc&) {
        memory_exhausted();
    }
}

}  // namespace

bool typed_character_allowed(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

std::wstring typed_filter(std::wstring_view text) {
    std::wstring kept;
    for (wchar_t c : text) {
        if (typed_character_allowed(c)) kept.push_back(c);
    }
    return kept;
}

void install_input_gate(HWND edit, const ui::Control& row) {
    SetWindowSubclass(edit, gate, k_gate_id, reinterpret_cast<DWORD_PTR>(&row));
}

HostWrite::HostWrite(HWND edit) : previous_(g_host_writing) { g_host_writing = edit; }

HostWrite::~HostWrite() { g_host_writing = previous_; }

}  // namespace tallaro
