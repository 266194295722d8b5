#include "app/qt/fonts.h"

#include <locale.h>
#include <QApplication>
#include <QFont>

#include <fontconfig/fontconfig.h>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace tallaro {

namespace {

// The forms' faces and the installed families that draw them. 新宋体 is a
// monospaced CJK face, 微软雅黑 a sans-serif one. One compact family serves
// all faces: its line height is close to the em, as the forms' sizes expect,
// and it is a fraction of a larger family's memory.
struct Face {
    const char* form_face;
    const char* family;
};
constexpr Face k_faces[] = {
    {"新宋体", "WenQuanYi Micro Hei Mono"},
    {"微软雅黑", "WenQuanYi Micro Hei"},
};

bool has_family(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    }
    return false;
}

// Gives each installed family its form face as one more family name, in
// fontconfig's set of the application's fonts. Qt reads every further family
// name of a font as an alias of it, so it finds a form face at once. Reached
// through a substitution instead, a face that no font has costs fontconfig a
// sort of every installed font for each size, weight and script, twice
// (about an eighth of start-up). Must run before Qt first lists the fonts;
// returns false where a family is not installed.
bool name_families_after_form_faces() {
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* system = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    if (!system) return false;
    // The application set starts with the cached fonts of each family's
    // directory, whose entries are then swapped for named copies.
    std::set<std::string> dirs;
    for (int i = 0; i < system->nfont; ++i) {
        FcChar8* file = nullptr;
        for (const Face& face : k_faces) {
            if (has_family(system->fonts[i], face.family) &&
                FcPatternGetString(system->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                dirs.insert(std::filesystem::path(reinterpret_cast<const char*>(file)).parent_path());
            }
        }
    }
    for (const std::string& dir : dirs) FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()));
    FcFontSet* app = FcConfigGetFonts(config, FcSetApplication);
    if (!app) return false;
    int named = 0;
    for (const Face& face : k_faces) {
        bool found = false;
        for (int i = 0; i < app->nfont; ++i) {
            if (!has_family(app->fonts[i], face.family) || has_family(app->fonts[i], face.form_face)) continue;
            FcPattern* copy = FcPatternDuplicate(app->fonts[i]);
            if (!copy || !FcPatternAddString(copy, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.form_face))) {
                if (copy) FcPatternDestroy(copy);
                continue;
            }
            FcPatternDestroy(app->fonts[i]);
            app->fonts[i] = copy;
            found = true;
        }
        named += found ? 1 : 0;
    }
    return named == static_cast<int>(std::size(k_faces));
}

// Qt finds the form faces as they are where the families are named after
// them; each face is also substituted by its family, the way back when
// fontconfig's application set is built again without those names (Qt clears
// it whenever its font database is invalidated). Looked up only for a face
// that no font has, the substitution costs nothing while the names are there.
void map_form_faces() {
    for (const Face& face : k_faces) {
        QFont::insertSubstitution(QString::fromUtf8(face.form_face), QString::fromUtf8(face.family));
    }
    // The default control font: a CJK face at the usual 12 pixels of dialog text.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

// The font thread parses fontconfig's configuration in a locale of its own:
// Qt sets the process's locale (setlocale) while the thread runs, and
// fontconfig reads numbers with the locale's decimal point.
bool name_families_in_own_locale() {
    const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c_locale) uselocale(c_locale);
    const bool named = name_families_after_form_faces();
    if (c_locale) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(c_locale);
    }
    return named;
}

}  // namespace

void prepare_fonts() {
    name_families_after_form_faces();
    map_form_faces();
}

FontSetup::FontSetup() : named_(std::async(std::launch::async, name_families_in_own_locale)) {}

FontSetup::~FontSetup() {
    if (named_.valid()) named_.wait();
}

bool FontSetup::finish() {
    const bool named = named_.get();
    map_form_faces();
    return named;
}

}  // namespace tallaro
