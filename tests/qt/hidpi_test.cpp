// Both windows on a screen of device pixel ratio 2, and of ratio 1 on an X
// server whose desktop has a panel. The forms' places and sizes are logical
// pixels: at either ratio every control sits where its row puts it and each
// window keeps its outer size and its place, centred on the whole screen
// (not on what the panel leaves), while the windows are drawn at the
// device's resolution, so text is as sharp as the screen allows.
//
// TALLARO_EXPECTED_DPR names the ratio (1 when unset); TALLARO_EXPECT_PANEL
// says that the screen's available geometry must differ from the screen.

#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <array>
#include <memory>

#include "app/qt/fonts.h"
#include "app/qt/frame_window.h"
#include "tests/qt/harness.h"
#include "ui/form.h"

using namespace tallaro;
using support::utf8;

namespace {

// Whether an image has detail finer than blocks of side n: some block of n×n
// device pixels holds more than one colour. A picture drawn at logical
// resolution and scaled up has none.
bool finer_than(const QImage& image, int n) {
    for (int y = 0; y + n <= image.height(); y += n) {
        for (int x = 0; x + n <= image.width(); x += n) {
            const QRgb first = image.pixel(x, y);
            for (int dy = 0; dy < n; ++dy) {
                for (int dx = 0; dx < n; ++dx) {
                    if (image.pixel(x + dx, y + dy) != first) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { windows_ = {}; }

    void places_data();
    void places();
    void text_is_drawn_at_device_resolution_data();
    void text_is_drawn_at_device_resolution();

private:
    FrameWindow* shown(Window w) { return windows_.at(static_cast<std::size_t>(w)).get(); }

    qreal ratio_ = 1;
    std::array<std::unique_ptr<FrameWindow>, 2> windows_;  // by Window
};

void HiDpiTest::initTestCase() {
    prepare_fonts();
    const QByteArray expected = qgetenv("TALLARO_EXPECTED_DPR");
    ratio_ = expected.isEmpty() ? 1 : expected.toDouble();
    QVERIFY(ratio_ >= 1);
    for (Window w : {Window::main, Window::checkout}) {
        auto& slot = windows_.at(static_cast<std::size_t>(w));
        slot = std::make_unique<FrameWindow>(ui::form_of(w));
        slot->show();
        QVERIFY(QTest::qWaitForWindowExposed(slot.get()));
    }
}

// One row per window (its outer size and place) and one per control (its
// place and size in logical pixels, whatever the ratio).
// clang-format off
void HiDpiTest::places_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");  // -1: the window itself
    QTest::newRow("MainWindow") << int(Window::main) << -1;
    QTest::newRow("CheckoutWindow") << int(Window::checkout) << -1;
    support::add_control_rows();
}
// clang-format on

void HiDpiTest::places() {
    QFETCH(int, window);
    QFETCH(int, row);
    FrameWindow* top = shown(static_cast<Window>(window));
    if (row >= 0) {
        const ui::Control& c = top->form().controls[static_cast<std::size_t>(row)];
        QWidget* w = top->control(c.name);
        QVERIFY(w);
        support::compare_place(w, c);
        return;
    }
    const ui::Form& form = top->form();
    QCOMPARE(top->windowHandle()->devicePixelRatio(), ratio_);
    QTRY_COMPARE(top->frameGeometry().size(), QSize(form.width, form.height));
    // Centred on the whole screen, halves truncated, whatever a panel takes.
    const QRect screen = top->screen()->geometry();
    if (qEnvironmentVariableIntValue("TALLARO_EXPECT_PANEL")) {
        QVERIFY2(top->screen()->availableGeometry() != screen, "no panel on this screen");
    }
    QTRY_COMPARE(top->pos(), QPoint(screen.x() + (screen.width() - form.width) / 2,
                                    screen.y() + (screen.height() - form.height) / 2));
    // The whole window is drawn at device resolution.
    const QPixmap picture = top->grab();
    QCOMPARE(picture.devicePixelRatio(), ratio_);
    QCOMPARE(picture.size(), top->size() * ratio_);
}

// clang-format off
void HiDpiTest::text_is_drawn_at_device_resolution_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("total caption, default font") << int(Window::main) << "标签3";
    QTest::newRow("start button, 16 px bold") << int(Window::main) << "按钮1";
    QTest::newRow("sales log, 新宋体") << int(Window::main) << "编辑框1";
    QTest::newRow("summary, white on black") << int(Window::checkout) << "标签1";
}
// clang-format on

// Glyphs are rasterised for the device, not drawn at logical size and scaled.
void HiDpiTest::text_is_drawn_at_device_resolution() {
    QFETCH(int, window);
    QFETCH(QString, control);
    QWidget* w = shown(static_cast<Window>(window))->control(control.toStdString());
    QVERIFY(w);
    const QPixmap picture = w->grab();
    QCOMPARE(picture.size(), w->size() * ratio_);
    const int n = static_cast<int>(ratio_);
    if (n < 2) QSKIP("at ratio 1 a device pixel is a logical one");
    QVERIFY(finer_than(picture.toImage(), n));
}

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
