// The forms' faces as start-up maps them: each draws with the installed
// family meant for it, the sales log's face with digits as wide as capitals,
// so that amounts line up. First as the program starts (fontconfig's set-up
// on its thread beside the application object's construction), where the
// families carry the form faces as further names; then after fontconfig's
// application set is built again without those names (Qt clears it whenever
// its font database is invalidated), where the substitutions carry them.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

#include <fontconfig/fontconfig.h>

#include "app/qt/fonts.h"

namespace {

// The file of an installed family, as fontconfig lists it.
QString font_file(const char* family) {
    QString file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcChar8* name = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &name) == FcResultMatch) {
        file = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

class FontsTest : public QObject {
    Q_OBJECT
public:
    explicit FontsTest(bool named) : named_(named) {}

private slots:
    void started_with_named_families();
    void form_faces_data();
    void form_faces();
    void rebuilt_without_the_names();
    void form_faces_after_the_rebuild_data() { form_faces_data(); }
    void form_faces_after_the_rebuild() { form_faces(); }

private:
    bool named_;
};

// Fontconfig itself lists the installed families under the form faces.
void FontsTest::started_with_named_families() {
    QVERIFY(named_);
    QVERIFY(!font_file("新宋体").isEmpty());
    QVERIFY(!font_file("微软雅黑").isEmpty());
}

// clang-format off
void FontsTest::form_faces_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("monospaced");
    QTest::newRow("新宋体") << "新宋体" << "WenQuanYi Micro Hei Mono" << true;
    QTest::newRow("微软雅黑") << "微软雅黑" << "WenQuanYi Micro Hei" << false;
    QTest::newRow("default control font") << QApplication::font().family() << "WenQuanYi Micro Hei" << false;
}
// clang-format on

void FontsTest::form_faces() {
    QFETCH(QString, face);
    QFETCH(QString, family);
    QFETCH(bool, monospaced);
    for (int weight : {QFont::Normal, QFont::Bold}) {
        QFont font(face);
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));
        QCOMPARE(QFontInfo(font).family(), family);
        const QFontMetrics m(font);
        QCOMPARE(m.horizontalAdvance(QStringLiteral("1")) == m.horizontalAdvance(QStringLiteral("W")), monospaced);
    }
}

// An application font added and removed again invalidates Qt's font
// database, which clears fontconfig's application set and lists the fonts
// anew: the form faces are no family's names any more.
void FontsTest::rebuilt_without_the_names() {
    const QString file = font_file("WenQuanYi Micro Hei");
    const int id = QFontDatabase::addApplicationFont(file);
    QVERIFY2(id >= 0, qPrintable(file));
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    QVERIFY(font_file("新宋体").isEmpty());
    QVERIFY(font_file("微软雅黑").isEmpty());
}

int main(int argc, char** argv) {
    // As start-up runs it: the thread starts before the application object.
    tallaro::FontSetup fonts;
    QApplication app(argc, argv);
    FontsTest test(fonts.finish());
    return QTest::qExec(&test, argc, argv);
}

#include "fonts_test.moc"
