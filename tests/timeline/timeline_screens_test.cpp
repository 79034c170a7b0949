// Renders the timeline at 1, 3 and 7 days with overlapping blocks, and its
// list, card and month views, in the light and dark themes to PNG files in
// <build>/timeline-screens, for people to look at. Offscreen, with the
// software renderer.
#include "support/eventually.h"
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"
#include "features/activities/presentation/timeline/timeline_controller.h"

#include "support/fake_clock.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"
#include "support/test_paths.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// The picture's page shown in the view; its timeline, or none when it did
// not load or show.
QQuickItem* show(QQuickView& view, const QVariantMap& properties)
{
    // The engine is prepared and the initial properties are set before setSource(), which creates
    // the page: initial properties apply at creation and would come too late afterwards.
    prepareEngine(*view.engine());
    view.setInitialProperties(properties);
    view.setSource(QUrl::fromLocalFile(orvane::test::testPath(ORVANE_SCREENS_QML)));
    if (view.status() != QQuickView::Ready) {
        return nullptr;
    }
    view.show();
    // The window has to be exposed before it is drawn and grabbed. A page that fails to load or
    // show gives null, which the callers assert on.
    if (!QTest::qWaitForWindowExposed(&view)) {
        return nullptr;
    }
    return view.rootObject()->property("widget").value<QQuickItem*>();
}

TEST(TimelineScreens, RendersDaysInBothThemes)
{
    // Qt takes the graphics API for the whole process, and it must be chosen before the first
    // Quick window exists, so this precedes the views.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The count is read after the loops, when the views of every picture have been destroyed, so
    // warnings given while a page is torn down count as well. The optional lets the counter end at
    // a chosen point instead of at the end of the scope.
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(orvane::test::testPath(ORVANE_SCREENS_DIR));
    // Only the time of day is fixed; the date is the machine's. The clock is declared outside the
    // loops so that it outlives each view's controller, which receives its address.
    const test::FakeClock clock(QDateTime(QDate::currentDate(), QTime(10, 15)));
    const std::pair<UiTheme::Mode, const char*> modes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const auto& [mode, name] : modes) {
        for (const int days : {1, 3, 7}) {
            QQuickView view;
            auto* widget = show(view, {{QStringLiteral("themeMode"), static_cast<int>(mode)},
                                       {QStringLiteral("days"), days}});
            ASSERT_NE(widget, nullptr);
            auto* scroll = widget->findChild<QObject*>(QStringLiteral("scrollAnimation"));
            auto* flickable = widget->findChild<QQuickItem*>(QStringLiteral("timelineScroller"));
            ASSERT_TRUE(scroll && flickable);
            auto* controller = widget->property("controller").value<TimelineController*>();
            ASSERT_NE(controller, nullptr);
            // Today at 10:15, scrolled to the morning's first block.
            controller->setClock(&clock);
            controller->tick();
            controller->scrollToActivityId(QStringLiteral("run0"));
            // The block scrolled to begins at 9:00, so the grid should rest nine hour heights
            // down, less the lead kept free above the block.
            const double target = 9 * controller->hourHeight() - TimelineController::kScrollLead;
            // A stopped animation alone would also be true before the scroll has begun, so the
            // position is checked with it. Half a pixel of difference is allowed.
            ASSERT_EVENTUALLY(!scroll->property("running").toBool()
                        && qAbs(flickable->property("contentY").toDouble() - target) < 0.5);
            // The pill has faded in over the scrolled grid.
            auto* pill = widget->findChild<QQuickItem*>(QStringLiteral("floatingNav"));
            ASSERT_NE(pill, nullptr);
            // The picture waits for full opacity, since a grab during the fade would show the pill
            // half transparent.
            ASSERT_EVENTUALLY_EQ(pill->opacity(), 1.0);
            const QImage image = view.grabWindow();
            ASSERT_FALSE(image.isNull());
            const QString path = orvane::test::testPath(ORVANE_SCREENS_DIR "/timeline-%1-days-%2.png").arg(days).arg(QLatin1String(name));
            EXPECT_TRUE(image.save(path)) << qPrintable(path);
            // The page has four blocks for each day, so 4, 12 and 28 are expected at 1, 3 and 7
            // days.
            EXPECT_EQ(controller->blocks().size(), 4 * days);
        }
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

// The list, card and month views of one day, today at 10:15.
TEST(TimelineScreens, RendersListCardAndMonthViewsInBothThemes)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(orvane::test::testPath(ORVANE_SCREENS_DIR));
    const test::FakeClock clock(QDateTime(QDate::currentDate(), QTime(10, 15)));
    const std::pair<UiTheme::Mode, const char*> modes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const auto& [mode, name] : modes) {
        for (const char* kind : {"list", "cards", "month"}) {
            const QString view = QLatin1String(kind);
            QQuickView window;
            auto* widget = show(window, {{QStringLiteral("themeMode"), static_cast<int>(mode)},
                                         {QStringLiteral("view"), view}});
            ASSERT_NE(widget, nullptr);
            auto* controller = widget->property("controller").value<TimelineController*>();
            ASSERT_NE(controller, nullptr);
            controller->setClock(&clock);
            controller->tick();
            // The list needs a tap through the controller on top of the page's view property. The
            // card and month views get no such call.
            if (view == QLatin1String("list")) {
                controller->listTap();
            }
            auto* scroll = widget->findChild<QObject*>(QStringLiteral("scrollAnimation"));
            auto* switcher = widget->findChild<QObject*>(QStringLiteral("modeSwitcher"));
            ASSERT_TRUE(scroll && switcher);
            // Both the scroll and the switch between modes have to come to rest, or the grab could
            // catch two views in the middle of their change.
            ASSERT_EVENTUALLY(!scroll->property("running").toBool() && !switcher->property("running").toBool());
            // The object name of the item that proves the requested view is up. Waiting for it
            // keeps a picture of another view from being saved under this name.
            const char* shown = view == QLatin1String("list") ? "timelineListView"
                : view == QLatin1String("cards")               ? "timelineCardView"
                                                               : "monthList";
            ASSERT_EVENTUALLY(test::findItem(widget, QLatin1String(shown), true) != nullptr);
            if (view == QLatin1String("cards")) {
                // 10:15 lies in the free time before the 10:30 call.
                auto* marker = test::findItem(widget, QStringLiteral("cardNowMarker"));
                ASSERT_NE(marker, nullptr);
                EXPECT_TRUE(marker->isVisible());
            }
            if (view == QLatin1String("month")) {
                auto* list = test::findItem(widget, QStringLiteral("monthList"));
                ASSERT_NE(list, nullptr);
                // Row 6000 is the centre of the month list, the current month, with 500 years of
                // twelve months before it. The list creates its rows as they are needed, so the
                // block is waited for and not just looked up once.
                ASSERT_EVENTUALLY(test::findItem(list, QStringLiteral("monthBlock_6000"), true) != nullptr);
            }
            const QImage image = window.grabWindow();
            ASSERT_FALSE(image.isNull());
            const QString path = orvane::test::testPath(ORVANE_SCREENS_DIR "/timeline-%1-%2.png").arg(view, QLatin1String(name));
            EXPECT_TRUE(image.save(path)) << qPrintable(path);
        }
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

} // namespace
} // namespace orvane
