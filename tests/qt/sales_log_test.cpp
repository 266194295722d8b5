// The sales log's line breaks, read back from the real box's layout: at word
// boundaries, and anywhere only inside a run too long for a line, where Qt's
// own mode for that breaks (its quadratic cost kept away by break marks);
// and the marks never leave the box: not in copies, not in what
// accessibility tools read, not in a double click's word.

#include <QAccessible>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "app/qt/fonts.h"
#include "app/qt/sales_log.h"
#include "tests/qt/harness.h"

using namespace tallaro;
using namespace tallaro::support;

namespace {

SalesLog* sales_log(Harness& h) { return qobject_cast<SalesLog*>(h.control(Window::main, "编辑框1")); }

// The width that the box's lines may take: Qt's plain text layout takes
// the viewport's width inside the document's margins.
qreal line_width(const QPlainTextEdit* box) {
    return box->viewport()->width() - 2 * box->document()->documentMargin();
}

// The lines of `text` as Qt lays them out at `width` in `mode`.
QStringList qt_lines(const QString& text, const QFont& font, qreal width, QTextOption::WrapMode mode) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// The lines that the box shows, without marks.
QStringList shown_lines(QPlainTextEdit* box) {
    QStringList lines;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        box->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength()).remove(QChar(SalesLog::k_mark));
        }
    }
    return lines;
}

}  // namespace

class SalesLogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepare_fonts(); }
    void line_breaks_data();
    void line_breaks();
    void megabyte_run_fills_every_line();
    void copy_gives_the_text();
    void accessible_text_is_the_written_text_data();
    void accessible_text_is_the_written_text();
    void double_click_selects_the_whole_run_data();
    void double_click_selects_the_whole_run();
};

// "{line}" stands for a run of digits exactly one line wide.
// clang-format off
void SalesLogTest::line_breaks_data() {
    QTest::addColumn<QString>("first");  // written before `text`, which extends it
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");  // beside Qt's own lines, where written out here

    QTest::newRow("entry reaching the width breaks between words")
        << "" << "第1件商品，金额 " + QString("12.5 100 0.5 2024.03 ").repeated(12) + "元" << QStringList();
    QTest::newRow("digit run after words starts a line, then fills lines")
        << "" << "第2件商品，金额 {line}{line}111 元"
        << QStringList{"第2件商品，金额 ", "{line}", "{line}", "111 元"};
    QTest::newRow("run exactly one line wide")
        << "" << "第3件商品，金额 {line} 元" << QStringList{"第3件商品，金额 ", "{line} ", "元"};
    QTest::newRow("run one digit wider than a line")
        << "" << "第4件商品，金额 {line}1 元" << QStringList{"第4件商品，金额 ", "{line}", "1 元"};
    QTest::newRow("two long runs, one at the paragraph's start")
        << "" << "{line}1 {line}1" << QStringList{"{line}", "1 ", "{line}", "1"};
    QTest::newRow("letters") << "" << QString("abc").repeated(60) << QStringList();
    QTest::newRow("CJK text") << "" << QString("商品收银").repeated(20) + "，金额一百元" << QStringList();
    QTest::newRow("CJK and digits") << "" << QString("第3件商品").repeated(12) + QString("8").repeated(150)
                                    << QStringList();
    QTest::newRow("appended text lengthens the last paragraph's run")
        << "当前时间\r\n第5件商品，金额 {line}" << "当前时间\r\n第5件商品，金额 {line}{line}1 元"
        << QStringList{"当前时间", "第5件商品，金额 ", "{line}", "{line}", "1 元"};
    QTest::newRow("appended entry") << "当前时间\r\n第6件商品，金额 1 元"
                                    << "当前时间\r\n第6件商品，金额 1 元\r\n第7件商品，金额 {line}1 元"
                                    << QStringList{"当前时间", "第6件商品，金额 1 元", "第7件商品，金额 ",
                                                   "{line}", "1 元"};
}
// clang-format on

void SalesLogTest::line_breaks() {
    QFETCH(QString, first);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Harness h;
    SalesLog* log = sales_log(h);
    QVERIFY(log);
    const qreal width = line_width(log);
    QVERIFY(width > 100);
    const QString digits(1000, u'1');
    const QString line = digits.left(qt_lines(digits, log->font(), width, QTextOption::WrapAnywhere)[0].size());
    first.replace("{line}", line);
    text.replace("{line}", line);
    expected.replaceInStrings("{line}", line);

    if (!first.isEmpty()) h.shell().write_text(Window::main, "编辑框1", gbk_from_utf8(first.toStdString()));
    h.shell().write_text(Window::main, "编辑框1", gbk_from_utf8(text.toStdString()));
    QString shown = text;
    shown.replace("\r\n", "\n");
    const QStringList lines = shown_lines(log);
    QCOMPARE(lines, qt_lines(shown, log->font(), width, QTextOption::WrapAtWordBoundaryOrAnywhere));
    if (!expected.isEmpty()) QCOMPARE(lines, expected);
    QCOMPARE(utf8(h.text(Window::main, "编辑框1")), text);
    QCOMPARE(log->shown_text(), shown);
}

// A megabyte of digits is wider than Qt measures a word in one go (which
// splits it for Qt's layout at word boundaries): still every line of the
// run but its last is full, as in Qt's own mode, which is too slow to ask.
void SalesLogTest::megabyte_run_fills_every_line() {
    Harness h;
    SalesLog* log = sales_log(h);
    // A megabyte here; the sanitizer and emulator builds, whose tests look
    // for other faults than time, lay out a tenth of it.
    const qsizetype length =
        qEnvironmentVariableIsSet("TALLARO_LONG_RUN_DIGITS")
            ? qEnvironmentVariableIntValue("TALLARO_LONG_RUN_DIGITS")
            : 1'000'000;
    const QString digits(length, u'1');
    h.shell().write_text(Window::main, "编辑框1", gbk_from_utf8("金额 " + digits.toStdString() + " 元"));
    const QStringList lines = shown_lines(log);
    const QStringList anywhere = qt_lines(digits, log->font(), line_width(log), QTextOption::WrapAnywhere);
    QCOMPARE(lines.size(), anywhere.size() + 1);
    QCOMPARE(lines.front(), QString("金额 "));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) QCOMPARE(lines[i], anywhere[i - 1]);
    QCOMPARE(lines.back(), anywhere.back() + " 元");
}

// A long pasted price in a real entry: the box holds marks, but the
// register logic reads the text as written, and a copy of the whole box or
// of part of a run gives exactly what is shown.
void SalesLogTest::copy_gives_the_text() {
    FixedClock clock(LocalTime{2024, 3, 5, 8, 7, 9});
    Harness h;
    h.click(Window::main, "按钮1");
    const QString price = QString("1234567890").repeated(30);
    QGuiApplication::clipboard()->setText(price);
    h.click(Window::main, "编辑框2");
    h.key(Window::main, Qt::Key_V, Qt::ControlModifier);
    h.click(Window::main, "按钮13");
    const QString log_text =
        "当前时间：2024年3月5日8时7分9秒\r\n初始化完成，开始收银：\r\n第1件商品，金额 " + price + " 元";
    QCOMPARE(utf8(h.text(Window::main, "编辑框1")), log_text);
    SalesLog* log = sales_log(h);
    QVERIFY(log->document()->toPlainText().contains(QChar(SalesLog::k_mark)));

    h.click(Window::main, "编辑框1");
    h.key(Window::main, Qt::Key_A, Qt::ControlModifier);
    h.key(Window::main, Qt::Key_C, Qt::ControlModifier);
    QString shown = log_text;
    shown.replace("\r\n", "\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->html().contains(QChar(SalesLog::k_mark)));

    // From the middle of the run's first line to the middle of its second.
    const QTextBlock entry = log->document()->lastBlock();
    const int mark_at = static_cast<int>(entry.text().indexOf(QChar(SalesLog::k_mark)));
    QVERIFY(mark_at > 0);
    QTextCursor part(entry);
    part.setPosition(entry.position() + mark_at - 5);
    part.setPosition(entry.position() + mark_at + 6, QTextCursor::KeepAnchor);
    log->setTextCursor(part);
    log->copy();
    const qsizetype price_at = entry.text().indexOf(price.left(10));
    QCOMPARE(QGuiApplication::clipboard()->text(), price.mid(mark_at - 5 - price_at, 10));
}

// What a tool reads through the log's text interface: the text as written,
// and offsets, caret and selection counted in it, on every side of a mark.
// clang-format off
void SalesLogTest::accessible_text_is_the_written_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");  // whether the wrap puts marks in
    QTest::newRow("eighty nines") << "当前时间\r\n第1件商品，金额 " + QString(80, u'9') + " 元" << true;
    QTest::newRow("runs on several lines, two paragraphs")
        << QString(300, u'7') + "\r\n第2件商品，金额 " + QString("1234567890").repeated(40) + " 元" << true;
    QTest::newRow("no run too long") << "当前时间\r\n第3件商品，金额 12.5 元" << false;
}
// clang-format on

void SalesLogTest::accessible_text_is_the_written_text() {
    QFETCH(QString, text);
    QFETCH(bool, marked);
    Harness h;
    SalesLog* log = sales_log(h);
    h.shell().write_text(Window::main, "编辑框1", gbk_from_utf8(text.toStdString()));
    QCOMPARE(log->document()->toPlainText().contains(QChar(SalesLog::k_mark)), marked);
    QString shown = text;
    shown.replace("\r\n", "\n");
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(log)->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), shown.size());
    QCOMPARE(t->text(0, t->characterCount()), shown);
    for (int offset = 0; offset <= shown.size(); ++offset) {
        t->setCursorPosition(offset);
        QCOMPARE(t->cursorPosition(), offset);
        if (offset < shown.size()) QCOMPARE(t->text(offset, offset + 1), shown.mid(offset, 1));
    }
    // Each run of digits, selected by its offsets: the box selects exactly it.
    static const QRegularExpression runs("[0-9]+");
    for (auto it = runs.globalMatch(shown); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        const int start = static_cast<int>(run.capturedStart());
        const int end = static_cast<int>(run.capturedEnd());
        t->setSelection(0, start, end);
        int got_start = -1, got_end = -1;
        t->selection(0, &got_start, &got_end);
        QCOMPARE(QPair(got_start, got_end), QPair(start, end));
        QCOMPARE(log->textCursor().selectedText().remove(QChar(SalesLog::k_mark)), run.captured());
    }
}

// clang-format off
void SalesLogTest::double_click_selects_the_whole_run_data() {
    QTest::addColumn<double>("where");  // the place in the run clicked, 0 its start, 1 its end
    QTest::newRow("first line of the run") << 0.05;
    QTest::newRow("a middle line") << 0.5;
    QTest::newRow("last line of the run") << 0.97;
}
// clang-format on

void SalesLogTest::double_click_selects_the_whole_run() {
    QFETCH(double, where);
    Harness h;
    SalesLog* log = sales_log(h);
    const QString run = QString("1234567890").repeated(25);
    h.shell().write_text(Window::main, "编辑框1", gbk_from_utf8("第1件商品，金额 " + run.toStdString() + " 元"));
    QVERIFY(log->document()->toPlainText().count(QChar(SalesLog::k_mark)) >= 2);
    const int offset = static_cast<int>(
        static_cast<double>(QString("第1件商品，金额 ").size()) + where * static_cast<double>(run.size()));
    QTextCursor at(log->document());
    at.setPosition(log->document_position(offset));
    const QPoint point = log->cursorRect(at).center() + QPoint(2, 0);
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(log->textCursor().selectedText().remove(QChar(SalesLog::k_mark)), run);
}

QTEST_MAIN(SalesLogTest)
#include "sales_log_test.moc"
