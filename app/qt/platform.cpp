#include "app/qt/platform.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>
#include <cstdlib>
#include <string_view>

namespace tallaro {

void choose_platform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    // Without this, a Wayland session (XDG_SESSION_TYPE) sends Qt to its
    // Wayland plugin first, with a warning when it is missing.
    qputenv("QT_QPA_PLATFORM", "xcb");
}

bool display_reachable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform).substr(0, 3) != "xcb") return true;
    // With no X display named, a Wayland session serves only where Qt's
    // Wayland plugin is installed; otherwise Qt falls back to X11, which must
    // then answer.
    const QString wayland_plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!platform && std::getenv("WAYLAND_DISPLAY") && QFileInfo::exists(wayland_plugin)) return true;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace tallaro
