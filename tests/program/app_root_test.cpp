// The root application object over a real registry: a guest opens on the
// main page, which follows the stored settings; the theme follows the theme
// holder; the search opens over the holders' lists.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/main/app_root.h"
#include "app/router/router.h"
#include "app/shell/main_page_controller.h"
#include "app/theme/theme_cubit.h"
#include "app/theme/ui_theme.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/secure_storage.h"
#include "core/widgets/overlay_host.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "lodex/lodex.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

class ProgramAppRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_dataDir.isValid());
        m_store.init(m_dir.path());
        auto storage = std::make_shared<MemorySecureStorage>();
        storage->setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
        DependencyOptions options;
        options.makeSecureStorage = [storage] { return storage; };
        options.appDataPath = m_dataDir.path();
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [] { return std::make_shared<FakeConnectivity>(false); };
        options.makeBackupFileDialogs = [] { return std::make_shared<FakeBackupFileDialogs>(); };
        QCoro::waitFor(initDependencies(m_store, m_locator, std::move(options)));
        m_warnings.emplace();
    }

    void TearDown() override
    {
        m_root.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
        m_locator.reset();
        QCoro::waitFor(m_store.close());
    }

    QQuickWindow* start()
    {
        m_root = std::make_unique<AppRoot>(m_locator);
        if (!m_root->start()) {
            return nullptr;
        }
        auto* window = qobject_cast<QQuickWindow*>(m_root->engine()->rootObjects().constFirst());
        if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
            return nullptr;
        }
        // The first navigation waits for the sign-in state.
        Router* router = m_root->router();
        if (!QTest::qWaitFor([router] { return router->depth() == 1 && router->pendingNavigations() == 0; }, 5000)) {
            return nullptr;
        }
        return window;
    }

    UiTheme* theme() const
    {
        return m_root->engine()->singletonInstance<UiTheme*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    lodex::LodexImpl m_store;
    ServiceLocator m_locator;
    std::optional<test::WarningCounter> m_warnings;
    std::unique_ptr<AppRoot> m_root;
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

    SettingsBloc& settings = m_locator.ref<SettingsBloc>();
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
    ThemeCubit& cubit = m_locator.ref<ThemeCubit>();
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
