#pragma once
// The forms' font faces: fontconfig names the installed CJK families after
// the faces the forms ask for, Qt substitutes them, and the default control
// font is set. Runs before any font is resolved.

#include <future>

namespace tallaro {

// Maps the forms' font faces to installed CJK faces and sets the default
// control font. Must run before any font is resolved.
void prepare_fonts();

// The same, with fontconfig's set-up (reading its configuration and cache) on
// a thread of its own beside the application object's construction: started
// before the application object exists, finished once it does and before any
// font is resolved. The thread reads the environment, so nothing may change
// the environment until finish(); it parses in a locale of its own, so Qt's
// setlocale does not reach it.
class FontSetup {
public:
    FontSetup();
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;
    ~FontSetup();
    // Waits for the thread and maps the faces; true where the installed
    // families now also carry the form faces' names.
    bool finish();

private:
    std::future<bool> named_;
};

}  // namespace tallaro
