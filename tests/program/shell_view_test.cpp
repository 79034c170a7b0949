// The shell's window content at the widths around the desktop threshold, in
// light and dark, unscaled and at 1.2: each is rendered offscreen to
// <build>/program-shots/shell-<width>-<theme>-<scale>.png for people to look
// at, and checked for the layout it shows and for QML warnings.
//
// With ORVANE_SHOTS_GPU set (the xvfb ctest entry) the same tests run on the
// platform's default scene graph backend, where the glass blur is drawn, and
// write to <build>/program-shots/xvfb.
#include "app/main/program.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/shell/main_page_controller.h"
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"
#include "shell_view_support.h"
#include "support/test_paths.h"
#include "support/eventually.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace orvane {
namespace {

int g_warnings = 0;

// The shader-capable run under a virtual X server.
bool gpuRun()
{
    return !qEnvironmentVariableIsEmpty("ORVANE_SHOTS_GPU");
}

QString shotsDir()
{
    return gpuRun() ? orvane::test::testPath(ORVANE_SHOTS_DIR "/xvfb") : orvane::test::testPath(ORVANE_SHOTS_DIR);
}

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++g_warnings;
        std::fprintf(stderr, "warning: %s\n", qPrintable(message));
    }
}

class ShellView : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool software = [] {
            if (!gpuRun()) {
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            }
            return true;
        }();
        (void)software;
        g_warnings = 0;
        m_previous = qInstallMessageHandler(countWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        EXPECT_EQ(g_warnings, 0);
    }

    // Shows the shell at the given size and theme, letting animations settle.
    std::unique_ptr<QQuickView> show(MainPageController& controller, int width, int height, int themeMode)
    {
        auto view = test::showShell(controller, width, height, themeMode);
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::shellSettled(*view); }, 5000)) << "the shell never came to rest";
        return view;
    }

    static QQuickItem* findItem(QQuickItem* from, const QString& name) { return test::findItem(from, name); }

    static bool visibleItem(QQuickView& view, const char* name)
    {
        auto* item = findItem(view.rootObject(), QLatin1String(name));
        return item != nullptr && item->isVisible();
    }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(ShellView, RendersEachWidthThemeAndScale)
{
    const QString dir = shotsDir();
    QDir().mkpath(dir);
    const std::pair<int, const char*> themes[] = {{0, "light"}, {1, "dark"}};
    for (const int width : {599, 600, 1000}) {
        for (const auto& [mode, themeName] : themes) {
            for (const double scale : {1.0, 1.2}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(width).arg(QLatin1String(themeName)).arg(scale).toStdString());
                MainPageController controller;
                controller.setUiScale(scale);
                controller.setSettingsLoaded(true);
                auto view = show(controller, width, 720, mode);
                EXPECT_EQ(controller.windowWidth(), width);
                EXPECT_EQ(visibleItem(*view, "narrowBar"), width < 600);
                EXPECT_EQ(visibleItem(*view, "desktopBottomBar"), width >= 600);
                EXPECT_TRUE(visibleItem(*view, "activitiesPage"));
                EXPECT_FALSE(visibleItem(*view, "knowledgeBasePage"));
                const auto* box = findItem(view->rootObject(), QStringLiteral("scaleBox"));
                ASSERT_NE(box, nullptr);
                // The scaled box fills the window exactly.
                EXPECT_NEAR(box->width() * box->scale(), width, 0.01);
                const QImage image = view->grabWindow();
                ASSERT_FALSE(image.isNull());
                const QString path = QStringLiteral("%1/shell-%2-%3-%4.png")
                                         .arg(dir)
                                         .arg(width)
                                         .arg(QLatin1String(themeName))
                                         .arg(scale == 1.0 ? QStringLiteral("1.0") : QStringLiteral("1.2"));
                EXPECT_TRUE(image.save(path)) << qPrintable(path);
            }
        }
    }
}

TEST_F(ShellView, LeftLayoutsAndSectionTaps)
{
    const QString dir = shotsDir();
    QDir().mkpath(dir);
    const std::pair<const char*, const char*> styles[] = {
        {"floatingCompact", "floatingLeftNav"},
        {"fullHeightCompact", "sideNavBar"},
        {"fullHeightWide", "sideNavBar"},
    };
    for (const auto& [style, barName] : styles) {
        SCOPED_TRACE(style);
        MainPageController controller;
        controller.setDesktopNavPlacement(QStringLiteral("left"));
        controller.setDesktopLeftNavStyle(QLatin1String(style));
        controller.setDesktopNavPinned(true);
        controller.setSettingsLoaded(true);
        auto view = show(controller, 1000, 720, 0);
        EXPECT_TRUE(visibleItem(*view, barName));
        EXPECT_FALSE(visibleItem(*view, "desktopBottomBar"));
        EXPECT_TRUE(view->grabWindow().save(QStringLiteral("%1/shell-1000-light-left-%2.png").arg(dir, QLatin1String(style))));
    }

    // A tap on the narrow bar's knowledge entry switches the section.
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 420, 720, 0);
    auto* entry = findItem(view->rootObject(), QStringLiteral("floatingNavItem1"));
    ASSERT_NE(entry, nullptr);
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_EVENTUALLY_EQ(controller.currentIndex(), 1);
    ASSERT_EVENTUALLY(visibleItem(*view, "knowledgeBasePage"));
    EXPECT_FALSE(visibleItem(*view, "activitiesPage"));
}

// Red and blue stripes 6 wide behind the desktop bottom bar: through the
// glass they blur into an even violet where shaders run, and show sharp
// where they do not (the offscreen software renderer).
TEST_F(ShellView, TheGlassBlursWhatLiesBehindIt)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 1000, 720, 0);
    auto* switcher = findItem(view->rootObject(), QStringLiteral("sectionSwitcher"));
    ASSERT_NE(switcher, nullptr);
    QQmlComponent stripes(view->engine());
    stripes.setData(R"(
        import QtQuick
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 160
            Repeater {
                model: 200
                Rectangle { required property int index; width: 6; height: 160; color: index % 2 ? "#0000ff" : "#ff0000" }
            }
        })", QUrl());
    auto* fixture = qobject_cast<QQuickItem*>(stripes.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(switcher)}}, qmlContext(switcher)));
    ASSERT_NE(fixture, nullptr) << qPrintable(stripes.errorString());
    // The stripes are drawn, and the glass has taken them in.
    ASSERT_TRUE(test::nextFrame(*view));
    ASSERT_TRUE(test::nextFrame(*view));

    auto* bar = findItem(view->rootObject(), QStringLiteral("desktopBottomNavBar"));
    ASSERT_NE(bar, nullptr);
    const QRectF rect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    const QImage image = view->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral("%1/shell-1000-light-glass.png").arg(shotsDir())));

    // The largest change between neighbouring pixels along a row.
    const auto roughness = [&image](int y, int fromX, int toX) {
        int largest = 0;
        for (int x = fromX; x < toX; ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = image.pixelColor(x + 1, y);
            largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.blue() - b.blue())});
        }
        return largest;
    };
    // Just inside the top border, above the icons.
    const int y = static_cast<int>(rect.top()) + 4;
    const int inside = roughness(y, static_cast<int>(rect.left()) + 30, static_cast<int>(rect.left()) + 120);
    const int outside = roughness(y, 10, 100);
    EXPECT_GT(outside, 200);
    if (gpuRun()) {
        EXPECT_LT(inside, 40);
    } else {
        // The fill's translucency lets about a fifth of each stripe through.
        EXPECT_GT(inside, 40);
    }
    delete fixture;
}

// The settings on a desktop window: a dialog 560 wide and 65 % of the
// window high, centred across and at -0.15 down, over a 45 % black barrier,
// drawn at scale 1 whatever the interface scale; narrower windows get the
// page instead.
TEST_F(ShellView, SettingsOpenAsAnUnscaledDialogOnDesktopWindows)
{
    const QString dir = shotsDir();
    QDir().mkpath(dir);
    const std::pair<int, const char*> themes[] = {{0, "light"}, {1, "dark"}};
    for (const auto& [mode, themeName] : themes) {
        for (const double scale : {1.0, 1.25}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(themeName)).arg(scale).toStdString());
            MainPageController controller;
            controller.setUiScale(scale);
            controller.setSettingsLoaded(true);
            auto view = show(controller, 1000, 800, mode);
            int pageRequests = 0;
            QObject::connect(&controller, &MainPageController::settingsPageRequested, [&] { ++pageRequests; });
            controller.openSettings();
            QQuickItem* dialog = nullptr;
            ASSERT_EVENTUALLY((dialog = findItem(view->rootObject(), QStringLiteral("settingsDialog"))) != nullptr);
            ASSERT_EVENTUALLY(test::overlaysSettled(view->rootObject()));
            EXPECT_EQ(pageRequests, 0);
            const QRectF rect = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
            EXPECT_NEAR(rect.width(), 560, 0.5);
            EXPECT_NEAR(rect.height(), 800 * 0.65, 0.5);
            EXPECT_NEAR(rect.left(), (1000 - 560) / 2.0, 0.5);
            EXPECT_NEAR(rect.top(), (800 - 800 * 0.65) * (1 - 0.15) / 2, 0.5);
            EXPECT_TRUE(visibleItem(*view, "settingsPage"));
            const QImage image = view->grabWindow();
            ASSERT_FALSE(image.isNull());
            // The barrier darkens the shell's white (light) page to 55 %.
            if (mode == 0) {
                EXPECT_NEAR(image.pixelColor(5, 5).red(), 255 * 0.55, 3);
            }
            // The panel's fill, away from the page's back button and rows.
            const QColor fill = image.pixelColor(static_cast<int>(rect.left()) + 12,
                                                 static_cast<int>(rect.top() + rect.height() / 2));
            EXPECT_EQ(fill.rgb(), UiTheme::themeFor(static_cast<UiTheme::Mode>(mode)).colors().surfaceElevated().rgb());
            const QString path = QStringLiteral("%1/shell-1000-%2-%3-settings.png")
                                     .arg(dir, QLatin1String(themeName), scale == 1.0 ? QStringLiteral("1.0") : QStringLiteral("1.25"));
            EXPECT_TRUE(image.save(path)) << qPrintable(path);

            // A tap on the barrier closes it; moving the shell afterwards
            // reaches nothing of the closed dialog's glass.
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_EVENTUALLY(findItem(view->rootObject(), QStringLiteral("settingsDialog")) == nullptr);
            auto* shell = findItem(view->rootObject(), QStringLiteral("mainPage"));
            ASSERT_NE(shell, nullptr);
            shell->setX(1);
            shell->setX(0);
            ASSERT_TRUE(test::nextFrame(*view));
        }
    }

    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 599, 800, 0);
    int pageRequests = 0;
    QObject::connect(&controller, &MainPageController::settingsPageRequested, [&] { ++pageRequests; });
    controller.openSettings();
    ASSERT_EVENTUALLY_EQ(pageRequests, 1);
    EXPECT_EQ(findItem(view->rootObject(), QStringLiteral("settingsDialog")), nullptr);
}

TEST_F(ShellView, ShowsOnlyTheIndicatorUntilTheSettingsAreLoaded)
{
    MainPageController controller;
    auto view = show(controller, 1000, 720, 0);
    EXPECT_TRUE(visibleItem(*view, "loadingIndicator"));
    EXPECT_FALSE(visibleItem(*view, "scaleBox"));
}

// The program's window follows the router: the shell at "/" for a signed-in
// user, the sign-in route's page (and no shell) for nobody signed in.
TEST_F(ShellView, TheWindowShowsThePageOfTheRoute)
{
    const std::pair<SignInState, const char*> cases[] = {
        {SignInState{true, false}, "/"},
        {SignInState{false, false}, "/login"},
    };
    for (const auto& [state, location] : cases) {
        SCOPED_TRACE(location);
        MainPageController controller;
        controller.setSettingsLoaded(true);
        // The pages reach the window's hosts through the program's context,
        // as the root object sets it up.
        test::AppWindowRun run;
        EXPECT_TRUE(run.open(controller, state));
        ASSERT_NE(run.window, nullptr);
        QQuickWindow* window = run.window;
        Router* router = run.router.get();
        EXPECT_EQ(router->location(), QLatin1String(location));
        EXPECT_EQ(router->depth(), 1);
        auto* shell = findItem(window->contentItem(), QStringLiteral("mainPage"));
        EXPECT_EQ(shell != nullptr && shell->isVisible(), router->location() == QLatin1String("/"));
        auto* stack = findItem(window->contentItem(), QStringLiteral("pageStack"));
        ASSERT_NE(stack, nullptr);
        if (shell != nullptr) {
            // The shell finds the window's overlay host for its dialog.
            controller.openSettings();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return findItem(window->contentItem(), QStringLiteral("settingsDialog")) != nullptr; }, 5000));
        }
    }
}

} // namespace
} // namespace orvane
