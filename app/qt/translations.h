#pragma once
// Qt's own texts (context menus, the buttons of message boxes) in Simplified
// Chinese like every other text of the program, whatever the desktop's
// language: Qt's catalogue, from the folder Qt itself names (QLibraryInfo;
// Debian's qt6-translations-l10n installs it there).

namespace tallaro {

// Loads the catalogue once the application object exists; without one Qt's
// texts stay English. Returns whether one was found.
bool install_translations();

}  // namespace tallaro
