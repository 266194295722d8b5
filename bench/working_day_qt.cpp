// A working day on the Qt host: 1,000 bills through the real windows on an
// X server (bench/working_day.sh runs it under Xvfb), each started, four
// articles entered by clicks and a typed price, settled in the checkout and
// ended, all by Qt's own input path. At the start and every 100 bills it
// prints the resident memory, the program's X resources (the X-Resource
// extension, where the build has xcb-res), its open file descriptors and its
// threads. Goal: after the first bills nothing grows by more than a few
// bytes a bill.
//
//   working_day_qt [BILLS]

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/qt/fonts.h"
#include "app/qt/qt_shell.h"
#include "bench/qt_bench.h"

#ifdef TALLARO_XCB_RES
#include <xcb/res.h>
#endif

namespace {

using tallaro::Window;

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long open_fds() {
    long n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

long threads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::atol(line.c_str() + 8);
    }
    return 0;
}

// The program's X resources: all of them, and its pixmaps and windows.
struct XResources {
    long total = -1, pixmaps = -1, windows = -1;
};

XResources x_resources() {
    XResources r;
#ifdef TALLARO_XCB_RES
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return r;
    const uint32_t base = xcb_get_setup(c)->resource_id_base;
    xcb_res_query_client_resources_reply_t* reply =
        xcb_res_query_client_resources_reply(c, xcb_res_query_client_resources(c, base), nullptr);
    if (!reply) return r;
    r.total = r.pixmaps = r.windows = 0;
    xcb_res_type_iterator_t it = xcb_res_query_client_resources_types_iterator(reply);
    for (; it.rem; xcb_res_type_next(&it)) {
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->resource_type), nullptr);
        const std::string type =
            name ? std::string(xcb_get_atom_name_name(name),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(name)))
                 : "";
        std::free(name);
        r.total += it.data->count;
        if (type == "PIXMAP") r.pixmaps += it.data->count;
        if (type == "WINDOW") r.windows += it.data->count;
    }
    std::free(reply);
#endif
    return r;
}

void click(tallaro::QtShell& shell, Window w, std::string_view control) {
    QWidget* target = shell.window(w)->control(control);
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(top, target->rect().center()));
}

void type(tallaro::QtShell& shell, Window w, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, shell.window(w)->windowHandle(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// One bill: 开始收银, three prices and a custom one, 开始结账, 20 received, 确认,
// 结束该账单.
void bill(tallaro::QtShell& shell) {
    click(shell, Window::main, "按钮1");
    for (const char* button : {"按钮6", "按钮3", "按钮8"}) click(shell, Window::main, button);
    shell.window(Window::main)->control("编辑框2")->setFocus();
    type(shell, Window::main, QStringLiteral("3.5"));
    click(shell, Window::main, "按钮13");
    QTimer::singleShot(0, [&shell] {
        type(shell, Window::checkout, QStringLiteral("20"));
        click(shell, Window::checkout, "按钮1");
        click(shell, Window::checkout, "按钮2");
    });
    click(shell, Window::main, "按钮2");  // returns once the bill has ended
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    const int bills = argc > 1 ? std::atoi(argv[1]) : 1000;
    QApplication app(argc, argv);
    bench::quiet_unsupported();
    tallaro::prepare_fonts();
    tallaro::QtShell shell;
    if (!shell.load_window(Window::main, false, std::nullopt)) return 1;
    QCoreApplication::processEvents();

    std::printf("%6s %12s %11s %8s %8s %5s %8s\n", "bills", "resident KiB", "X resources", "pixmaps", "windows",
                "fds", "threads");
    long first_kib = 0;
    long after_kib = 0;
    for (int done = 0;; ++done) {
        if (done % 100 == 0) {
            QCoreApplication::processEvents();
            const XResources x = x_resources();
            const long kib = resident_kib();
            std::printf("%6d %12ld %11ld %8ld %8ld %5ld %8ld\n", done, kib, x.total, x.pixmaps, x.windows,
                        open_fds(), threads());
            std::fflush(stdout);
            if (done == 100) first_kib = kib;
            after_kib = kib;
        }
        if (done == bills) break;
        bill(shell);
    }
    if (bills > 100)
        std::printf("growth after bill 100: %.1f bytes a bill\n",
                    static_cast<double>(after_kib - first_kib) * 1024.0 / (bills - 100));
    return 0;
}
