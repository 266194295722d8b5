#include "app/qt/announcer.h"

#include <QAccessible>
#include <utility>

namespace tallaro {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcer::say(const QString& text) {
    if (text.isEmpty()) return;
    if (due_.isEmpty()) QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
    if (!due_.isEmpty()) due_ += u' ';
    due_ += text;
}

void Announcer::flush() {
    if (due_.isEmpty()) return;
    said_ = std::exchange(due_, QString());
    // The name first (tools that cache it read the new one), then the show
    // that a screen reader speaks. The widget itself stays hidden: nothing
    // of it is drawn, and it never takes the focus.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace tallaro
