#pragma once
// Texts between the register logic's GBK bytes and the UTF-16 of the W
// functions, through code page 936 named explicitly: what a window shows is
// the same on every Windows, whatever its ANSI code page. The converters
// live beside the GBK codec (gbk_codepage.cpp) and share its rules: a
// character with no form on the other side becomes "?", U+0000 is dropped.

#include <string>
#include <string_view>

namespace tallaro {

std::wstring wide_from_gbk(std::string_view gbk);
std::string gbk_from_wide(std::wstring_view wide);
std::wstring wide_from_utf8(std::string_view utf8);

}  // namespace tallaro
