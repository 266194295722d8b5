// The shell behaviour table (tests/shell_table.cpp) on the Qt host: its real
// windows on the offscreen platform, driven through Qt's own input path
// (QTest's window events, the clipboard and Ctrl+V, input method events,
// drag and drop events, the accessibility interface of a tool).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "app/gbk.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_shell.h"
#include "core/register_state.h"
#include "tests/fixed_clock.h"
#include "tests/qt/harness.h"
#include "tests/shell_table.h"

namespace tallaro::support {
namespace {

using namespace std::chrono_literals;

// Copies the text, so the view need not outlive the call. QChar and char16_t have the same 16-bit
// layout, and the size counts UTF-16 units.
QString qs(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Pointer and key input goes to the native window, so Qt itself picks the receiving widget; the
// other roads address a control directly. Members die in reverse order, the shell before the
// clock.
class QtDriver final : public ShellDriver {
public:
    QtDriver() {
        // register_state lives outside the driver, so it is reset before the window loads;
        // otherwise a row would start with what the previous one left.
        register_state = {};
        shell_.load_start_window();
        QWidget* main = shell_.window(Window::main);
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    }
    // Runs before the members are destroyed, so events still queued find the windows alive.
    ~QtDriver() override { QCoreApplication::sendPostedEvents(); }

    WindowShell& shell() override { return shell_; }
    std::vector<std::string> announced() override { return shell_.announced; }
    bool checkout_reads_as_dialog() override { return shell_.modal_reads_as_dialog(); }

    void click(Window w, std::string_view control) override {
        QWidget* target = widget(w, control);
        QWidget* top = target->window();
        // A 40 by 20 control at (100, 50) has its centre at (19, 9) in its own coordinates, and is
        // clicked at (119, 59) in the window's.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(top, target->rect().center()));
    }
    void tab(Window w, bool backwards) override {
        QTest::keyClick(shell_.window(w)->windowHandle(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    std::string focus(Window w) override {
        FrameWindow* form = shell_.window(w);
        // Asks the form, not the application, so the answer holds even while another window is
        // active. Empty means no window or nothing focused in it.
        QWidget* f = form ? form->focusWidget() : nullptr;
        return f ? f->objectName().toStdString() : "";
    }
    void focus_on(Window w, std::string_view control) override {
        // The reason matters: a QLineEdit focused by Tab selects all its text, while one focused
        // by mouse does not.
        widget(w, control)->setFocus(Qt::MouseFocusReason);
    }
    // Typed and pasted text goes to the window and lands in whatever has the focus, so focus the
    // control first. The other roads reach the named control wherever the focus is.
    void insert(Window w, std::string_view control, InputRoad road, std::u16string_view text) override {
        QWidget* target = widget(w, control);
        QWindow* window = shell_.window(w)->windowHandle();
        switch (road) {
        case InputRoad::typed:
            // One press and release for each UTF-16 unit: "12" arrives as two key strokes, unlike
            // a commit, which arrives whole.
            for (QChar c : qs(text))
                QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
            break;
        case InputRoad::composed: {
            QInputMethodEvent commit(QString(), {});
            commit.setCommitString(qs(text));
            QCoreApplication::sendEvent(target, &commit);
            break;
        }
        case InputRoad::pasted:
            QGuiApplication::clipboard()->setText(qs(text));
            QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
            break;
        case InputRoad::dropped:
            send_drop(target, qs(text));
            break;
        case InputRoad::set_from_outside: {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
            // Inserting at the character count appends. A control without an editable text
            // interface is left unchanged.
            if (iface && iface->editableTextInterface())
                iface->editableTextInterface()->insertText(iface->textInterface()->characterCount(), qs(text));
            break;
        }
        }
    }
    // True means that the control offers a press action and it was invoked, not that the press had
    // any effect.
    bool tool_press(Window w, std::string_view control) override {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget(w, control));
        QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
        const QString press = QAccessibleActionInterface::pressAction();
        if (!actions || !actions->actionNames().contains(press)) return false;
        actions->doAction(press);
        return true;
    }
    std::size_t caret(Window w, std::string_view control) override {
        QWidget* target = widget(w, control);
        if (auto* line = qobject_cast<QLineEdit*>(target)) return static_cast<std::size_t>(line->cursorPosition());
        // A document position, so break marks before the caret in the sales log are counted too.
        if (auto* box = qobject_cast<QPlainTextEdit*>(target))
            return static_cast<std::size_t>(box->textCursor().position());
        return 0;
    }
    std::string text(Window w, std::string_view control) override {
        QWidget* target = widget(w, control);
        if (auto* line = qobject_cast<QLineEdit*>(target)) return line->text().toStdString();
        return utf8_from_gbk(shell_.read_text(w, control));
    }

    void activate(Window w) override {
        QWidget* window = shell_.window(w);
        window->activateWindow();
        // The offscreen platform activates only enabled windows; a window
        // manager activates any (from the taskbar, say).
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers before it returns and takes no ownership, so the event can live on
        // the stack.
        QCoreApplication::sendEvent(window, &activate);
    }
    void minimise(Window w) override { shell_.window(w)->showMinimized(); }
    bool minimised(Window w) override { return shell_.window(w)->isMinimized(); }
    bool active(Window w) override { return QApplication::activeWindow() == shell_.window(w); }
    void close_request(Window w) override { shell_.window(w)->windowHandle()->close(); }
    void press(Window w) override {
        FrameWindow* window = shell_.window(w);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, window->rect().center());
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, window->rect().center());
    }

    // Handles what is pending now and does not wait for later timers; wait_until does, for up to
    // 20 seconds.
    void settle() override {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    bool wait_until(const std::function<bool()>& done) override { return QTest::qWaitFor(done, 20000); }
    bool with_checkout(const std::function<void()>& inside) override {
        bool ran = false;
        QObject context;
        // Queued before the click, because the click returns only once the checkout has closed;
        // the callback runs in the event loop in between. The context dies with this call, so the
        // callback can never run later on dead locals.
        QTimer::singleShot(0, &context, [&] {
            if (!shell_.window(Window::checkout)) return;
            ran = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shell_.window(Window::checkout)));
            inside();
        });
        // A row that leaves the checkout open must not hang the run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (FrameWindow* w = shell_.window(Window::checkout)) w->windowHandle()->close();
        });
        guard.start(60000);
        click(Window::main, "按钮2");
        // True only if the checkout opened, `inside` ran and the window is gone again.
        return ran && !shell_.loaded(Window::checkout);
    }
    void hold() override { shell_.raise_hold(); }
    void release_hold() override { shell_.lower_hold(); }

private:
    // Null while the window is not loaded; most callers use the result unchecked, so load the
    // window first.
    QWidget* widget(Window w, std::string_view control) const {
        FrameWindow* form = shell_.window(w);
        return form ? form->control(control) : nullptr;
    }

    FixedClock clock_{LocalTime{2024, 3, 5, 8, 7, 9}};
    TableShell<QtShell> shell_;
};

}  // namespace

std::unique_ptr<ShellDriver> make_shell_driver() { return std::make_unique<QtDriver>(); }

}  // namespace tallaro::support

int main(int argc, char** argv) {
    // Must exist before any font or widget, and outlive the tests. It removes Qt's own options
    // from argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    tallaro::prepare_fonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
