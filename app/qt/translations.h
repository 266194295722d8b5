#pragma once
// Qt's own texts (context menus, the buttons of message boxes) in Simplified
// Chinese like every other text of the program, whatever the desktop's
// language. Qt 6's catalogue is taken where it is installed; Debian 12 ships
// none for Simplified Chinese in qt6-translations-l10n, and Qt 5's
// (qttranslations5-l10n) holds the same source texts.

namespace tallaro {

// Loads the catalogue once the application object exists; without one Qt's
// texts stay English. Returns whether one was found.
bool install_translations();

}  // namespace tallaro
