// Every road into a control, in every state of the main window: what each
// control holds afterwards and where the focus is. Roads that the offscreen
// platform can deliver: keys with modifiers, an input method's commits and
// pre-edit, pastes, drag and drop, context menus, presses, and the edits and
// actions of accessibility tools. tests/x11/ drives the roads that need a
// real display.

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

#include "app/qt/fonts.h"
#include "tests/qt/harness.h"

using namespace tallaro;
using namespace tallaro::support;

namespace {

// Drives a table of input attempts against the main window and compares the control's text and the
// focus afterwards. Each row travels as ints and strings from roads_data() to roads(), which casts
// the ints back to State and Road, builds its own Harness, brings the window to the wanted state
// and runs one shared lambda. For fresh and started rows that lambda runs directly; for blocked
// and minimised rows it runs inside with_checkout, while the checkout is open. Two smaller tests
// cover what accessibility tools are told and the language of the context menu.
enum class State { fresh, started, blocked, minimised };
enum class Road { key, commit, preedit_then_commit, paste, drop, press, context_menu, tool_insert, tool_press };

// Gives an empty string for a widget that is neither kind of box, such as a button, so callers
// must not read empty as an empty box.
QString shown_text(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    return {};
}

}  // namespace

class InputGateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepare_fonts(); }
    void roads_data();
    void roads();
    void blocked_window_reports_disabled();
    void context_menus_speak_chinese();
};

// clang-format off
void InputGateTest::roads_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input");   // key: the key's text; others: the text brought
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");  // the control's text afterwards
    QTest::addColumn<QString>("focus");     // the main window's focused control afterwards

    const int none = Qt::NoModifier;
    const int ctrl_alt = Qt::ControlModifier | Qt::AltModifier;
    // The streamed values must follow the order of the addColumn calls above, since QTest matches
    // them by position and checks their types at run time.
    const auto row = [](const char* name, State s, Road r, const char* control, const QString& input, int key,
                        int mods, const QString& expected, const char* focus) {
        QTest::newRow(name) << int(s) << int(r) << QString::fromUtf8(control) << input << key << mods << expected
                            << QString::fromUtf8(focus);
    };
    // The log's text before 按钮1 is pressed. The fresh rows expect it back unchanged.
    const QString prompt = "请点击下方开始收银，然后进行操作";
    // Number box: typed characters pass the filter, shortcuts still work.
    row("letter typed", State::started, Road::key, "编辑框2", "a", Qt::Key_A, none, "5", "编辑框2");
    row("ctrl+alt+comma", State::started, Road::key, "编辑框2", ",", Qt::Key_Comma, ctrl_alt, "5", "编辑框2");
    row("ctrl+alt+equal", State::started, Road::key, "编辑框2", "=", Qt::Key_Equal, ctrl_alt, "5", "编辑框2");
    row("super+a", State::started, Road::key, "编辑框2", "a", Qt::Key_A, Qt::MetaModifier, "5", "编辑框2");
    // Undo takes back the "5" typed during set-up, so the box ends empty.
    row("ctrl+z undoes", State::started, Road::key, "编辑框2", "", Qt::Key_Z, Qt::ControlModifier, "", "编辑框2");
    row("input method: hanzi", State::started, Road::commit, "编辑框2", "啊", 0, none, "5", "编辑框2");
    // The full-width ３ and the hanzi are dropped and the ASCII 4 is kept, so "5" becomes "54".
    row("input method: digits kept", State::started, Road::commit, "编辑框2", "３4五", 0, none, "54", "编辑框2");
    row("pre-edit then hanzi", State::started, Road::preedit_then_commit, "编辑框2", "啊", 0, none, "5", "编辑框2");
    // A paste skips the character filter, so the x stays, but it ends at the first line break: "5"
    // plus "x1" gives "5x1".
    row("paste as it is", State::started, Road::paste, "编辑框2", "x1\r\n2", 0, none, "5x1", "编辑框2");
    row("drop as it is", State::started, Road::drop, "编辑框2", "DND\nx", 0, none, "5DND", "编辑框2");
    // Unlike a paste, an accessibility insert goes through the filter: of "1a" only the 1 is added
    // to the "5".
    row("tool insert is typing", State::started, Road::tool_insert, "编辑框2", "1a", 0, none, "51", "编辑框2");
    // Read-only boxes: nothing changes them.
    row("log: input method", State::fresh, Road::commit, "编辑框1", "啊", 0, none, prompt, "编辑框1");
    row("log: drop", State::fresh, Road::drop, "编辑框1", "DND", 0, none, prompt, "编辑框1");
    row("log: tool insert", State::fresh, Road::tool_insert, "编辑框1", "xyz", 0, none, prompt, "编辑框1");
    row("total: input method", State::started, Road::commit, "编辑框3", "啊", 0, none, "", "编辑框3");
    row("total: tool insert", State::started, Road::tool_insert, "编辑框3", "xyz", 0, none, "", "编辑框3");
    // The blocked main window: nothing reaches it, the focus stays on 开始结账.
    row("blocked: key", State::blocked, Road::key, "编辑框2", "7", Qt::Key_7, none, "5", "按钮2");
    row("blocked: input method", State::blocked, Road::commit, "编辑框2", "7", 0, none, "5", "按钮2");
    row("blocked: drop", State::blocked, Road::drop, "编辑框2", "DND", 0, none, "5", "按钮2");
    // A button has no text to compare here, so the empty expectation is skipped; the unchanged log
    // at the end of roads() shows that the press entered no article.
    row("blocked: press", State::blocked, Road::press, "按钮14", "", 0, none, "", "按钮2");
    row("blocked: press on a box", State::blocked, Road::press, "编辑框2", "", 0, none, "5", "按钮2");
    row("blocked: context menu", State::blocked, Road::context_menu, "编辑框2", "", 0, none, "5", "按钮2");
    row("blocked: tool insert", State::blocked, Road::tool_insert, "编辑框2", "xyz", 0, none, "5", "按钮2");
    row("blocked: tool press", State::blocked, Road::tool_press, "按钮3", "", 0, none, "", "按钮2");
    row("minimised: drop", State::minimised, Road::drop, "编辑框2", "DND", 0, none, "5", "按钮2");
    row("minimised: press", State::minimised, Road::press, "编辑框2", "", 0, none, "5", "按钮2");
}
// clang-format on

void InputGateTest::roads() {
    QFETCH(int, state);
    QFETCH(int, road);
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(QString, focus);
    Harness h;
    const std::string name = control.toStdString();
    const auto s = static_cast<State>(state);
    // Every state but fresh starts the register and leaves "5" in the number box, which is the
    // baseline that the expected texts build on.
    if (s != State::fresh) {
        h.click(Window::main, "按钮1");
        h.click(Window::main, "编辑框2");
        h.type(Window::main, "5");
    }
    // Taken after the register has started, because starting it writes to the log.
    const std::string log_before = h.text(Window::main, "编辑框1");

    // A failed QVERIFY or QCOMPARE in here returns from the lambda only. In the checkout states
    // the caller therefore still goes on to close the checkout.
    const auto apply = [&] {
        QWidget* target = h.control(Window::main, name);
        QVERIFY(target);
        // The blocked states leave the focus alone: it must stay on 按钮2, which with_checkout
        // clicked to open the checkout.
        if (s == State::started || s == State::fresh) target->setFocus();
        switch (static_cast<Road>(road)) {
        case Road::key:
            // Sends the row's own text along with the key code, so that a Ctrl+Alt chord can carry
            // a printable character such as the comma.
            QTest::sendKeyEvent(QTest::Click, h.window(Window::main)->windowHandle(), Qt::Key(key), input,
                                Qt::KeyboardModifiers(modifiers));
            break;
        case Road::commit: {
            QInputMethodEvent im;
            im.setCommitString(input);
            QCoreApplication::sendEvent(target, &im);
            break;
        }
        case Road::preedit_then_commit: {
            // The first event only starts a composition; the commit that follows ends it. Neither
            // the composed "a" nor the refused hanzi may remain.
            QInputMethodEvent pre(QStringLiteral("a"), {});
            QCoreApplication::sendEvent(target, &pre);
            QInputMethodEvent im;
            im.setCommitString(input);
            QCoreApplication::sendEvent(target, &im);
            break;
        }
        case Road::paste:
            QGuiApplication::clipboard()->setText(input);
            // The shortcut goes to the window, not to the target, so it relies on the focus set
            // above.
            h.key(Window::main, Qt::Key_V, Qt::ControlModifier);
            break;
        case Road::drop:
            send_drop(target, input);
            break;
        case Road::press:
            h.click(Window::main, name);
            break;
        case Road::context_menu: {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, target->rect().center(),
                                   target->mapToGlobal(target->rect().center()));
            QCoreApplication::sendEvent(target, &menu);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            break;
        }
        case Road::tool_insert: {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
            QVERIFY(iface && iface->editableTextInterface());
            // The character count is the position after the last character, so the text is
            // appended.
            iface->editableTextInterface()->insertText(iface->textInterface()->characterCount(), input);
            break;
        }
        case Road::tool_press: {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
            QVERIFY(iface && iface->actionInterface());
            // A blocked button must offer no actions, yet the press is still tried, as a tool may
            // call it without asking for the list.
            QVERIFY(iface->actionInterface()->actionNames().isEmpty());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
        QCoreApplication::processEvents();
        // An empty expectation is checked for line edits only, where it means an empty box. For
        // other widgets it means that there is nothing to compare.
        if (!expected.isEmpty() || qobject_cast<QLineEdit*>(target)) QCOMPARE(shown_text(target), expected);
        // The checkout states compare the focus at the end of roads(), once the checkout has
        // closed.
        if (s == State::fresh || s == State::started) QCOMPARE(h.focused(Window::main), focus);
    };

    if (s == State::fresh || s == State::started) {
        apply();
        // The register's view of a read-only box must agree with what it shows. The two can be
        // compared directly because these texts have no line break, which the views write
        // differently.
        if (name == "编辑框1" || name == "编辑框3")
            QCOMPARE(h.text(Window::main, name), shown_text(h.control(Window::main, name)).toStdString());
        return;
    }
    h.with_checkout([&] {
        FrameWindow* checkout = h.window(Window::checkout);
        if (s == State::minimised) {
            checkout->showMinimized();
            QTRY_VERIFY(checkout->isMinimized());
        }
        apply();
        if (s == State::minimised && static_cast<Road>(road) == Road::press) {
            QTRY_VERIFY(!checkout->isMinimized());  // a click asks for the checkout
        } else if (s == State::minimised) {
            // Otherwise it stays as the cashier left it, even when the main
            // window becomes active (from the taskbar, say), which would
            // otherwise hand its activation on.
            const int run = h.shell().hand_backs_run();
            // The run count is read before the event. Waiting for it to rise with nothing pending
            // proves that the hand-back has run, so the minimised check below cannot pass merely
            // by coming too early.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(h.window(Window::main), &activate);
            QTRY_VERIFY(h.shell().hand_backs_run() > run && !h.shell().hand_back_pending());
            QVERIFY(checkout->isMinimized());
        }
        // Ends the modal wait. Without it with_checkout would return only after its guard timer
        // closed the window.
        checkout->windowHandle()->close();  // as the window manager would
    });
    QVERIFY(h.window(Window::main));
    QCOMPARE(h.text(Window::main, "编辑框1"), log_before);  // no article entered
    QTRY_COMPARE(h.focused(Window::main), focus);
}

// While the checkout is open, a screen reader hears that the main window's
// controls are disabled; afterwards they are enabled again.
void InputGateTest::blocked_window_reports_disabled() {
    Harness h;
    h.click(Window::main, "按钮1");
    // Asks for the state anew on each call, so the same lambda serves before, during and after the
    // checkout.
    const auto disabled = [&h](std::string_view name) {
        return QAccessible::queryAccessibleInterface(h.control(Window::main, name))->state().disabled;
    };
    QVERIFY(!disabled("按钮3") && !disabled("编辑框2"));
    h.with_checkout([&] {
        for (std::string_view name : {"按钮3", "编辑框2", "编辑框1", "按钮14"})
            QVERIFY2(disabled(name), name.data());
        h.window(Window::checkout)->windowHandle()->close();
    });
    QVERIFY(!disabled("按钮3") && !disabled("编辑框2"));
}

// Qt's own texts follow the program's language.
void InputGateTest::context_menus_speak_chinese() {
    Harness h;
    auto* box = static_cast<QLineEdit*>(h.control(Window::main, "编辑框2"));
    // The caller owns the menu that Qt creates here; it is read without ever being shown.
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) texts << a->text();
    }
    // Looks for a part of the joined texts, because an action's text can also hold a mnemonic and
    // a shortcut.
    QVERIFY2(texts.join(' ').contains(QStringLiteral("粘贴")), qPrintable(texts.join(' ')));
    QVERIFY2(!texts.join(' ').contains(QStringLiteral("Paste")), qPrintable(texts.join(' ')));
}

QTEST_MAIN(InputGateTest)
#include "input_gate_test.moc"
