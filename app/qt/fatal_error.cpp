#include "app/qt/fatal_error.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/gbk.h"
#include "app/qt/gbk_qt.h"

namespace tallaro {

void show_fatal_error(std::string_view message) noexcept {
    // The box cannot be shown: a second fatal error while it is made.
    static bool showing = false;
    if (showing) {
        std::fprintf(stderr, "tallaro: fatal error while showing the error box\n");
        std::_Exit(-1);
    }
    showing = true;

    // Memory may have run out: the box's text is put together in a buffer of
    // its own. "运行时出错!\r\n\r\n错误信息：", the message, "\r\n".
    static constexpr std::string_view head =
        "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";
    static char text[1024];
    const std::size_t room = sizeof text - head.size() - 2;
    std::size_t n = head.copy(text, head.size());
    n += message.copy(text + n, std::min(message.size(), room));
    text[n++] = '\r';
    text[n++] = '\n';
    const std::string_view gbk(text, n);

    try {
        if (qApp) {
            // Without a GBK converter the message is plain ASCII and says so.
            const QString shown =
                gbk_converter_available()
                    ? qstring_from_gbk(gbk)
                    : QStringLiteral("运行时出错!\n\n错误信息：") +
                          QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())) +
                          QLatin1Char('\n');
            QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), shown, QMessageBox::Ok);
            box.setObjectName(QStringLiteral("FatalErrorBox"));
            box.exec();
        } else if (gbk_converter_available()) {
            std::fprintf(stderr, "%s", utf8_from_gbk(gbk).c_str());
        } else {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    } catch (...) {
        // Not even the box could be made: the message, as bytes, is all there is.
        std::fprintf(stderr, "tallaro: %.*s\n", static_cast<int>(gbk.size()), gbk.data());
    }
    std::fflush(nullptr);
    std::_Exit(-1);
}

}  // namespace tallaro
