// Qt's own texts in Simplified Chinese: the catalogue is found where Qt says
// its catalogues are, and translates what Qt's widgets show.

#include <QCoreApplication>
#include <QtTest>
#include <algorithm>

#include "app/qt/translations.h"

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void qt_texts_in_chinese_data();
    void qt_texts_in_chinese();
};

// The context is part of the lookup key: the same source text under another context is a different
// entry.
void TranslationsTest::qt_texts_in_chinese_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    QTest::newRow("edit field's context menu")
        << "QLineEdit"
        << "&Undo";
    QTest::newRow("message box button") << "QPlatformTheme"
                                        << "Cancel";
}

void TranslationsTest::qt_texts_in_chinese() {
    QFETCH(QString, context);
    QFETCH(QString, text);
    // The translator must be installed before the lookup, because translate returns the source
    // text itself when no catalogue has an entry.
    QVERIFY(tallaro::install_translations());
    const QString shown = QCoreApplication::translate(context.toUtf8().constData(), text.toUtf8().constData());
    QVERIFY2(shown != text, qPrintable(shown));
    // One character from the CJK Unified Ideographs block is enough, since a translation may also
    // keep Latin letters, such as a menu shortcut.
    QVERIFY2(std::any_of(shown.begin(), shown.end(),
                         [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; }),
             qPrintable(shown));
}

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
