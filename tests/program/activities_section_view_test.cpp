// The activities section inside the shell, offscreen: the desktop list with
// its three groups in light and dark at 1000 px, the narrow layout at 599 px
// (pictures in <build>/program-shots/activities-*.png), and an undated row
// dragged to a new place, read back from the order the panel stores.
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"
#include "features/activities/presentation/section/ui/activities_desktop_layout_state.h"
#include "features/activities/presentation/section/ui/desktop_list_panel_state.h"
#include "shell_view_support.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace orvane {
namespace {

int g_warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++g_warnings;
        std::fprintf(stderr, "warning: %s\n", qPrintable(message));
    }
}

Activity activity(const char* id, const char* title)
{
    return Activity{.id = QString::fromUtf8(id), .title = QString::fromUtf8(title), .createdAt = QDateTime::currentDateTime()};
}

// Two overdue, two of today (one a daily series) and three undated.
QList<Activity> dayOfActivities()
{
    const QDate today = QDate::currentDate();
    QList<Activity> list;
    Activity late = activity("late", "Сдать отчёт");
    late.type = ActivityType::task;
    late.dueDate = today.addDays(-2).startOfDay();
    late.dueTime = QDateTime(today.addDays(-2), QTime(9, 0));
    late.tagIds = {"t1", "t2", "t3", "t4"};
    list.append(late);
    Activity call = activity("call", "Позвонить <b>маме</b>");
    call.type = ActivityType::event;
    call.dueDate = today.addDays(-1).startOfDay();
    list.append(call);
    Activity run = activity("run", "Пробежка");
    run.periodicity = ActivityPeriodicity::daily;
    run.dueDate = today.addDays(-10).startOfDay();
    run.dueTime = QDateTime(today.addDays(-10), QTime(7, 30));
    run.endTime = QDateTime(today.addDays(-10), QTime(8, 15));
    run.status = ActivityStatus::inProgress;
    list.append(run);
    Activity meeting = activity("meet", "Встреча с командой");
    meeting.type = ActivityType::event;
    meeting.dueDate = today.startOfDay();
    meeting.dueTime = QDateTime(today, QTime(14, 0));
    meeting.knowledgeItemIds = {"k1"};
    meeting.colorValue = 0xFFE91E63;
    list.append(meeting);
    for (int i = 0; i < 3; ++i) {
        Activity undated = activity(QStringLiteral("u%1").arg(i).toUtf8().constData(),
                                    QStringLiteral("Без даты %1").arg(i + 1).toUtf8().constData());
        undated.type = ActivityType::task;
        undated.sortOrder = i;
        list.append(undated);
    }
    return list;
}

class ActivitiesSectionView : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool software = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)software;
        g_warnings = 0;
        m_previous = qInstallMessageHandler(countWarnings);
        QDir().mkpath(QStringLiteral(ORVANE_SHOTS_DIR));
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        EXPECT_EQ(g_warnings, 0);
    }

    static std::unique_ptr<QQuickView> show(MainPageController& controller, int width, int themeMode)
    {
        return test::showShell(controller, width, 720, themeMode);
    }

    // The desktop list fed from a list held here; reorders are kept.
    DesktopListPanelState* feedList(QQuickView& view)
    {
        auto* layout = view.rootObject()->findChild<ActivitiesDesktopLayoutState*>();
        auto* panel = view.rootObject()->findChild<DesktopListPanelState*>();
        EXPECT_NE(layout, nullptr);
        EXPECT_NE(panel, nullptr);
        if (!layout || !panel) {
            return nullptr;
        }
        layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::list));
        DesktopListPanelState::Sources sources;
        sources.activities.snapshot = [this] { return ActivitiesSnapshot{m_held, {}}; };
        sources.activities.send = [](const ActivitiesCommand&) { };
        sources.tags = [] {
            return QList<Tag>{{.id = "t1", .name = "Работа"}, {.id = "t2", .name = "Дом"},
                              {.id = "t3", .name = "Спорт"}, {.id = "t4", .name = "Учёба"}};
        };
        sources.knowledge = [] { return QList<KnowledgeItem>{{.id = "k1", .title = "Повестка"}}; };
        // As the repository stores a reorder: each record takes its place as
        // its sortOrder.
        sources.reorder = [this](const QList<Activity>& activities) {
            m_held = activities;
            for (int i = 0; i < m_held.size(); ++i) {
                m_held[i].sortOrder = i;
            }
        };
        panel->setSources(sources);
        return panel;
    }

    static QQuickItem* findItem(QQuickItem* from, const QString& name) { return test::findItem(from, name); }

    QList<Activity> m_held = dayOfActivities();
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ActivitiesSectionView, ListShowsItsThreeGroupsInLightAndDark)
{
    const std::pair<int, const char*> themes[] = {{0, "light"}, {1, "dark"}};
    for (const auto& [mode, name] : themes) {
        MainPageController controller;
        controller.setSettingsLoaded(true);
        auto view = show(controller, 1000, mode);
        DesktopListPanelState* panel = feedList(*view);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->overdue()->count(), 2);
        EXPECT_EQ(panel->thisDay()->count(), 2);
        EXPECT_EQ(panel->noDate()->count(), 3);
        QTest::qWait(700);
        for (const char* caption : {"overdueCaption", "thisDayCaption", "noDateCaption"}) {
            auto* item = findItem(view->rootObject(), QLatin1String(caption));
            ASSERT_NE(item, nullptr) << caption;
            EXPECT_TRUE(item->isVisible()) << caption;
        }
        auto* tags = findItem(view->rootObject(), QStringLiteral("desktopListRow_late"));
        ASSERT_NE(tags, nullptr);
        const QString path = QStringLiteral(ORVANE_SHOTS_DIR "/activities-list-1000-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(view->grabWindow().save(path)) << qPrintable(path);
    }
}

TEST_F(ActivitiesSectionView, NarrowLayoutAt599)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 599, 0);
    QTest::qWait(700);
    auto* mobile = findItem(view->rootObject(), QStringLiteral("activitiesMobileLayout"));
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->isVisible());
    EXPECT_TRUE(view->grabWindow().save(QStringLiteral(ORVANE_SHOTS_DIR "/activities-599-light.png")));
}

TEST_F(ActivitiesSectionView, DraggingAnUndatedRowStoresTheNewOrder)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 1000, 0);
    DesktopListPanelState* panel = feedList(*view);
    ASSERT_NE(panel, nullptr);
    QTest::qWait(600);
    auto* first = findItem(view->rootObject(), QStringLiteral("desktopListRow_u0"));
    ASSERT_NE(first, nullptr);
    // Grab the title, outside the menu cells, hold, then drag two rows down.
    const QPoint start = first->mapToScene(QPointF(80, 22)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    QTRY_VERIFY(panel->property("dragging").toBool());
    for (int dy = 10; dy <= 92; dy += 8) {
        QTest::mouseMove(view.get(), start + QPoint(0, dy));
    }
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, start + QPoint(0, 92));
    QStringList order;
    for (const auto& a : m_held) {
        order.append(a.id);
    }
    EXPECT_EQ(order, (QStringList{"late", "call", "run", "meet", "u1", "u2", "u0"}));
    panel->refresh();
    ASSERT_EQ(panel->noDate()->count(), 3);
    EXPECT_EQ(panel->noDate()->rows().at(0).activityId, QStringLiteral("u1"));
}

} // namespace
} // namespace orvane
