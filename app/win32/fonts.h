#pragma once
// The forms' fonts as GDI fonts: a face (新宋体, 微软雅黑, or the face of the
// default control font where the form names none) at a character height in
// pixels and a weight, scaled to a DPI; or the default control font itself,
// the system's message font. Each font is made once and kept until the host
// goes.

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

namespace tallaro {

namespace ui {
struct Font;
}

class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    HFONT get(const ui::Font& font, int dpi);
    // The system's caption font at `dpi`, for the caption the program draws.
    HFONT caption(int dpi);

private:
    LOGFONTW default_font(int dpi) const;
    HFONT made(const LOGFONTW& font, int dpi);

    std::map<std::tuple<std::wstring, int, int, int, int, int>, HFONT> made_;
};

}  // namespace tallaro
