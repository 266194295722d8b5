#include "app/qt/desktop_identity.h"

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tallaro {

void prepare_desktop_identity() {
    // The desktop entry's name without ".desktop", which is also the
    // AppStream id (cmake/Packaging.cmake).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tallaro.tallaro"));
    // The window icon, drawn from the same picture as the installed theme
    // icon, at the sizes that title bars and task lists use; larger ones come
    // from the theme through the desktop entry. Decoding 128 and 256 as well
    // took a fifteenth of start-up.
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/icons/%1x%1/tallaro.png").arg(size), "PNG")));
    }
    QApplication::setWindowIcon(icon);
}

QByteArray take_startup_id() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    QByteArray taken = id ? QByteArray(id) : QByteArray();
    if (id) unsetenv("DESKTOP_STARTUP_ID");
    return taken;
}

void StartupNotice::watch() {
    if (id_.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    c_ = x11 ? x11->connection() : nullptr;
    if (c_) qApp->installEventFilter(this);
}

bool StartupNotice::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || !widget || !widget->isWindow() || !c_) return false;
    // The window exists on the server now and is mapped right after this.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->winId()),
                        atom("_NET_STARTUP_ID"), atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(id_.size()),
                        id_.constData());
    qApp->removeEventFilter(this);
    QMetaObject::invokeMethod(
        this, [this] { send_remove(); }, Qt::QueuedConnection);
    return false;
}

xcb_atom_t StartupNotice::atom(const char* name) {
    const auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

void StartupNotice::send_remove() {
    const QByteArray message = "remove: ID=" + id_;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 8;
    ev.window = root;
    ev.type = atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom("_NET_STARTUP_INFO");
    const qsizetype length = message.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
        std::memset(ev.data.data8, 0, sizeof ev.data.data8);
        std::memcpy(ev.data.data8, message.constData() + sent,
                    static_cast<std::size_t>(std::min<qsizetype>(length - sent, 20)));
        xcb_send_event(c_, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
        ev.type = more;
    }
    xcb_flush(c_);
}

}  // namespace tallaro
