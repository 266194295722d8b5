/*
 * Turns a style number into a new QStyle and hands it to QApplication, which takes ownership and
 * restyles the widgets. The starting style is kept by name, not by pointer, because QApplication
 * deletes a style it owns when another replaces it.
 */
#include "app/qt/visual_styles.h"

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
        if (hint == SH_GroupBox_TextLabelVerticalAlignment) return Qt::AlignVCenter;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* make_style(int style) {
    switch (style) {
    case 1:
        return QStyleFactory::create(QStringLiteral("Fusion"));
    case 2:
        return QStyleFactory::create(QStringLiteral("Windows"));
    // Only 3 gets here, since apply() checks the range first.
    default:
        return new PlainStyle;
    }
}

}  // namespace

VisualStyles::VisualStyles()
    : default_style_(QApplication::style() ? QApplication::style()->name() : QStringLiteral("Fusion")) {}

void VisualStyles::apply(int style) {
    if (style >= 1 && style <= 3) {
        QApplication::setStyle(make_style(style));
    } else {
        // Any number outside 1..3 lands here, not just 0; Qt makes a fresh style from the name.
        QApplication::setStyle(default_style_);
    }
}

}  // namespace tallaro
