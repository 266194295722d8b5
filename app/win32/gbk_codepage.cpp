// The GBK codec on Windows: UTF-8 to and from GBK through UTF-16, with code
// page 936 named explicitly, so that the texts come out the same on a
// Chinese, an English or any other Windows whatever its ANSI code page.

#include "app/gbk.h"
#include "app/win32/wide_text.h"

#include <windows.h>

#include <cstddef>
#include <new>
#include <stdexcept>

#include "app/character_length.h"
#include "core/text.h"

namespace tallaro {

namespace {

constexpr UINT k_gbk = 936;

// A text that cannot get its memory ends in the fatal error with the byte
// count asked for, the zero byte included as for every text.
template <typename String>
void grow(String& out, std::size_t size) {
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        out_of_memory((size + 1) * sizeof(typename String::value_type));
    } catch (const std::length_error&) {
        out_of_memory((size + 1) * sizeof(typename String::value_type));
    }
}

// Converts `in` piece by piece: a character that the code page lacks, or a
// byte sequence that is no character, becomes "?" (the system's own
// replacement would differ between the two directions).
std::wstring to_utf16(std::string_view in, UINT code_page, std::size_t (*length)(std::string_view)) {
    std::wstring out;
    grow(out, in.size());
    std::size_t used = 0;
    while (!in.empty()) {
        const std::size_t n = length(in);
        const int made = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(n),
                                             out.data() + used, static_cast<int>(out.size() - used));
        if (made > 0) {
            used += static_cast<std::size_t>(made);
        } else {
            out[used++] = L'?';
        }
        in.remove_prefix(n);
    }
    out.resize(used);
    return out;
}

std::string from_utf16(std::wstring_view in, UINT code_page) {
    std::string out;
    grow(out, in.size() * 4);
    std::size_t used = 0;
    while (!in.empty()) {
        // A surrogate pair is one character.
        const std::size_t n =
            in.size() >= 2 && in[0] >= 0xD800 && in[0] <= 0xDBFF && in[1] >= 0xDC00 && in[1] <= 0xDFFF ? 2 : 1;
        BOOL defaulted = FALSE;
        const int made =
            WideCharToMultiByte(code_page, code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, in.data(),
                                static_cast<int>(n), out.data() + used, static_cast<int>(out.size() - used), nullptr,
                                code_page == CP_UTF8 ? nullptr : &defaulted);
        if (made > 0 && !defaulted) {
            used += static_cast<std::size_t>(made);
        } else {
            out[used++] = '?';
        }
        in.remove_prefix(n);
    }
    out.resize(used);
    return out;
}

std::string convert(std::string_view in, UINT from, UINT to, std::size_t (*length)(std::string_view)) {
    std::string out = from_utf16(to_utf16(in, from, length), to);
    // U+0000 is dropped: a text holds no zero byte.
    std::erase(out, '\0');
    return out;
}

}  // namespace

std::string gbk_from_utf8(std::string_view utf8) { return convert(utf8, CP_UTF8, k_gbk, utf8_length); }

std::string utf8_from_gbk(std::string_view gbk) { return convert(gbk, k_gbk, CP_UTF8, gbk_length); }

std::wstring wide_from_gbk(std::string_view gbk) { return to_utf16(gbk, k_gbk, gbk_length); }

std::string gbk_from_wide(std::wstring_view wide) {
    std::string out = from_utf16(wide, k_gbk);
    std::erase(out, '\0');
    return out;
}

std::wstring wide_from_utf8(std::string_view utf8) { return to_utf16(utf8, CP_UTF8, utf8_length); }

bool gbk_converter_available() { return IsValidCodePage(k_gbk) != 0; }

}  // namespace tallaro
