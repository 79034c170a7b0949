/*
 * Checks how the app theme mode and the platform's dark setting combine into the theme that is
 * shown. One test covers the plain mapping; the other joins a binding to a cubit over a test store
 * and collects what the binding applies in a list. Comparing the whole list checks order and
 * count, so a missing or repeated call fails as well as a wrong theme.
 */
#include "app/theme/theme_binding.h"
#include "app/theme/theme_cubit.h"
#include "../services/store_test.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AppThemeBindingTest, ShownThemeByModeAndPlatform)
{
    struct Case {
        AppThemeMode mode;
        bool platformDark;
        UiTheme::Mode shown;
    };
    const Case cases[] = {
        {AppThemeMode::light, false, UiTheme::Light},
        {AppThemeMode::light, true, UiTheme::Light},
        {AppThemeMode::dark, false, UiTheme::Dark},
        {AppThemeMode::dark, true, UiTheme::Dark},
        {AppThemeMode::amoledBlack, false, UiTheme::AmoledBlack},
        {AppThemeMode::amoledBlack, true, UiTheme::AmoledBlack},
        // The system mode's dark theme is the ordinary one.
        {AppThemeMode::system, false, UiTheme::Light},
        {AppThemeMode::system, true, UiTheme::Dark},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThemeBinding::shownMode(c.mode, c.platformDark), c.shown)
            << AppThemeModeExtension::name(c.mode).toStdString() << " dark platform " << c.platformDark;
    }
}

class AppThemeBindingLive : public test::ServicesStoreTest { };

TEST_F(AppThemeBindingLive, FollowsTheHolderAndThePlatform)
{
    ThemeCubit cubit(open<UserPreferencesModel>("preferences"));
    // The binding reads this through a reference, so assigning it later changes the answer of the
    // next query.
    bool platformDark = true;
    QList<UiTheme::Mode> applied;
    ThemeBinding binding(cubit, [&platformDark] { return platformDark; },
                         [&applied](UiTheme::Mode mode) { applied.append(mode); });
    EXPECT_EQ(applied, QList<UiTheme::Mode>{UiTheme::Dark}) << "the stored mode (system) at once";

    // Waiting for the task to finish makes sure the change has reached the binding before the list
    // is compared.
    QCoro::waitFor(cubit.setTheme(AppThemeMode::amoledBlack));
    QCoro::waitFor(cubit.setTheme(AppThemeMode::light));
    EXPECT_EQ(applied, (QList<UiTheme::Mode>{UiTheme::Dark, UiTheme::AmoledBlack, UiTheme::Light}));

    QCoro::waitFor(cubit.setTheme(AppThemeMode::system));
    // Assigning the variable notifies nobody; the palette event sent to the application makes the
    // binding query the platform again.
    platformDark = false;
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &paletteChange);
    EXPECT_EQ(applied.mid(3), (QList<UiTheme::Mode>{UiTheme::Dark, UiTheme::Light}))
        << "system follows the platform when its appearance changes";
}

} // namespace
} // namespace orvane
