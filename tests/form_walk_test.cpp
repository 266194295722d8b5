// Where a window stands on the screen: centred, the halves truncating
// toward zero, wherever the screen's corner is and whether or not the
// window fits.

#include <gtest/gtest.h>

#include <ostream>

#include "app/form_walk.h"

namespace tallaro {

void PrintTo(const Rect& r, std::ostream* os) { *os << r.left << "," << r.top << " " << r.width << "x" << r.height; }

namespace {

struct Centring {
    const char* what;
    Rect screen;
    int width, height;
    int left, top;
};

TEST(FormWalk, WindowIsCentredOnTheWholeScreen) {
    const Centring cases[] = {
        {"even room on both sides", {0, 0, 2560, 1600}, 1000, 700, 780, 450},
        {"odd room: the halves truncate", {0, 0, 1920, 1080}, 911, 683, 504, 198},
        {"a screen whose corner is not 0,0", {-1280, 200, 1280, 1024}, 640, 480, -960, 472},
        {"larger than the screen: toward zero, not down", {0, 0, 800, 600}, 1001, 701, -100, -50},
        {"larger than a screen away from 0,0", {100, 50, 800, 600}, 1003, 605, -1, 48},
    };
    for (const Centring& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(centred_on(c.screen, c.width, c.height), (Rect{c.left, c.top, c.width, c.height}));
    }
}

}  // namespace
}  // namespace tallaro
