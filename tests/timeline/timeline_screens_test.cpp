// Renders the timeline at 1, 3 and 7 days with overlapping blocks in the
// light and dark themes to PNG files in <build>/timeline-screens, for people
// to look at. Offscreen, with the software renderer.
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"
#include "features/activities/presentation/timeline/timeline_controller.h"

#include "support/fake_clock.h"
#include "support/warning_counter.h"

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

TEST(TimelineScreens, RendersDaysInBothThemes)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(QStringLiteral(ORVANE_SCREENS_DIR));
    const test::FakeClock clock(QDateTime(QDate::currentDate(), QTime(10, 15)));
    const std::pair<UiTheme::Mode, const char*> modes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const auto& [mode, name] : modes) {
        for (const int days : {1, 3, 7}) {
            QQuickView view;
            prepareEngine(*view.engine());
            view.setInitialProperties({{QStringLiteral("themeMode"), static_cast<int>(mode)},
                                       {QStringLiteral("days"), days}});
            view.setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_SCREENS_QML)));
            ASSERT_EQ(view.status(), QQuickView::Ready);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            auto* widget = view.rootObject()->property("widget").value<QQuickItem*>();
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
            const double target = 9 * controller->hourHeight() - TimelineController::kScrollLead;
            QTRY_VERIFY(!scroll->property("running").toBool()
                        && qAbs(flickable->property("contentY").toDouble() - target) < 0.5);
            // The pill has faded in over the scrolled grid.
            auto* pill = widget->findChild<QQuickItem*>(QStringLiteral("floatingNav"));
            ASSERT_NE(pill, nullptr);
            QTRY_COMPARE(pill->opacity(), 1.0);
            const QImage image = view.grabWindow();
            ASSERT_FALSE(image.isNull());
            const QString path = QStringLiteral(ORVANE_SCREENS_DIR "/timeline-%1-days-%2.png").arg(days).arg(QLatin1String(name));
            EXPECT_TRUE(image.save(path)) << qPrintable(path);
            EXPECT_EQ(controller->blocks().size(), 4 * days);
        }
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

} // namespace
} // namespace orvane
