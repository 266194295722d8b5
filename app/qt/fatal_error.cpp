#include "app/qt/fatal_error.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/fatal_error_text.h"
#include "app/gbk.h"
#include "app/qt/gbk_qt.h"

namespace tallaro {

namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

void show_error_box(std::string_view gbk_text) noexcept {
    try {
        if (qApp) {
            // Without a GBK converter the message is plain ASCII and says so.
            const std::string_view message = fatal_error_message(gbk_text);
            // Qt's line ends, as qstring_from_gbk gives them.
            QString shown =
                gbk_converter_available()
                    ? qstring_from_gbk(gbk_text)
                    : qs(k_fatal_error_head_utf8) +
                          QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())) +
                          QStringLiteral("\r\n");
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            QMessageBox box(QMessageBox::Critical, qs(k_fatal_error_title), shown, QMessageBox::Ok);
            box.setObjectName(QStringLiteral("FatalErrorBox"));
            box.exec();
        } else if (gbk_converter_available()) {
            std::fprintf(stderr, "%s", utf8_from_gbk(gbk_text).c_str());
        } else {
            const std::string_view message = fatal_error_message(gbk_text);
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    } catch (...) {
        // Not even the box could be made: the text, as bytes, is all there is.
        std::fprintf(stderr, "tallaro: %.*s\n", static_cast<int>(gbk_text.size()), gbk_text.data());
    }
}

}  // namespace tallaro
