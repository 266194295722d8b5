/*
 * A successful load is remembered in a static flag and never repeated, while a failed one leaves
 * the flag unset, so a later call tries again.
 */
#include "app/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tallaro {

bool install_translations() {
    static bool installed = false;
    if (installed) return true;
    // The application object owns the translator; installTranslator() takes no ownership.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = true;
    return true;
}

}  // namespace tallaro
