/*
 * Switches the whole application between numbered widget styles and back to the start-up style, by
 * building a new style object for each change and remembering the current number, 0 meaning none.
 */
#include "app/visual_styles.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace tallaro {

namespace {

// Style 3: Fusion with flat group-box frames, so that it differs from style 1.
class PlainStyle final : public QProxyStyle {
public:
    PlainStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // The one answer that differs from Fusion's; every other hint goes to the base style.
        if (hint == SH_GroupBox_TextLabelVerticalAlignment) return Qt::AlignVCenter;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The caller passes 1 to 3, so the default branch means 3. QApplication::setStyle takes ownership
// of the result, so nothing here deletes it.
QStyle* make_style(int style) {
    switch (style) {
    case 1:
        return QStyleFactory::create(QStringLiteral("Fusion"));
    case 2:
        return QStyleFactory::create(QStringLiteral("Windows"));
    default:
        return new PlainStyle;
    }
}

}  // namespace

// Keeps the name, not the pointer, because setStyle deletes the application's old style when
// replacing it.
VisualStyles::VisualStyles()
    : default_style_(QApplication::style() ? QApplication::style()->name() : QStringLiteral("Fusion")) {}

int VisualStyles::set(int style) {
    if (style >= 1 && style <= 3) {
        // Switching the same style off and on again changes nothing on screen.
        if (style_ != style) {
            QApplication::setStyle(make_style(style));
            style_ = style;
        }
        return 1;
    }
    // Read before the reset below: after set(2), a first set(0) returns 1 and a second returns 0,
    // leaving the style alone.
    const bool was_on = style_ != 0;
    if (was_on) QApplication::setStyle(default_style_);
    style_ = 0;
    return was_on ? 1 : 0;
}

}  // namespace tallaro
