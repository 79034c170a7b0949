// The root application object over a real registry: a guest opens on the
// main page, which follows the stored settings; the theme follows the theme
// holder; the search opens over the holders' lists.
#include "app/shell/main_page_controller.h"
#include "app/theme/theme_cubit.h"
#include "app/theme/ui_theme.h"
#include "core/widgets/overlay_host.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "program/app_root_fixture.h"

#include <QQuickItem>

namespace orvane {
namespace {

class ProgramAppRoot : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
    }

    UiTheme* theme() const
    {
        return m_root->engine()->singletonInstance<UiTheme*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    }
};

TEST_F(ProgramAppRoot, AGuestOpensTheShellWhichFollowsTheStoredSettings)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() != MainPageController::Layout::loading; }, 5000))
        << "the settings holder was started by the shell's first read";
    EXPECT_EQ(m_root->router()->location(), "/");
    QQuickItem* shell = test::findItem(window->contentItem(), QStringLiteral("mainPage"));
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(controller.layout(), MainPageController::Layout::desktopBottom);

    SettingsBloc& settings = m_locator->ref<SettingsBloc>();
    ASSERT_TRUE(settings.isLoaded());
    Settings changed = std::get<SettingsLoaded>(settings.state()).settings;
    changed.desktopNavPlacement = QStringLiteral("left");
    changed.uiScale = 1.25;
    settings.add(UpdateSettingsEvent{changed});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() == MainPageController::Layout::desktopLeft; }, 5000));
    EXPECT_DOUBLE_EQ(controller.scale(), 1.25);
}

TEST_F(ProgramAppRoot, TheThemeFollowsTheThemeHolder)
{
    ASSERT_NE(start(), nullptr);
    ThemeCubit& cubit = m_locator->ref<ThemeCubit>();
    const std::pair<AppThemeMode, UiTheme::Mode> cases[] = {
        {AppThemeMode::amoledBlack, UiTheme::AmoledBlack},
        {AppThemeMode::dark, UiTheme::Dark},
        {AppThemeMode::light, UiTheme::Light},
    };
    for (const auto& [chosen, shown] : cases) {
        QCoro::waitFor(cubit.setTheme(chosen));
        EXPECT_EQ(theme()->mode(), shown) << AppThemeModeExtension::name(chosen).toStdString();
    }
}

TEST_F(ProgramAppRoot, TheSearchOpensOverTheShell)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() != MainPageController::Layout::loading; }, 5000));
    OverlayHost* host = OverlayHost::forWindow(window);
    ASSERT_NE(host, nullptr);
    controller.openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::findItem(window->contentItem(), "searchDialog") != nullptr; }, 2000));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
}

} // namespace
} // namespace orvane
