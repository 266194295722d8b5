#pragma once
// The visual styles on Qt: 1 Fusion, 2 Windows, 3 Fusion with flat group-box
// frames; 0 goes back to the style the program started with. When the
// register logic switches them is the shared layer's rule (app/window_shell.h).

#include <QString>

namespace tallaro {

class VisualStyles {
public:
    VisualStyles();  // notes the style in use now as the default

    // Restyles every widget, present and later, in style 1..3, or 0: the
    // style noted at construction.
    void apply(int style);

private:
    QString default_style_;
};

}  // namespace tallaro
