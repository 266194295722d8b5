#pragma once
// Qt's own texts (context menus, the buttons of message boxes) in Simplified
// Chinese like every other text of the program, whatever the desktop's
// language. Qt 6's catalogue is taken from the folder Qt itself names
// (QLibraryInfo); where it has none (Debian 12's qt6-translations-l10n ships
// no Simplified Chinese catalogue for Qt's base module), from the folder set
// at build time in TALLARO_QT5_TRANSLATIONS_DIR: Qt 5's catalogue
// (qttranslations5-l10n) holds the same source texts.

namespace tallaro {

// Loads the catalogue once the application object exists; without one Qt's
// texts stay English. Returns whether one was found.
bool install_translations();

}  // namespace tallaro
