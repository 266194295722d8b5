// The checkout window through Qt's real input path: the modal wait, the
// settlement labels, the end of a bill and close requests.

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <QtTest>

#include "app/qt/fonts.h"
#include "tests/qt/harness.h"

using namespace tallaro;
using namespace tallaro::support;

namespace {

constexpr Window k_main = Window::main;
constexpr Window k_checkout = Window::checkout;

QString shown(Harness& h, std::string_view label) {
    auto* l = qobject_cast<QLabel*>(h.control(k_checkout, label));
    return l ? l->text() : QStringLiteral("(no checkout window)");
}

// Types into the amount received box, replacing what it holds.
void enter_received(Harness& h, const QString& amount) {
    h.click(k_checkout, "编辑框1");
    h.key(k_checkout, Qt::Key_A, Qt::ControlModifier);
    h.key(k_checkout, Qt::Key_Backspace);
    h.type(k_checkout, amount);
}

void post_click(QWidget* target) {
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// The colour at the right-hand end of a window's caption bar, as painted.
QRgb caption_colour(FrameWindow* w) {
    const QImage image = w->grab().toImage();
    return image.pixel(w->width() - ui::k_frame_width - 1, ui::k_frame_width + ui::k_caption_height / 2);
}

}  // namespace

class CheckoutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepare_fonts(); }

    void worked_example_then_next_bill();
    void amount_due_is_there_when_first_shown();
    void end_without_confirm();
    void main_window_is_blocked_while_open();
    void close_request_keeps_the_bill();
    void tab_cycle_and_enter();
    void queued_destruction_comes_before_waiting_clicks();
    void close_requests_behind_the_end_of_a_bill();
};

void CheckoutWindowTest::worked_example_then_next_bill() {
    FixedClock clock(LocalTime{2024, 3, 5, 8, 7, 9});
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮6");
    h.click(k_main, "按钮3");
    h.click(k_main, "编辑框2");
    h.type(k_main, "3.5");
    h.click(k_main, "按钮13");

    h.with_checkout([&] {
        FrameWindow* w = h.window(k_checkout);
        QCOMPARE(w->windowTitle(), QString("结账窗口"));
        QCOMPARE(w->frameGeometry().size(), QSize(619, 386));
        QCOMPARE(h.focused(k_checkout), QString("编辑框1"));
        QCOMPARE(shown(h, "标签1"), QString("您本次消费金额一共是： 5.6  元人民币\n请结账！"));
        QCOMPARE(h.text(k_checkout, "标签1"), std::string("您本次消费金额一共是： 5.6  元人民币\r\n请结账！"));
        QCOMPARE(shown(h, "标签2"), QString("应收金额 5.6 元人民币"));
        QCOMPARE(shown(h, "标签3"), QString("请等待付款......"));

        h.type(k_checkout, "10");
        h.click(k_checkout, "按钮1");
        QCOMPARE(shown(h, "标签3"), QString("实收金额 10 元人民币"));
        QCOMPARE(shown(h, "标签5"), QString("找零金额 4.4 元人民币"));

        enter_received(h, "5");
        h.click(k_checkout, "按钮1");
        QCOMPARE(shown(h, "标签3"), QString("实收金额 5 元人民币"));
        QCOMPARE(shown(h, "标签5"), QString("找零金额 -0.6 元人民币"));

        h.click(k_checkout, "按钮2");
    });

    // open_checkout has returned; one fresh main window is left.
    QTRY_COMPARE(h.visible_windows(), 1);
    QVERIFY(!h.shell().loaded(k_checkout));
    FrameWindow* fresh = h.window(k_main);
    QVERIFY(fresh && fresh->isVisible() && fresh->isEnabled());
    QTRY_VERIFY(fresh->isActiveWindow());
    QCOMPARE(h.text(k_main, "编辑框1"), std::string("请点击下方开始收银，然后进行操作"));
    QCOMPARE(h.text(k_main, "编辑框3"), std::string());
    QVERIFY(!h.control(k_main, "按钮2")->isEnabled());
    QCOMPARE(h.focused(k_main), QString("按钮1"));

    h.click(k_main, "按钮1");
    h.click(k_main, "按钮4");
    QCOMPARE(h.text(k_main, "编辑框3"), std::string("0.5"));
    QVERIFY(h.text(k_main, "编辑框1").ends_with("\r\n第1件商品，金额 0.5 元"));
}

// The created operation runs before the first show: nobody ever sees 计算中.
void CheckoutWindowTest::amount_due_is_there_when_first_shown() {
    struct ShowSpy : QObject {
        QString summary;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o->objectName() == "CheckoutWindow" && summary.isEmpty()) {
                summary = o->findChild<QLabel*>("标签1")->text();
            }
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮7");
    h.with_checkout([&] { h.click(k_checkout, "按钮2"); });
    qApp->removeEventFilter(&spy);
    QCOMPARE(spy.summary, QString("您本次消费金额一共是： 5  元人民币\n请结账！"));
}

void CheckoutWindowTest::end_without_confirm() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮12");
    QPointer<FrameWindow> old = h.window(k_main);
    h.with_checkout([&] { h.click(k_checkout, "按钮2"); });
    QTRY_VERIFY(old.isNull());  // the old main window is really deleted
    QCOMPARE(h.visible_windows(), 1);
    QCOMPARE(register_state.item_number, 1);
    QCOMPARE(register_state.running_total, 0.0f);
}

void CheckoutWindowTest::main_window_is_blocked_while_open() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮7");
    const QPalette& palette = h.window(k_main)->palette();
    const QRgb active = palette.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = palette.color(QPalette::Dark).rgb();
    QCOMPARE(caption_colour(h.window(k_main)), active);
    h.with_checkout([&] {
        // The checkout has the active caption; the disabled main window
        // shows the inactive one.
        QCOMPARE(caption_colour(h.window(k_checkout)), active);
        QCOMPARE(caption_colour(h.window(k_main)), inactive);

        // A click on the blocked window brings the checkout back to the
        // front, minimised or not.
        FrameWindow* checkout = h.window(k_checkout);
        h.window(k_main)->activateWindow();
        QTRY_VERIFY(h.window(k_main)->isActiveWindow());
        QTRY_VERIFY(checkout->isActiveWindow());  // the activation is handed on
        checkout->showMinimized();
        QTRY_VERIFY(checkout->isMinimized());
        h.click(k_main, "编辑框1");
        QTRY_VERIFY(!checkout->isMinimized() && checkout->isVisible());
        QTRY_VERIFY(checkout->isActiveWindow());

        h.click(k_main, "按钮6");
        h.click(k_main, "按钮14");  // would end the process
        QCOMPARE(register_state.item_number, 2);
        QCOMPARE(h.text(k_main, "编辑框3"), std::string("5"));
        // Looks as before: its controls are not greyed one by one.
        QVERIFY(h.control(k_main, "按钮6")->isEnabled());

        h.window(k_main)->windowHandle()->close();  // a close request while disabled
        QCoreApplication::processEvents();
        QVERIFY(h.shell().loaded(k_main));
        QVERIFY(h.window(k_main)->isVisible());
        h.click(k_checkout, "按钮2");
    });
    QTRY_COMPARE(h.visible_windows(), 1);
    QCOMPARE(caption_colour(h.window(k_main)), active);
    h.click(k_main, "按钮1");
    QVERIFY(!h.control(k_main, "按钮1")->isEnabled());  // takes input again
}

void CheckoutWindowTest::close_request_keeps_the_bill() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮9");
    const std::string log = h.text(k_main, "编辑框1");
    QPointer<FrameWindow> main = h.window(k_main);
    for (int round = 0; round < 2; ++round) {
        h.with_checkout([&] {
            h.type(k_checkout, "50");
            h.click(k_checkout, "按钮1");
            h.window(k_checkout)->windowHandle()->close();
        });
        QVERIFY(!h.shell().loaded(k_checkout));
        QCOMPARE(h.window(k_main), main.data());
        QCOMPARE(h.text(k_main, "编辑框1"), log);
        QCOMPARE(h.text(k_main, "编辑框3"), std::string("20"));
        QCOMPARE(register_state.item_number, 2);
    }
    h.click(k_main, "按钮3");
    QCOMPARE(h.text(k_main, "编辑框3"), std::string("20.1"));
}

void CheckoutWindowTest::tab_cycle_and_enter() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮5");
    h.with_checkout([&] {
        QStringList seen{h.focused(k_checkout)};
        for (int i = 0; i < 3; ++i) {
            h.key(k_checkout, Qt::Key_Tab);
            seen << h.focused(k_checkout);
        }
        QCOMPARE(seen, (QStringList{"编辑框1", "按钮1", "按钮2", "编辑框1"}));
        h.type(k_checkout, "3");
        h.key(k_checkout, Qt::Key_Return);  // presses nothing
        h.key(k_checkout, Qt::Key_Escape);  // closes nothing
        QCOMPARE(shown(h, "标签3"), QString("请等待付款......"));
        h.key(k_checkout, Qt::Key_Tab);
        h.key(k_checkout, Qt::Key_Space);  // 按钮1 by keyboard
        QCOMPARE(shown(h, "标签5"), QString("找零金额 2 元人民币"));
        h.click(k_checkout, "按钮2");
    });
}

// Clicks already waiting when an operation queues a destruction reach the
// window only after it: a 确认 behind 结束该账单 finds the window gone.
void CheckoutWindowTest::queued_destruction_comes_before_waiting_clicks() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮5");
    h.with_checkout([&] {
        h.type(k_checkout, "10");
        post_click(h.control(k_checkout, "按钮2"));
        post_click(h.control(k_checkout, "按钮1"));
    });
    QTRY_COMPARE(h.visible_windows(), 1);
    QCOMPARE(register_state.amount_received, 0.0f);
}

// Close requests that arrive between 结束该账单 and the destruction it
// queued: they find their windows gone and change nothing.
void CheckoutWindowTest::close_requests_behind_the_end_of_a_bill() {
    Harness h;
    h.click(k_main, "按钮1");
    h.click(k_main, "按钮5");
    h.with_checkout([&] {
        post_click(h.control(k_checkout, "按钮2"));
        QCoreApplication::postEvent(h.window(k_checkout), new QCloseEvent);
        QCoreApplication::postEvent(h.window(k_main), new QCloseEvent);
    });
    // A fatal error on the way would fail the test as its box shows (see the
    // harness).
    QTRY_COMPARE(h.visible_windows(), 1);
    QVERIFY(h.window(k_main) && h.window(k_main)->isVisible());
    QCOMPARE(h.text(k_main, "编辑框1"), std::string("请点击下方开始收银，然后进行操作"));
    h.click(k_main, "按钮1");
    QVERIFY(!h.control(k_main, "按钮1")->isEnabled());
}

QTEST_MAIN(CheckoutWindowTest)
#include "checkout_window_test.moc"
