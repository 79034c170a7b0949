/*
 * Picks the interface locale from a fixed list and loads Qt's own translations for it. The order
 * of supportedLocales matters, as chooseAppLocale falls back to its first entry.
 */
#include "app/main/toolkit_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace orvane {

QList<QLocale> supportedLocales()
{
    return {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::English, QLocale::UnitedStates)};
}

QLocale chooseAppLocale(const QLocale& system)
{
    const QList<QLocale> supported = supportedLocales();
    for (const QLocale& locale : supported) {
        // Only the language counts, not the country: British English gives the American entry, and
        // German matches nothing and gives Russian.
        if (locale.language() == system.language()) {
            return locale;
        }
    }
    return supported.constFirst();
}

int installToolkitTranslations(QCoreApplication& app, const QLocale& locale)
{
    QLocale::setDefault(locale);
    if (locale.language() == QLocale::English) {
        return 0;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int loaded = 0;
    // "qt" bundles the base, declarative and other module catalogues.
    for (const char* catalogue : {"qt", "qtbase", "qtdeclarative"}) {
        // Qt does not take ownership of an installed translator, so the application object is its
        // parent. One that is not installed is deleted at once.
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            ++loaded;
        } else {
            delete translator;
        }
    }
    return loaded;
}

} // namespace orvane
