#include "QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Platform {

bool InstallQtJapanese(QCoreApplication* app)
{
    if (!app) return false;
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(app);
    // "qt_ja" loads the catalogues of every Qt module that has one.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

} // namespace Platform
