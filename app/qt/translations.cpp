#include "app/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tallaro {

bool install_translations() {
    static bool installed = false;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& dir :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("/usr/share/qt5/translations")}) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), dir)) {
            QCoreApplication::installTranslator(translator);
            installed = true;
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace tallaro
