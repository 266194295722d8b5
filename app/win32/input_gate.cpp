#include "app/win32/input_gate.h"

#include <commctrl.h>
#include <imm.h>

#include <cwchar>
#include <new>
#include <optional>
#include <string>

#include "app/input_rules.h"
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
    // GA_ROOT climbs past any container the box sits in, so the state of the top-level window
    // decides; a hidden one takes no input either.
    return root && IsWindowEnabled(root) && IsWindowVisible(root);
}

// wchar_t is a 16-bit unit on Windows, so the text is viewed in place; the view must not outlive
// it.
std::u16string_view u16(const wchar_t* text, std::size_t size) {
    return {reinterpret_cast<const char16_t*>(text), size};
}

// Inserts what the rule lets through of an input method's result string.
LRESULT take_composition_result(HWND edit, const ui::Control& row, UINT msg, WPARAM wp, LPARAM lp) {
    HIMC context = ImmGetContext(edit);
    if (!context) return DefSubclassProc(edit, msg, wp, lp);
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    // The first call gives the size in bytes: 6 bytes make 3 characters. Zero or a negative error
    // code leaves the result empty.
    std::wstring result(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
    if (bytes > 0) ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
    ImmReleaseContext(edit, context);
    const std::optional<std::u16string> kept =
        admitted_text(row, true, InputRoad::composed, u16(result.data(), result.size()));
    // DefSubclassProc goes past this gate, so the insertion is not judged again as a text set from
    // outside.
    if (kept && !kept->empty()) DefSubclassProc(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept->c_str()));
    // What else the message brings (the composition shown meanwhile) goes on.
    const LPARAM rest =
        lp & ~static_cast<LPARAM>(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE);
    // With the result bits left in, the box would insert the unfiltered string as well.
    return rest ? DefSubclassProc(edit, msg, wp, rest) : 0;
}

// The clipboard's text, if it holds any.
std::optional<std::wstring> clipboard_text(HWND edit) {
    if (!OpenClipboard(edit)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.emplace(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// A paste puts in what the rule keeps of the clipboard's text, as one step
// that Undo takes back; a box that takes no paste now takes nothing.
LRESULT paste(HWND edit, const ui::Control& row) {
    const std::optional<std::wstring> text = clipboard_text(edit);
    if (!text) return 0;
    const std::optional<std::u16string> kept =
        admitted_text(row, window_takes_input(edit), InputRoad::pasted, u16(text->data(), text->size()));
    if (kept) DefSubclassProc(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept->c_str()));
    return 0;
}

LRESULT filter(HWND edit, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR data) {
    const auto& row = *reinterpret_cast<const ui::Control*>(data);
    if (msg == WM_SETCURSOR && row.crosshair && LOWORD(lp) == HTCLIENT && window_takes_input(edit)) {
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return TRUE;
    }
    if (g_host_writing == edit) return DefSubclassProc(edit, msg, wp, lp);
    switch (msg) {
    case WM_KEYDOWN:  // Delete
    case WM_CHAR:
    case WM_IME_CHAR: {
        if (!window_takes_input(edit)) return 0;
        // A read-only box's own mode refuses typing and lets copying work.
        if (row.input == ui::Input::read_only || msg == WM_KEYDOWN) return DefSubclassProc(edit, msg, wp, lp);
        const auto c = static_cast<char16_t>(wp);
        const std::optional<std::u16string> kept = admitted_text(row, true, InputRoad::typed, {&c, 1});
        return kept && !kept->empty() ? DefSubclassProc(edit, msg, wp, lp) : 0;
    }
    case WM_IME_COMPOSITION:
        if (!admitted_text(row, window_takes_input(edit), InputRoad::composed, u"")) return 0;
        if ((lp & GCS_RESULTSTR) && row.input == ui::Input::number)
            return take_composition_result(edit, row, msg, wp, lp);
        return DefSubclassProc(edit, msg, wp, lp);
    case WM_PASTE:
        return paste(edit, row);
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        if (!admitted_text(row, window_takes_input(edit), InputRoad::pasted, u"")) return 0;
        return DefSubclassProc(edit, msg, wp, lp);
    case WM_SETTEXT:
    case EM_REPLACESEL: {
        // Another program's text, or an accessibility tool's.
        const auto* text = reinterpret_cast<const wchar_t*>(lp);
        const std::u16string_view given = text ? u16(text, std::wcslen(text)) : std::u16string_view{};
        const std::optional<std::u16string> kept =
            admitted_text(row, window_takes_input(edit), InputRoad::set_from_outside, given);
        if (!kept) return msg == WM_SETTEXT ? FALSE : 0;
        if (*kept == given) return DefSubclassProc(edit, msg, wp, lp);
        return DefSubclassProc(edit, msg, wp, reinterpret_cast<LPARAM>(kept->c_str()));
    }
    case EM_SETREADONLY:
        // Neither a read-only box nor a number box changes its mode.
        if (!window_takes_input(edit) || row.input != ui::Input::normal) return FALSE;
        return DefSubclassProc(edit, msg, wp, lp);
    default:
        return DefSubclassProc(edit, msg, wp, lp);
    }
}

LRESULT CALLBACK gate(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) {
        // The last message a window gets: the subclass comes off first, and the row is not read.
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

void install_input_gate(HWND edit, const ui::Control& row) {
    // Installing again on the same box replaces the row instead of stacking a second gate.
    SetWindowSubclass(edit, gate, k_gate_id, reinterpret_cast<DWORD_PTR>(&row));
}

// Keeping the previous handle lets writes nest: a write to B within one to A gives A back when it
// ends.
HostWrite::HostWrite(HWND edit) : previous_(g_host_writing) { g_host_writing = edit; }

HostWrite::~HostWrite() { g_host_writing = previous_; }

}  // namespace tallaro
