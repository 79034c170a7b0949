// The activities section inside the shell, offscreen: the desktop list with
// its three groups in light and dark at 1000 px, the narrow layout at 599 px
// (pictures in <build>/program-shots/activities-*.png), an undated row
// dragged to a new place and a row's time set through its menu, both read
// back from what the panel stores, the pages a row's links push, and a
// crowded day whose list makes only the rows in view.
#include "support/eventually.h"
#include "app/router/app_router.h"
#include "app/shell/app_context.h"
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"
#include "features/activities/presentation/section/ui/activities_desktop_layout_state.h"
#include "features/activities/presentation/section/ui/desktop_list_panel_state.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/overlay_entry.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/time_picker.h"
#include "shell_view_support.h"
#include "support/test_paths.h"
#include "support/program_over_store.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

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
        QDir().mkpath(orvane::test::testPath(ORVANE_SHOTS_DIR));
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        EXPECT_EQ(g_warnings, 0);
    }

    // The shell with the program's context on its engine, so that the rows'
    // menus and pickers open on the window's overlay host.
    std::unique_ptr<QQuickView> show(MainPageController& controller, int width, int themeMode)
    {
        auto view = test::showShell(controller, width, 720, themeMode,
                                    [this](QQmlEngine& engine) { AppContext::install(engine, m_context); });
        m_context.setWindowHosts(OverlayHost::forWindow(view.get()), nullptr);
        return view;
    }

    // Waits until the content has grown in, so rows sit where they stay.
    static void settle(QQuickView& view)
    {
        auto* content = findItem(view.rootObject(), QStringLiteral("desktopLayoutContent"));
        ASSERT_NE(content, nullptr);
        ASSERT_EVENTUALLY(!content->property("entering").toBool());
    }

    // The top entry of the window's overlays once it has opened.
    OverlayEntry* topEntry(int count)
    {
        OverlayHost* host = m_context.overlayHost();
        EXPECT_NE(host, nullptr);
        if (!host || !QTest::qWaitFor([&] { return host->entries()->rowCount() == count; })) {
            return nullptr;
        }
        return static_cast<OverlayEntry*>(host->entries()->at(count - 1));
    }

    // A tap in the middle of a named item.
    static void tap(QQuickView& view, QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The shell at 1000 px in list mode, fed from the list held here.
    struct Shown {
        MainPageController controller;
        std::unique_ptr<QQuickView> view;
        DesktopListPanelState* panel = nullptr;
    };
    void showList(Shown& shown)
    {
        shown.controller.setSettingsLoaded(true);
        shown.view = show(shown.controller, 1000, 0);
        shown.panel = feedList(shown.view->rootObject());
        ASSERT_NE(shown.panel, nullptr);
        settle(*shown.view);
    }

    // Presses a cell of a row and returns the menu it opened.
    OverlayEntry* openCellMenu(QQuickView& view, const char* row, const char* cell)
    {
        auto* rowItem = findItem(view.rootObject(), QStringLiteral("desktopListRow_") + QLatin1String(row));
        EXPECT_NE(rowItem, nullptr);
        if (!rowItem) {
            return nullptr;
        }
        tap(view, findItem(rowItem, QLatin1String(cell)));
        return topEntry(1);
    }

    // Taps an entry of the open menu.
    static void chooseEntry(QQuickView& view, int index)
    {
        QQuickItem* entry = nullptr;
        ASSERT_EVENTUALLY((entry = findItem(view.rootObject(), QStringLiteral("menuRow%1").arg(index))) != nullptr);
        tap(view, entry);
    }

    // The picker that a menu's choice opened, once the menu has gone.
    TimePicker* openedTimePicker()
    {
        TimePicker* picker = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            OverlayEntry* entry = topEntry(1);
            picker = entry ? entry->findChild<TimePicker*>() : nullptr;
            return picker != nullptr;
        });
        return opened ? picker : nullptr;
    }

    bool overlaysClosed()
    {
        return QTest::qWaitFor([&] { return m_context.overlayHost()->entries()->rowCount() == 0; });
    }

    // The desktop list fed from a list held here; reorders are kept, and
    // pushed pages are kept unless the context's router is to push them.
    DesktopListPanelState* feedList(QObject* root, bool keepPushes = true)
    {
        auto* layout = root->findChild<ActivitiesDesktopLayoutState*>();
        auto* panel = root->findChild<DesktopListPanelState*>();
        EXPECT_NE(layout, nullptr);
        EXPECT_NE(panel, nullptr);
        if (!layout || !panel) {
            return nullptr;
        }
        layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::list));
        DesktopListPanelState::Sources sources;
        sources.activities.snapshot = [this] { return ActivitiesSnapshot{m_held, {}}; };
        // As the holder stores an update: the record with that id replaced.
        sources.activities.send = [this](const ActivitiesCommand& command) {
            if (const auto* update = std::get_if<UpdateActivityEvent>(&command)) {
                for (auto& a : m_held) {
                    if (a.id == update->activity.id) {
                        a = update->activity;
                    }
                }
            }
            m_sent.append(command);
        };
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
        if (keepPushes) {
            sources.push = [this](const QString& location, const QVariant& extra) { m_pushed.append({location, extra}); };
        }
        sources.knowledgeEditor.onSave = [this](const KnowledgeItem& item) { m_knowledgeUpdated.append(item.id); };
        sources.knowledgeEditor.onDelete = [this](const QString& id) { m_knowledgeDeleted.append(id); };
        panel->setSources(sources);
        return panel;
    }

    static QQuickItem* findItem(QQuickItem* from, const QString& name) { return test::findItem(from, name); }

    QList<Activity> m_held = dayOfActivities();
    QList<ActivitiesCommand> m_sent;
    QList<std::pair<QString, QVariant>> m_pushed;
    QStringList m_knowledgeUpdated;
    QStringList m_knowledgeDeleted;
    AppContext m_context{AppContext::Parts{}};
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ActivitiesSectionView, ListShowsItsThreeGroupsInLightAndDark)
{
    const std::pair<int, const char*> themes[] = {{0, "light"}, {1, "dark"}};
    for (const auto& [mode, name] : themes) {
        MainPageController controller;
        controller.setSettingsLoaded(true);
        auto view = show(controller, 1000, mode);
        DesktopListPanelState* panel = feedList(view->rootObject());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->overdue()->count(), 2);
        EXPECT_EQ(panel->thisDay()->count(), 2);
        EXPECT_EQ(panel->noDate()->count(), 3);
        settle(*view);
        for (const char* caption : {"overdueCaption", "thisDayCaption", "noDateCaption"}) {
            auto* item = findItem(view->rootObject(), QLatin1String(caption));
            ASSERT_NE(item, nullptr) << caption;
            EXPECT_TRUE(item->isVisible()) << caption;
        }
        auto* tags = findItem(view->rootObject(), QStringLiteral("desktopListRow_late"));
        ASSERT_NE(tags, nullptr);
        const QString path = orvane::test::testPath(ORVANE_SHOTS_DIR "/activities-list-1000-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(view->grabWindow().save(path)) << qPrintable(path);
    }
}

// The timeline reports the tapped day and the count 1; the section then
// shows that day in a new one-column timeline, the mode bar still on the
// calendar but naming the day.
TEST_F(ActivitiesSectionView, AMonthDayTapShowsThatDayWithItsDateInTheModeBar)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 1000, 0);
    auto* layout = view->rootObject()->findChild<ActivitiesDesktopLayoutState*>();
    ASSERT_NE(layout, nullptr);
    layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::calendar));
    auto* month = findItem(view->rootObject(), QStringLiteral("verticalTimeline"));
    ASSERT_NE(month, nullptr);
    auto* monthTimeline = month->property("controller").value<QObject*>();
    ASSERT_NE(monthTimeline, nullptr);
    EXPECT_EQ(monthTimeline->property("displayMode").toInt(), 2);
    auto* label = findItem(view->rootObject(), QStringLiteral("dateLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Календарь"));

    const QDate tapped = QDate::currentDate().addDays(3);
    ASSERT_TRUE(QMetaObject::invokeMethod(monthTimeline, "openDay", Q_ARG(QDateTime, tapped.startOfDay())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layout->daysCount() == 1; })) << "the section heard the count";
    EXPECT_EQ(layout->displayMode(), static_cast<int>(navigation::DesktopDisplayMode::calendar));
    EXPECT_EQ(label->property("text").toString(),
              DateFormatter(DateFormatter::Language::Russian).format(tapped, u"d MMMM yyyy"));
    auto* day = findItem(view->rootObject(), QStringLiteral("verticalTimeline"));
    ASSERT_NE(day, nullptr);
    auto* dayTimeline = day->property("controller").value<QObject*>();
    ASSERT_NE(dayTimeline, nullptr);
    EXPECT_EQ(dayTimeline->property("displayMode").toInt(), 1) << "a one-column hour grid";
    EXPECT_EQ(dayTimeline->property("daysCount").toInt(), 1);
    EXPECT_EQ(dayTimeline->property("startDay").toDateTime().date(), tapped);
}

// The list chosen after the month calendar shows one day, and its chevrons
// step that day: they used to do nothing while the calendar's count stayed.
TEST_F(ActivitiesSectionView, TheListChevronsStepADayAfterTheCalendar)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 1000, 0);
    QQuickItem* root = view->rootObject();
    tap(*view, findItem(root, QStringLiteral("modeButton3")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return findItem(root, QStringLiteral("dateLabel"))->property("text").toString() == QStringLiteral("Календарь");
    }));
    tap(*view, findItem(root, QStringLiteral("modeButton1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(root, QStringLiteral("panelHeading")) != nullptr; }));
    const auto headingReads = [&](const QDate& day) {
        return QTest::qWaitFor([&] {
            const QQuickItem* heading = findItem(root, QStringLiteral("panelHeading"));
            return heading != nullptr
                   && heading->property("text").toString()
                          == DateFormatter(DateFormatter::Language::Russian).format(day, u"d MMMM");
        });
    };
    const QDate today = QDate::currentDate();

    tap(*view, findItem(root, QStringLiteral("nextButton")));
    tap(*view, findItem(root, QStringLiteral("nextButton")));
    EXPECT_TRUE(headingReads(today.addDays(2)));
    tap(*view, findItem(root, QStringLiteral("previousButton")));
    EXPECT_TRUE(headingReads(today.addDays(1)));
}

// The chevron after the date label and the mode buttons stay where they are
// whatever the label reads, so a second click lands on the same button.
TEST_F(ActivitiesSectionView, TheModeBarButtonsKeepTheirPlaceForEveryLabel)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 1000, 0);
    auto* layout = view->rootObject()->findChild<ActivitiesDesktopLayoutState*>();
    ASSERT_NE(layout, nullptr);
    const QStringList buttons{"nextButton", "modeButton0", "modeButton1", "modeButton2", "modeButton3"};
    const auto places = [&] {
        settle(*view);
        QList<double> xs;
        for (const auto& name : buttons) {
            auto* item = findItem(view->rootObject(), name);
            xs.append(item ? item->mapToScene(QPointF(0, 0)).x() : -1);
        }
        return xs;
    };
    using Mode = navigation::DesktopDisplayMode;
    layout->chooseMode(static_cast<int>(Mode::timeline));
    const QList<double> first = places();
    EXPECT_FALSE(first.contains(-1));
    auto* label = findItem(view->rootObject(), QStringLiteral("dateLabel"));
    ASSERT_NE(label, nullptr);
    QStringList seen{label->property("text").toString()};
    const std::vector<std::function<void()>> steps{
        [&] { layout->next(); },
        [&] { layout->next(); },
        [&] { layout->chooseMode(static_cast<int>(Mode::days)); },
        [&] { layout->next(); },
        [&] { layout->chooseMode(static_cast<int>(Mode::list)); },
        [&] { layout->chooseMode(static_cast<int>(Mode::calendar)); },
        [&] { layout->today(); },
    };
    for (const auto& step : steps) {
        step();
        const QString text = label->property("text").toString();
        SCOPED_TRACE(text.toStdString());
        seen.append(text);
        EXPECT_EQ(places(), first);
    }
    seen.removeDuplicates();
    EXPECT_GE(seen.size(), 4) << "the labels differed";
}

// In days mode the slider and its days text end inside the bar: at full
// size on a wide window, narrowed on one just wide enough for the desktop
// layout, where they used to run past the window's edge.
TEST_F(ActivitiesSectionView, TheDaysSliderAndItsTextStayInsideTheBar)
{
    for (const int width : {620, 1000}) {
        SCOPED_TRACE(width);
        MainPageController controller;
        controller.setSettingsLoaded(true);
        auto view = show(controller, width, 0);
        auto* layout = view->rootObject()->findChild<ActivitiesDesktopLayoutState*>();
        ASSERT_NE(layout, nullptr);
        layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::days));
        settle(*view);
        QQuickItem* slider = findItem(view->rootObject(), QStringLiteral("daysSlider"));
        QQuickItem* days = findItem(view->rootObject(), QStringLiteral("daysText"));
        ASSERT_TRUE(slider && days);
        ASSERT_TRUE(slider->isVisible() && days->isVisible());
        EXPECT_EQ(days->property("text").toString(), QStringLiteral("7 дн."));
        const double right = days->mapToScene(QPointF(days->width(), 0)).x();
        EXPECT_LE(right, width);
        EXPECT_GT(slider->width(), 40);
        if (width == 1000) {
            EXPECT_EQ(slider->width(), 220);
        }
    }
}

// The days grid scrolled to noon, under its floating pill: the pill keeps
// clear of the hour labels (it used to cover 12:00 and 13:00), on the
// desktop layout and on the narrow one.
TEST_F(ActivitiesSectionView, TheDaysPillLeavesTheHourLabelsUncovered)
{
    for (const int width : {1400, 500}) {
        SCOPED_TRACE(width);
        MainPageController controller;
        controller.setSettingsLoaded(true);
        auto view = show(controller, width, 0);
        QQuickItem* root = view->rootObject();
        QQuickItem* timeline = nullptr;
        if (width >= 600) {
            auto* layout = root->findChild<ActivitiesDesktopLayoutState*>();
            ASSERT_NE(layout, nullptr);
            layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::days));
            settle(*view);
            timeline = findItem(findItem(root, QStringLiteral("desktopLayoutContent")), QStringLiteral("verticalTimeline"));
        } else {
            timeline = findItem(findItem(root, QStringLiteral("activitiesMobileLayout")), QStringLiteral("verticalTimeline"));
            ASSERT_NE(timeline, nullptr);
            auto* days = timeline->property("controller").value<TimelineController*>();
            ASSERT_NE(days, nullptr);
            days->pickDisplayMode(1);
        }
        ASSERT_NE(timeline, nullptr);
        auto* scrolling = timeline->findChild<QObject*>(QStringLiteral("scrollAnimation"));
        auto* switcher = timeline->findChild<QObject*>(QStringLiteral("modeSwitcher"));
        ASSERT_TRUE(scrolling && switcher);
        ASSERT_EVENTUALLY(!scrolling->property("running").toBool() && !switcher->property("running").toBool());
        QQuickItem* scroller = findItem(timeline, QStringLiteral("timelineScroller"));
        QQuickItem* noon = findItem(timeline, QStringLiteral("hourLabel_12:00"));
        ASSERT_TRUE(scroller && noon);
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr);
        // Noon 30 px below the scroll view's top, where the pill floats (20 px
        // below it, under the weekday row that the desktop keeps in view).
        scroller->setProperty("contentY", noon->mapToItem(content, QPointF(0, 0)).y() - 30);
        QQuickItem* nav = findItem(timeline, QStringLiteral("floatingNav"));
        ASSERT_NE(nav, nullptr);
        ASSERT_EVENTUALLY(nav->opacity() == 1.0 && nav->y() == scroller->y() + 20);

        const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QList<QRectF> pills;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            if (item->objectName() == QLatin1String("floatingPill")) {
                pills.append(sceneRect(item));
            }
            for (QQuickItem* child : item->childItems()) {
                collect(child);
            }
        };
        collect(nav);
        ASSERT_FALSE(pills.isEmpty());
        const QRectF shown = sceneRect(scroller);
        int besidePills = 0;
        for (int hour = 0; hour < 24; ++hour) {
            const QString label = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
            QQuickItem* text = findItem(timeline, QStringLiteral("hourLabel_") + label);
            ASSERT_NE(text, nullptr) << qPrintable(label);
            const QRectF at = sceneRect(text);
            if (!text->isVisible() || !shown.intersects(at)) {
                continue;
            }
            for (const QRectF& pill : pills) {
                EXPECT_FALSE(pill.intersects(at)) << qPrintable(label) << " lies under the pill";
                besidePills += pill.top() < at.bottom() && at.top() < pill.bottom() ? 1 : 0;
            }
        }
        EXPECT_GT(besidePills, 0) << "a label at the pill's height";
    }
}

TEST_F(ActivitiesSectionView, NarrowLayoutAt599)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = show(controller, 599, 0);
    // The picture once the timeline has scrolled to where it opens.
    auto* scrolling = view->rootObject()->findChild<QObject*>(QStringLiteral("scrollAnimation"));
    ASSERT_NE(scrolling, nullptr);
    ASSERT_EVENTUALLY(!scrolling->property("running").toBool());
    auto* mobile = findItem(view->rootObject(), QStringLiteral("activitiesMobileLayout"));
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->isVisible());
    EXPECT_TRUE(view->grabWindow().save(orvane::test::testPath(ORVANE_SHOTS_DIR "/activities-599-light.png")));
}

// On a phone-wide window a week's range, one month and across two, is read
// whole between the chevrons (it was cut to "17–23 декаб..."), and the
// days slider stays below it.
TEST_F(ActivitiesSectionView, TheNarrowRangeTitleShowsTheWholeRange)
{
    for (const int width : {360, 400}) {
        SCOPED_TRACE(width);
        MainPageController controller;
        controller.setSettingsLoaded(true);
        auto view = show(controller, width, 0);
        QQuickItem* timeline = findItem(findItem(view->rootObject(), QStringLiteral("activitiesMobileLayout")),
                                        QStringLiteral("verticalTimeline"));
        ASSERT_NE(timeline, nullptr);
        auto* days = timeline->property("controller").value<TimelineController*>();
        ASSERT_NE(days, nullptr);
        days->pickDisplayMode(1);
        QQuickItem* title = findItem(timeline, QStringLiteral("narrowNavTitle"));
        ASSERT_NE(title, nullptr);
        QQuickItem* slider = findItem(timeline, QStringLiteral("narrowDaysSlider"));
        ASSERT_NE(slider, nullptr);
        const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        for (int step = 0; step < 2; ++step) {
            settle(*view);
            // The new label wraps, and the column below it moves, at the next polish.
            ASSERT_TRUE(test::polished(*view));
            const QString range = days->rangeLabel();
            SCOPED_TRACE(qPrintable(range));
            EXPECT_TRUE(range.endsWith(QString::number(days->startDay().date().addDays(6).year())));
            EXPECT_EQ(title->property("text").toString(), range);
            EXPECT_FALSE(title->property("truncated").toBool());
            EXPECT_LE(title->property("contentWidth").toReal(), title->width());
            EXPECT_LE(sceneRect(title).bottom(), sceneRect(slider).top());
            // The next week that crosses a month end has the longer label.
            while (days->startDay().date().month() == days->startDay().date().addDays(6).month()) {
                days->next();
            }
        }
    }
}

// Over the program's holders and boxes: the new order is what the boxes
// hold once the program has closed them.
TEST_F(ActivitiesSectionView, DraggingAnUndatedRowStoresTheNewOrder)
{
    test::ProgramOverStore program(SystemClock::instance());
    ASSERT_TRUE(program.open());
    for (const Activity& a : dayOfActivities()) {
        program.activities().add(AddActivityEvent{a});
    }
    ASSERT_TRUE(program.idleWhen([&] { return program.loaded() && program.loaded()->activities.size() == 7; }));
    auto context = std::make_unique<AppContext>(program.parts());
    MainPageController controller;
    controller.setSettingsLoaded(true);
    auto view = test::showShell(controller, 1000, 720, 0,
                                [&](QQmlEngine& engine) { AppContext::install(engine, *context); });
    context->setWindowHosts(OverlayHost::forWindow(view.get()), nullptr);
    auto* layout = view->rootObject()->findChild<ActivitiesDesktopLayoutState*>();
    auto* panel = view->rootObject()->findChild<DesktopListPanelState*>();
    ASSERT_TRUE(layout && panel);
    layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::list));
    settle(*view);
    QQuickItem* first = nullptr;
    ASSERT_EVENTUALLY((first = findItem(view->rootObject(), QStringLiteral("desktopListRow_u0"))) != nullptr);
    // Grab the title, outside the menu cells, hold, then drag two rows down.
    const QPoint start = first->mapToScene(QPointF(80, 22)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    ASSERT_EVENTUALLY(panel->property("dragging").toBool());
    for (int dy = 10; dy <= 92; dy += 8) {
        QTest::mouseMove(view.get(), start + QPoint(0, dy));
    }
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, start + QPoint(0, 92));
    ASSERT_EVENTUALLY(panel->noDate()->count() == 3 && panel->noDate()->rows().at(0).activityId == QStringLiteral("u1"));
    ASSERT_TRUE(program.idleWhen([] { return true; }));

    view.reset();
    context.reset();
    QList<Activity> undated;
    for (const Activity& a : program.readBack().activities) {
        if (!a.dueDate) {
            undated.append(a);
        }
    }
    std::sort(undated.begin(), undated.end(), [](const Activity& a, const Activity& b) { return a.sortOrder < b.sortOrder; });
    QStringList order;
    for (const Activity& a : undated) {
        order.append(a.id);
    }
    EXPECT_EQ(order, (QStringList{"u1", "u2", "u0"}));
}

// 300 overdue, 300 of today and 400 undated activities.
QList<Activity> crowdedDay()
{
    const QDate today = QDate::currentDate();
    QList<Activity> list;
    for (int i = 0; i < 1000; ++i) {
        Activity a = activity(QStringLiteral("a%1").arg(i).toUtf8().constData(),
                              QStringLiteral("Дело %1").arg(i).toUtf8().constData());
        a.type = ActivityType::task;
        if (i < 600) {
            a.dueDate = today.addDays(i < 300 ? -1 : 0).startOfDay();
            a.dueTime = QDateTime(today.addDays(i < 300 ? -1 : 0), QTime(0, 0).addSecs(60 * (i % 300)));
        } else {
            a.sortOrder = i;
        }
        list.append(a);
    }
    return list;
}

// The row items the list holds now, by their place in its content.
std::map<qreal, QQuickItem*> rowSlots(QQuickItem* list)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::map<qreal, QQuickItem*> placed;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : content->childItems()) {
        if (child->property("activityId").isValid() && child->isVisible()) {
            placed.emplace(child->y(), child);
        }
    }
    return placed;
}

TEST_F(ActivitiesSectionView, ManyActivitiesMakeOnlyTheRowsInViewAndScrollWithoutGaps)
{
    m_held = crowdedDay();
    Shown shown;
    showList(shown);
    auto* list = findItem(shown.view->rootObject(), QStringLiteral("desktopListPanelView"));
    ASSERT_NE(list, nullptr);
    const QList<DesktopListRowData>& rows = shown.panel->rows()->rows();
    ASSERT_EQ(rows.size(), 1000);
    // A screenful and the look-ahead, not a thousand.
    const auto screenful = static_cast<std::size_t>(list->height() / 44);
    EXPECT_GT(rowSlots(list).size(), screenful - 2);
    EXPECT_LT(rowSlots(list).size(), 3 * screenful);

    // Scrolled through end to end: every row item starts where the one
    // before ends, reads its row of the model, and only the first of a
    // group shows the group's caption.
    const qreal step = list->height() * 0.8;
    qsizetype lastIndex = -1;
    const qreal start = list->property("originY").toReal();
    const qreal end = start + list->property("contentHeight").toReal() - list->height();
    for (qreal y = start; y < end + step; y += step) {
        list->setProperty("contentY", std::min(y, end));
        // A frame drawn: the list has laid out its rows for the new place.
        shown.view->grabWindow();
        const auto placed = rowSlots(list);
        ASSERT_FALSE(placed.empty()) << y;
        QQuickItem* previous = nullptr;
        for (const auto& [top, slot] : placed) {
            const QString group = slot->property("group").toString();
            const int inGroup = slot->property("indexInGroup").toInt();
            qsizetype index = 0;
            while (index < rows.size() && rows.at(index).activityId != slot->property("activityId").toString()) {
                ++index;
            }
            ASSERT_LT(index, rows.size());
            EXPECT_EQ(rows.at(index).group, group);
            EXPECT_EQ(rows.at(index).indexInGroup, inGroup);
            // The first row of a group carries its caption, the others none.
            auto* caption = findItem(slot, group + QStringLiteral("Caption"));
            EXPECT_EQ(caption != nullptr && caption->isVisible(), inGroup == 0) << top;
            if (caption) {
                EXPECT_EQ(caption->property("text").toString(),
                          group == QLatin1String("thisDay") ? shown.panel->thisDayCaption() : shown.panel->text(group));
            }
            if (previous) {
                EXPECT_DOUBLE_EQ(top, previous->y() + previous->height()) << "no gap, no overlap at " << top;
                const bool sameGroup = previous->property("group").toString() == group;
                EXPECT_EQ(inGroup, sameGroup ? previous->property("indexInGroup").toInt() + 1 : 0) << top;
            }
            previous = slot;
            lastIndex = std::max(lastIndex, index);
        }
        EXPECT_LT(placed.size(), 3 * screenful) << y;
    }
    EXPECT_EQ(lastIndex, 999) << "the last row was reached";

    // A change to a shown row updates the item in place.
    list->setProperty("contentY", start);
    shown.view->grabWindow();
    QPointer<QQuickItem> first = findItem(list, QStringLiteral("desktopListRow_a0"));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->property("inProgress").toBool());
    shown.panel->toggleInProgress(QStringLiteral("a0"));
    shown.panel->refresh();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->property("inProgress").toBool());
}

Activity heldActivity(const QList<Activity>& held, const QString& id)
{
    for (const auto& a : held) {
        if (a.id == id) {
            return a;
        }
    }
    return {};
}

TEST_F(ActivitiesSectionView, RowTimeMenuSetsAndClearsTheStoredTime)
{
    Shown shown;
    showList(shown);
    QQuickView& view = *shown.view;
    const QDate today = QDate::currentDate();

    // An undated row: the start goes on the shown day, the date stays unset.
    struct Step {
        const char* row;
        int entry; // 0 set start, 1 set end
        QTime opensOn;
        QTime picked;
    };
    const Step steps[] = {
        {"u1", 0, QTime(0, 0), QTime(16, 45)},
        {"u1", 1, QTime(16, 45), QTime(18, 5)},
        {"meet", 0, QTime(14, 0), QTime(9, 30)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        OverlayEntry* menu = openCellMenu(view, step.row, "timeCell");
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->property("menuEntries").toList().size(), 3);
        QQuickItem* longest = nullptr;
        ASSERT_EVENTUALLY((longest = findItem(view.rootObject(), QStringLiteral("menuRow1"))) != nullptr);
        EXPECT_GE(longest->width(), longest->implicitWidth()) << "the menu is as wide as its longest entry";
        chooseEntry(view, step.entry);
        TimePicker* wheels = openedTimePicker();
        ASSERT_NE(wheels, nullptr);
        EXPECT_EQ(wheels->time(), step.opensOn);
        wheels->setHour(step.picked.hour());
        wheels->setMinute(step.picked.minute());
        QQuickItem* confirm = nullptr;
        ASSERT_EVENTUALLY((confirm = findItem(view.rootObject(), QStringLiteral("confirmButton"))) != nullptr);
        m_sent.clear();
        tap(view, confirm);
        ASSERT_EVENTUALLY_EQ(m_sent.size(), 1);
        shown.panel->refresh();
        ASSERT_TRUE(overlaysClosed());
    }
    const Activity undated = heldActivity(m_held, "u1");
    EXPECT_FALSE(undated.dueDate.has_value());
    EXPECT_EQ(undated.dueTime, QDateTime(today, QTime(16, 45)));
    EXPECT_EQ(undated.endTime, QDateTime(today, QTime(18, 5)));
    EXPECT_EQ(heldActivity(m_held, "meet").dueTime, QDateTime(today, QTime(9, 30)));
    // Now timed on the day, the undated row is listed under this day.
    EXPECT_EQ(shown.panel->noDate()->count(), 2);

    // Dismissing the picker changes nothing; "clear_time" drops both times.
    ASSERT_NE(openCellMenu(view, "meet", "timeCell"), nullptr);
    chooseEntry(view, 1);
    ASSERT_NE(openedTimePicker(), nullptr);
    m_sent.clear();
    topEntry(1)->close();
    ASSERT_TRUE(overlaysClosed());
    EXPECT_TRUE(m_sent.isEmpty());
    ASSERT_NE(openCellMenu(view, "meet", "timeCell"), nullptr);
    chooseEntry(view, 2);
    ASSERT_EVENTUALLY_EQ(m_sent.size(), 1);
    const Activity cleared = heldActivity(m_held, "meet");
    EXPECT_FALSE(cleared.dueTime.has_value());
    EXPECT_FALSE(cleared.endTime.has_value());
    EXPECT_EQ(cleared.dueDate, today.startOfDay());

    // A row no longer shown when its menu closes: the choice changes nothing,
    // also when the list has moved to another day meanwhile.
    const std::pair<const char*, std::function<void()>> gone[] = {
        {"another day", [&] { shown.panel->setDay(QDateTime(today.addDays(1), QTime(12, 0))); }},
        {"removed",
         [&] {
             m_held.removeIf([](const Activity& a) { return a.id == QLatin1String("u0"); });
             shown.panel->refresh();
         }},
    };
    for (const auto& [what, change] : gone) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(overlaysClosed());
        ASSERT_NE(openCellMenu(view, "u0", "timeCell"), nullptr);
        change();
        m_sent.clear();
        chooseEntry(view, 2);
        ASSERT_TRUE(overlaysClosed());
        EXPECT_TRUE(m_sent.isEmpty());
        shown.panel->setDay(QDateTime(today, QTime(12, 0)));
    }
}

TEST_F(ActivitiesSectionView, RowLinksPushTheirPagesWithTheSectionsActions)
{
    Shown shown;
    showList(shown);
    QQuickView& view = *shown.view;
    const auto routeAccepts = [](const QString& path, const QVariant& extra) {
        for (const auto& route : AppRouter::routes()) {
            if (route.path == path) {
                return route.acceptsExtra && route.acceptsExtra(extra);
            }
        }
        return false;
    };

    // "late" has four tags; the menu: the picker entry, a divider, the tags.
    OverlayEntry* menu = openCellMenu(view, "late", "tagsCell");
    ASSERT_NE(menu, nullptr);
    const QVariantList entries = menu->property("menuEntries").toList();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_TRUE(entries.at(1).toMap().value("divider").toBool());
    QQuickItem* divider = nullptr;
    ASSERT_EVENTUALLY((divider = findItem(view.rootObject(), QStringLiteral("menuRow1"))) != nullptr);
    EXPECT_EQ(divider->height(), 16);
    tap(view, divider);
    EXPECT_TRUE(m_pushed.isEmpty()) << "the divider is not an entry";
    chooseEntry(view, 2);
    ASSERT_EVENTUALLY_EQ(m_pushed.size(), 1);
    EXPECT_EQ(m_pushed.at(0).first, QStringLiteral("/tags/t1"));
    EXPECT_EQ(m_pushed.at(0).second.value<Tag>().name, QStringLiteral("Работа"));
    EXPECT_TRUE(routeAccepts(QStringLiteral("/tags/:id"), m_pushed.at(0).second));
    ASSERT_TRUE(overlaysClosed());

    // The knowledge editor gets the section's save and delete.
    ASSERT_NE(openCellMenu(view, "meet", "knowledgeCell"), nullptr);
    chooseEntry(view, 2);
    ASSERT_EVENTUALLY_EQ(m_pushed.size(), 2);
    EXPECT_EQ(m_pushed.at(1).first, QStringLiteral("/knowledge/k1"));
    EXPECT_TRUE(routeAccepts(QStringLiteral("/knowledge/:id"), m_pushed.at(1).second));
    const KnowledgeEditorArgs args = AppRouter::knowledgeEditorArgs(m_pushed.at(1).second);
    ASSERT_TRUE(args.item.has_value());
    EXPECT_EQ(args.item->id, QStringLiteral("k1"));
    EXPECT_EQ(args.save, KnowledgeEditorArgs::Save::given);
    ASSERT_TRUE(args.onSave && args.onDelete);
    args.onSave(*args.item);
    args.onDelete(QStringLiteral("k1"));
    EXPECT_EQ(m_knowledgeUpdated, QStringList{"k1"});
    EXPECT_EQ(m_knowledgeDeleted, QStringList{"k1"});
    ASSERT_TRUE(overlaysClosed());

    // Without links, the menu holds only its picker entry.
    OverlayEntry* plain = openCellMenu(view, "u0", "tagsCell");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->property("menuEntries").toList().size(), 1);
}

// In the program's window, a linked tag chosen from a row's menu opens the
// tag's page through the router.
TEST_F(ActivitiesSectionView, LinkedTagOpensTheTagPageInTheWindow)
{
    MainPageController controller;
    controller.setSettingsLoaded(true);
    test::AppWindowRun run;
    ASSERT_TRUE(run.open(controller, SignInState{true, false}));
    QQuickWindow* window = run.window;
    Router* router = run.router.get();
    window->resize(1000, 720);
    auto* layout = findItem(window->contentItem(), QStringLiteral("activitiesDesktopLayout"));
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(feedList(layout, false), nullptr);
    auto* content = findItem(window->contentItem(), QStringLiteral("desktopLayoutContent"));
    ASSERT_NE(content, nullptr);
    ASSERT_EVENTUALLY(!content->property("entering").toBool());

    auto* late = findItem(window->contentItem(), QStringLiteral("desktopListRow_late"));
    ASSERT_NE(late, nullptr);
    auto* tags = findItem(late, QStringLiteral("tagsCell"));
    ASSERT_NE(tags, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, tags->mapToScene(QPointF(20, 22)).toPoint());
    QQuickItem* firstTag = nullptr;
    ASSERT_EVENTUALLY((firstTag = findItem(window->contentItem(), QStringLiteral("menuRow2"))) != nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, firstTag->mapToScene(QPointF(40, 24)).toPoint());
    ASSERT_EVENTUALLY_EQ(router->location(), QStringLiteral("/tags/t1"));
    QQuickItem* page = nullptr;
    ASSERT_EVENTUALLY((page = findItem(window->contentItem(), QStringLiteral("tagDetailPage"))) != nullptr);
    EXPECT_EQ(page->property("tag").value<Tag>().name, QStringLiteral("Работа"));
}

} // namespace
} // namespace orvane
