#pragma once
// Drawing of crisp edges, shared by the window's own frame and the group
// boxes: one-pixel bands that stay sharp at any device pixel ratio.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace tallaro {

// The outline of a rectangle: its top and left edges in one colour, its
// bottom and right edges in another, drawn as filled one-pixel bands.
inline void outline(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
    p.fillRect(r.left(), r.top(), r.width(), 1, top_left);
    p.fillRect(r.left(), r.top(), 1, r.height(), top_left);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottom_right);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottom_right);
}

}  // namespace tallaro
