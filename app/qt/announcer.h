#pragma once
// Where a window's announcements leave for a screen reader on AT-SPI: a
// hidden object of role notification, one per window, whose name is the text
// to say. Each announcement shows it anew, and Orca speaks a notification
// that becomes showing, in the order they come and after what it is saying
// (the focus included): a polite announcement, wherever the focus is. What
// to announce is decided in app/accessibility.h; this only says it.

#include <QString>
#include <QWidget>

namespace tallaro {

class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Tells the screen reader to say `text`: once the operation that wrote it
    // is done, together with whatever else it wrote, as one notification.
    // Orca keeps only the last of the events that one object sends at once,
    // so the amount received and the change go out as one.
    void say(const QString& text);
    // What was said last: the object's accessible name.
    const QString& said() const { return said_; }

private:
    void flush();

    QString said_;
    QString due_;  // what is still to be said
};

}  // namespace tallaro
