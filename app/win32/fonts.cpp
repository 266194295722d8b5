/*
 * Turns a form's font or the system's caption font into a GDI handle for a DPI. get() and
 * caption() fill a LOGFONTW and pass it to made(), which returns the kept handle for an equal key
 * or creates one. The Fonts object owns the handles, so callers must not delete them or use them
 * after it is gone.
 */
#include "app/win32/fonts.h"

#include <cwchar>

#include "app/win32/dpi.h"
#include "app/win32/wide_text.h"
#include "ui/form.h"

namespace tallaro {

Fonts::~Fonts() {
    for (auto& [key, font] : made_) DeleteObject(font);
}

LOGFONTW Fonts::default_font(int dpi) const {
    NONCLIENTMETRICSW metrics;
    LOGFONTW font{};
    if (nonclient_metrics(dpi, metrics)) {
        font = metrics.lfMessageFont;
    } else {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    }
    return font;
}

HFONT Fonts::made(const LOGFONTW& font, int dpi) {
    const auto key = std::make_tuple(std::wstring(font.lfFaceName), static_cast<int>(font.lfHeight),
                                     static_cast<int>(font.lfWeight), static_cast<int>(font.lfItalic),
                                     static_cast<int>(font.lfCharSet), dpi);
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    HFONT made = CreateFontIndirectW(&font);
    // The stock font is kept under the key too, so a failed creation is not tried again; the
    // destructor's DeleteObject does a stock object no harm.
    if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    made_.emplace(key, made);
    return made;
}

HFONT Fonts::caption(int dpi) {
    NONCLIENTMETRICSW metrics;
    if (!nonclient_metrics(dpi, metrics)) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return made(metrics.lfCaptionFont, dpi);
}

HFONT Fonts::get(const ui::Font& form_font, int dpi) {
    LOGFONTW font = default_font(dpi);
    if (!form_font.is_default_control_font()) {
        // Without a face name the default font's face stays, while the height and the weight still
        // come from the form.
        if (!form_font.face.empty()) {
            const std::wstring face = wide_from_utf8(form_font.face);
            wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        }
        // Negative: the character height, without the internal leading.
        font.lfHeight = -scaled(form_font.pixel_height, dpi);
        font.lfWeight = form_font.weight >= 700 ? FW_BOLD : FW_NORMAL;
        font.lfItalic = font.lfUnderline = font.lfStrikeOut = FALSE;
        font.lfCharSet = DEFAULT_CHARSET;
    }
    return made(font, dpi);
}

}  // namespace tallaro
