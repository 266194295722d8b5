#include "app/startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

#include "app/application.h"
#include "app/command_line.h"
#include "app/fp_env.h"
#include "app/qt_shell.h"

namespace tallaro {

namespace {

// The forms' faces and the installed families that draw them. 新宋体 is a
// monospaced CJK face, 微软雅黑 a sans-serif one. One compact family serves
// all faces: its line height is close to the em, as the forms' sizes expect,
// and it is a fraction of a larger family's memory.
struct Face {
    const char* form_face;
    const char* family;
};
constexpr Face k_faces[] = {
    {"新宋体", "WenQuanYi Micro Hei Mono"},
    {"微软雅黑", "WenQuanYi Micro Hei"},
};

bool has_family(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    }
    return false;
}

// Gives each installed family its form face as one more family name, in
// fontconfig's set of the application's fonts. Qt reads every further family
// name of a font as an alias of it, so it finds a form face at once. Reached
// through a substitution instead, a face that no font has costs fontconfig a
// sort of every installed font for each size, weight and script, twice
// (about an eighth of start-up). Must run before Qt first lists the fonts;
// returns false where a family is not installed.
bool name_families_after_form_faces() {
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* system = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    if (!system) return false;
    // The application set starts with the cached fonts of each family's
    // directory, whose entries are then swapped for named copies.
    std::set<std::string> dirs;
    for (int i = 0; i < system->nfont; ++i) {
        FcChar8* file = nullptr;
        for (const Face& face : k_faces) {
            if (has_family(system->fonts[i], face.family) &&
                FcPatternGetString(system->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                dirs.insert(std::filesystem::path(reinterpret_cast<const char*>(file)).parent_path());
            }
        }
    }
    for (const std::string& dir : dirs) FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()));
    FcFontSet* app = FcConfigGetFonts(config, FcSetApplication);
    if (!app) return false;
    int named = 0;
    for (const Face& face : k_faces) {
        bool found = false;
        for (int i = 0; i < app->nfont; ++i) {
            if (!has_family(app->fonts[i], face.family) || has_family(app->fonts[i], face.form_face)) continue;
            FcPattern* copy = FcPatternDuplicate(app->fonts[i]);
            if (!copy || !FcPatternAddString(copy, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.form_face))) {
                if (copy) FcPatternDestroy(copy);
                continue;
            }
            FcPatternDestroy(app->fonts[i]);
            app->fonts[i] = copy;
            found = true;
        }
        named += found ? 1 : 0;
    }
    return named == static_cast<int>(std::size(k_faces));
}

// Qt finds the form faces as they are where the families are named after
// them; each face is also substituted by its family, the way back when
// fontconfig's application set is built again without those names (Qt clears
// it whenever its font database is invalidated). Looked up only for a face
// that no font has, the substitution costs nothing while the names are there.
void map_form_faces() {
    for (const Face& face : k_faces) {
        QFont::insertSubstitution(QString::fromUtf8(face.form_face), QString::fromUtf8(face.family));
    }
    // The default control font: a CJK face at the usual 12 pixels of dialog text.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

// The font thread parses fontconfig's configuration in a locale of its own:
// Qt sets the process's locale (setlocale) while the thread runs, and
// fontconfig reads numbers with the locale's decimal point.
bool name_families_in_own_locale() {
    const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c_locale) uselocale(c_locale);
    const bool named = name_families_after_form_faces();
    if (c_locale) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(c_locale);
    }
    return named;
}

// Start-up notification (a launcher's busy cursor or task-list entry waits for
// it). Qt's X11 plugin would read DESKTOP_STARTUP_ID and take it out of the
// environment while the application object is made, that is while the font
// thread reads the environment; so start-up takes it out before that thread
// exists and answers for Qt: _NET_STARTUP_ID on the first window before it is
// mapped, and "remove" once it is.
class StartupNotice final : public QObject {
public:
    explicit StartupNotice(QByteArray id) : id_(std::move(id)) {}

    // Installs itself on the application when there is an id and X11 is the
    // platform.
    void watch() {
        if (id_.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11 ? x11->connection() : nullptr;
        if (c_) qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow() || !c_) return false;
        // The window exists on the server now and is mapped right after this.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->winId()),
                            atom("_NET_STARTUP_ID"), atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(id_.size()),
                            id_.constData());
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { send_remove(); }, Qt::QueuedConnection);
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // The message goes to the root window in pieces of 20 bytes, the first
    // typed _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO; its end is
    // its NUL byte.
    void send_remove() {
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
            std::memcpy(ev.data.data8, message.constData() + sent, static_cast<std::size_t>(std::min<qsizetype>(length - sent, 20)));
            xcb_send_event(c_, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
            ev.type = more;
        }
        xcb_flush(c_);
    }

    QByteArray id_;
    xcb_connection_t* c_ = nullptr;
};

QByteArray take_startup_id() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    QByteArray taken = id ? QByteArray(id) : QByteArray();
    if (id) unsetenv("DESKTOP_STARTUP_ID");
    return taken;
}

}  // namespace

void prepare_fonts() {
    name_families_after_form_faces();
    map_form_faces();
}

FontSetup::FontSetup() : named_(std::async(std::launch::async, name_families_in_own_locale)) {}

FontSetup::~FontSetup() {
    if (named_.valid()) named_.wait();
}

bool FontSetup::finish() {
    const bool named = named_.get();
    map_form_faces();
    return named;
}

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

int run_program(int argc, char** argv, const std::function<void()>& toolkit_ready) {
    const CommandLineAnswer answer = read_command_line(argc, argv);
    if (answer.stop) {
        std::fputs(answer.out.c_str(), stdout);
        std::fputs(answer.err.c_str(), stderr);
        return answer.status;
    }
    set_floating_point_environment();
    choose_platform();
    if (!display_reachable()) {
        std::fprintf(stderr, "tallaro: no display to show its windows on (is DISPLAY set?)\n");
        return 1;
    }
    // Fontconfig reads its configuration and font cache (nearly a fifth of
    // start-up) on a second thread while Qt connects to the display; Qt lists
    // no font before the application object exists. Nothing changes the
    // environment while that thread reads it.
    StartupNotice startup_notice(take_startup_id());
    FontSetup fonts;
    Application app(argc, argv);
    fonts.finish();
    startup_notice.watch();
    if (toolkit_ready) toolkit_ready();
    prepare_desktop_identity();
    QtShell shell;
    return shell.run();
}

}  // namespace tallaro
