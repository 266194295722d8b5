#include "app/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef TALLARO_QT5_TRANSLATIONS_DIR
#define TALLARO_QT5_TRANSLATIONS_DIR ""
#endif

namespace tallaro {

bool install_translations() {
    static bool installed = false;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& dir :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(TALLARO_QT5_TRANSLATIONS_DIR)}) {
        if (!dir.isEmpty() && translator->load(QStringLiteral("qtbase_zh_CN"), dir)) {
            QCoreApplication::installTranslator(translator);
            installed = true;
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace tallaro
