#pragma once
// The visual styles the register logic switches: 1 Fusion, 2 Windows, 3 Fusion
// with flat group-box frames; anything else goes back to the style the
// program started with.

#include <QString>

namespace tallaro {

class VisualStyles {
public:
    VisualStyles();  // notes the style in use now as the default

    // 1..3 switch that style on (result 1); anything else switches it off
    // (result 1 if a style was on, else 0).
    int set(int style);

private:
    int style_ = 0;
    QString default_style_;
};

}  // namespace tallaro
