/*
 * Checks which supported locale is chosen for a system locale, and that installing the toolkit's
 * translations changes the process as expected. The choice goes by language and ignores the
 * territory: British English gives the US English locale, while German falls back to Russian.
 */
#include "app/main/toolkit_locale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AppToolkitLocaleTest, SystemLanguagePicksTheSupportedLocaleElseRussian)
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const std::pair<QLocale, QLocale> cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), ru},
        {QLocale(QLocale::Russian, QLocale::Ukraine), ru},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), en},
        {QLocale(QLocale::German, QLocale::Germany), ru},
        {QLocale::c(), ru},
    };
    for (const auto& [system, chosen] : cases) {
        EXPECT_EQ(chooseAppLocale(system), chosen) << system.name().toStdString();
    }
    EXPECT_EQ(supportedLocales(), (QList<QLocale>{ru, en}));
}

TEST(AppToolkitLocaleTest, RussianLoadsTheToolkitsCataloguesEnglishNone)
{
    // Installing Russian changes the process-wide default locale, so the old one is kept and
    // restored at the end. The checks between are non-fatal, so a failure still reaches the
    // restore.
    const QLocale previous;
    EXPECT_EQ(installToolkitTranslations(*QCoreApplication::instance(), QLocale(QLocale::English, QLocale::UnitedStates)), 0);
    EXPECT_GE(installToolkitTranslations(*QCoreApplication::instance(), QLocale(QLocale::Russian, QLocale::Russia)), 1)
        << "the Debian translations package is installed by scripts/setup";
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    // A real lookup shows that the catalogue is attached to the application, not merely counted.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    QLocale::setDefault(previous);
}

} // namespace
} // namespace orvane
