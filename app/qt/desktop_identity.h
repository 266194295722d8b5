#pragma once
// The program as the desktop knows it: its desktop entry, its window icon,
// and the answer to a launcher's start-up notification.

#include <xcb/xcb.h>
#include <QByteArray>
#include <QObject>
#include <utility>

namespace tallaro {

// Ties the program to its desktop entry and gives every window the
// application's icon.
void prepare_desktop_identity();

// Takes the launcher's start-up id (DESKTOP_STARTUP_ID) out of the
// environment and returns it; empty when there is none.
QByteArray take_startup_id();

// Start-up notification (a launcher's busy cursor or task-list entry waits
// for it), answered here for Qt with the id that take_startup_id() took:
// _NET_STARTUP_ID on the first window before it is mapped, and "remove" once
// it is.
class StartupNotice final : public QObject {
public:
    explicit StartupNotice(QByteArray id) : id_(std::move(id)) {}

    // Installs itself on the application when there is an id and X11 is the
    // platform.
    void watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    xcb_atom_t atom(const char* name);
    // The message goes to the root window in pieces of 20 bytes, the first
    // typed _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO; its end is
    // its NUL byte.
    void send_remove();

    QByteArray id_;
    xcb_connection_t* c_ = nullptr;
};

}  // namespace tallaro
