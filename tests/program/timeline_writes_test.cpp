// Edits on both timelines in the program's window. Over boxes whose disk is
// full: a block moved or resized on the vertical timeline, or completed on
// the strip, is told as not stored in a snack bar and shows what is stored;
// a timeline built afresh still shows the stored blocks, and with room again
// the same edit is stored. A completion on the strip can be undone, and a
// block past midnight is as wide as it lasts. A deleted occurrence leaves
// the month calendar's day without its dot.
#include "core/navigation/navigation_enums.h"
#include "app/shell/app_context.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snackbar_queue.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/section/ui/activities_desktop_layout_state.h"
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_month_calendar.h"
#include "features/activities/presentation/timeline_editing/horizontal_timeline_editor.h"
#include "features/activities/presentation/timeline_editing/timeline_editor.h"
#include "features/activities/presentation/widgets/activity_helpers.h"
#include "program/app_root_fixture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace orvane {
namespace {

const QString kNotStored = QStringLiteral("Не удалось обновить активность");

// Repeater delegates are children in the item tree only.
QQuickItem* blockOn(QQuickItem* root, const QString& name, const char* dayKey, int day)
{
    for (auto* child : root->childItems()) {
        if (child->objectName() == name && child->property("block").toMap().value(dayKey).toInt() == day) {
            return child;
        }
        if (QQuickItem* found = blockOn(child, name, dayKey, day)) {
            return found;
        }
    }
    return nullptr;
}

// A daily series stored from `first`, due at `due` on each day.
Activity dailySeries(const QString& title, ActivityType type, const QDate& first, const QTime& due)
{
    Activity daily;
    daily.id = QStringLiteral("a-daily");
    daily.title = title;
    daily.type = type;
    daily.periodicity = ActivityPeriodicity::daily;
    daily.dueDate = first.startOfDay();
    daily.dueTime = QDateTime(first, due);
    daily.createdAt = QDateTime::currentDateTime();
    return daily;
}

class TimelineWrites : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
        // The long press fires sooner; the tests still wait for it.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(150);
    }

    // The shell at 1000 px over one activity of today, 09:00 to 10:00, in
    // that desktop mode.
    QQuickWindow* showToday(navigation::DesktopDisplayMode mode)
    {
        Activity a = shortRunToday();
        a.endTime = QDateTime(today(), QTime(10, 0));
        return showWith(a, mode);
    }

    // The shell at 1000 px over that one activity, stored, in that desktop
    // mode.
    QQuickWindow* showWith(const Activity& a, navigation::DesktopDisplayMode mode)
    {
        ActivitiesBloc& bloc = activities();
        QQuickWindow* window = startShell(1000);
        if (window == nullptr) {
            return nullptr;
        }
        bloc.add(AddActivityEvent{a});
        if (!QTest::qWaitFor([&] { return bloc.isLoaded() && bloc.runningHandlers() == 0; }, 5000)) {
            return nullptr;
        }
        auto* layout = window->findChild<ActivitiesDesktopLayoutState*>();
        if (layout == nullptr) {
            return nullptr;
        }
        m_posted.emplace(m_root->context()->overlayHost()->snackbars(), &SnackbarQueue::posted);
        layout->chooseMode(static_cast<int>(mode));
        QQuickItem* content = shown(window, "desktopLayoutContent");
        if (content == nullptr || !QTest::qWaitFor([&] { return !content->property("entering").toBool(); }, 5000)) {
            return nullptr;
        }
        return window;
    }

    ActivitiesBloc& activities() const { return m_locator->ref<ActivitiesBloc>(); }
    static QDate today() { return QDate::currentDate(); }

    // A 30-minute task of today at 09:00: a 25 px block on the strip.
    static Activity shortRunToday()
    {
        Activity a;
        a.id = QStringLiteral("a-run");
        a.title = QStringLiteral("Пробежка");
        a.type = ActivityType::task;
        a.dueDate = today().startOfDay();
        a.dueTime = QDateTime(today(), QTime(9, 0));
        a.endTime = QDateTime(today(), QTime(9, 30));
        a.createdAt = QDateTime::currentDateTime();
        return a;
    }

    // The strip shown over one stored activity, its block of today scrolled
    // into view and drawn.
    struct Strip {
        QQuickWindow* window = nullptr;
        QQuickItem* widget = nullptr;
        HorizontalTimelineController* controller = nullptr;
    };
    void showOnStrip(const Activity& a, Strip& strip)
    {
        strip.window = showWith(a, navigation::DesktopDisplayMode::timeline);
        ASSERT_NE(strip.window, nullptr);
        strip.widget = shown(strip.window, "horizontalTimeline");
        ASSERT_NE(strip.widget, nullptr);
        strip.controller = strip.widget->property("controller").value<HorizontalTimelineController*>();
        auto* scroller = strip.widget->property("flickable").value<QQuickItem*>();
        ASSERT_TRUE(strip.controller && scroller);
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip.controller->initialScrollDone(); }, 5000));
        const QString name = QStringLiteral("stripBlock_") + a.id;
        QQuickItem* block = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (block = blockOn(strip.widget, name, "dayOffset", 0)) != nullptr; },
                                    5000));
        scroller->setProperty("contentX", std::max(0.0, block->x() - 200));
        drawFrame(strip.window);
    }

    void fillTheDisk() const
    {
        m_files->appendHalfBeforeFailing = true;
        m_files->failAppendsToBox = 1000;
    }
    void makeRoom() const { m_files->failAppendsToBox = 0; }

    // The activity as the boxes hold it.
    Activity stored() const
    {
        auto reading = m_locator->ref<ActivitiesRepository>().getActivities();
        const auto read = QCoro::waitFor(reading);
        EXPECT_TRUE(read.isSuccess());
        EXPECT_EQ(read.isSuccess() ? read.value().size() : 0, 1);
        return read.isSuccess() && !read.value().isEmpty() ? read.value().first() : Activity{};
    }

    // Waits for the message of one more failed write, then for the holder.
    void toldNotStored()
    {
        ASSERT_TRUE(m_posted);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_posted->count() > m_told; }, 5000));
        m_told = static_cast<int>(m_posted->count());
        EXPECT_EQ(m_posted->last().at(1).toString(), kNotStored);
        EXPECT_EQ(m_posted->last().at(0).toInt(), static_cast<int>(SnackbarQueue::Error));
        ASSERT_TRUE(QTest::qWaitFor([&] { return activities().runningHandlers() == 0; }, 5000));
    }

    // Moves with the left button held, as a mouse drags.
    static void drag(QQuickWindow* window, QPoint from, QPoint to)
    {
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            const QPoint at = from + (to - from) * i / kSteps;
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window, &move);
        }
    }

    // The vertical timeline of the days mode once it stands still with the
    // activity in view: grown in, laid out, done with its opening scroll and
    // scrolled to the activity. A scroll asked before it is laid out waits for
    // the layout and would then slide the blocks under a press.
    QQuickItem* settledTimeline(QQuickWindow* window)
    {
        QQuickItem* content = shown(window, "desktopLayoutContent");
        QQuickItem* widget = nullptr;
        TimelineController* controller = nullptr;
        const bool ready = content != nullptr && QTest::qWaitFor([&] {
            widget = shown(window, "verticalTimeline");
            controller = widget != nullptr ? widget->property("controller").value<TimelineController*>() : nullptr;
            return controller != nullptr && controller->viewReady() && !content->property("entering").toBool();
        }, 5000);
        auto* scroll = ready ? widget->findChild<QObject*>(QStringLiteral("scrollAnimation")) : nullptr;
        const auto still = [&] { return QTest::qWaitFor([&] { return !scroll->property("running").toBool(); }, 5000); };
        if (scroll == nullptr || !still()) {
            return nullptr;
        }
        controller->scrollToActivityId(QStringLiteral("a-run"));
        return still() ? widget : nullptr;
    }

    std::optional<QSignalSpy> m_posted;
    int m_told = 0;
};

// The vertical timeline of the days mode: a long-press move and a resize on
// a full disk leave the block where it is stored.
TEST_F(TimelineWrites, AFailedMoveOrResizeOnTheVerticalTimelineLeavesTheBlockAsStored)
{
    QQuickWindow* window = showToday(navigation::DesktopDisplayMode::days);
    ASSERT_NE(window, nullptr);
    QQuickItem* widget = settledTimeline(window);
    ASSERT_NE(widget, nullptr);
    auto* controller = widget->property("controller").value<TimelineController*>();
    auto* editor = widget->property("editor").value<TimelineEditor*>();
    ASSERT_TRUE(controller && editor);
    const int day = static_cast<int>(controller->navigation().visibleDays().indexOf(today()));
    ASSERT_GE(day, 0);
    const auto block = [&] { return blockOn(widget, QStringLiteral("activityBlock_a-run"), "dayIndex", day); };
    ASSERT_NE(block(), nullptr);
    const double hour = controller->hourHeight();
    const double top = block()->y();
    const double height = block()->height();
    const auto inBlock = [&](double fx, double fy) {
        QQuickItem* b = block();
        return b->mapToScene(QPointF(b->width() * fx, b->height() * fy)).toPoint();
    };

    fillTheDisk();
    // A move an hour down.
    const QPoint from = inBlock(0.5, 0.3);
    const QPoint to = from + QPoint(0, qRound(hour));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isMoving(); }, 5000));
    drag(window, from, to);
    EXPECT_EQ(editor->moveLabel(), QStringLiteral("10:00"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    toldNotStored();
    // The store shows the change while it writes it and takes it back when
    // the write fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return block() != nullptr && block()->y() == top; }, 5000))
        << "back where it is stored";
    EXPECT_EQ(stored().dueTime, QDateTime(today(), QTime(9, 0)));

    // The bottom handle dragged an hour down.
    const QPoint handle = inBlock(0.5, 1.0) - QPoint(0, 5);
    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    drag(window, handle, handle + QPoint(0, qRound(hour)));
    ASSERT_TRUE(editor->isResizing());
    EXPECT_EQ(editor->resizeLabel(), QStringLiteral("→ 11:00"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, handle + QPoint(0, qRound(hour)));
    toldNotStored();
    EXPECT_TRUE(QTest::qWaitFor([&] { return block() != nullptr && block()->height() == height; }, 5000));
    EXPECT_EQ(stored().endTime, QDateTime(today(), QTime(10, 0)));

    // A timeline made after the failures still shows the stored block.
    auto* layout = window->findChild<ActivitiesDesktopLayoutState*>();
    layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::timeline));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "horizontalTimeline") != nullptr; }, 5000));
    layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::days));
    widget = settledTimeline(window);
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(block(), nullptr) << "the blocks of a timeline made after a failed write";
    EXPECT_EQ(block()->y(), top);
    controller = widget->property("controller").value<TimelineController*>();
    editor = widget->property("editor").value<TimelineEditor*>();

    // With room again the same move is stored and the block stays there.
    makeRoom();
    const QPoint again = inBlock(0.5, 0.3);
    QTest::mousePress(window, Qt::LeftButton, {}, again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isMoving(); }, 5000));
    drag(window, again, again + QPoint(0, qRound(hour)));
    EXPECT_EQ(editor->moveLabel(), QStringLiteral("10:00"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, again + QPoint(0, qRound(hour)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return block() != nullptr && block()->y() > top + hour / 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activities().runningHandlers() == 0; }, 5000));
    EXPECT_EQ(stored().dueTime, QDateTime(today(), QTime(10, 0)));
}

// The strip of the timeline mode: a tap on the check circle on a full disk
// leaves the block as stored.
TEST_F(TimelineWrites, AFailedCompletionOnTheStripLeavesTheBlockAsStored)
{
    QQuickWindow* window = showToday(navigation::DesktopDisplayMode::timeline);
    ASSERT_NE(window, nullptr);
    QQuickItem* widget = shown(window, "horizontalTimeline");
    ASSERT_NE(widget, nullptr);
    auto* controller = widget->property("controller").value<HorizontalTimelineController*>();
    auto* scroller = widget->property("flickable").value<QQuickItem*>();
    ASSERT_TRUE(controller && scroller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->initialScrollDone(); }, 5000));
    const auto block = [&] { return blockOn(widget, QStringLiteral("stripBlock_a-run"), "dayOffset", 0); };
    ASSERT_NE(block(), nullptr);
    scroller->setProperty("contentX", std::max(0.0, block()->x() - 200));

    fillTheDisk();
    QQuickItem* check = test::findItem(block(), QStringLiteral("stripBlockCheck"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, check->mapToScene(QPointF(9, 9)).toPoint());
    toldNotStored();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return block() != nullptr && !block()->property("block").toMap().value("done").toBool();
    }, 5000));
    EXPECT_EQ(stored().status, ActivityStatus::notStarted);

    // With room again the circle completes it.
    makeRoom();
    check = test::findItem(block(), QStringLiteral("stripBlockCheck"));
    QTest::mouseClick(window, Qt::LeftButton, {}, check->mapToScene(QPointF(9, 9)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().status == ActivityStatus::completed; }, 5000));
    // Its undo offers run their course.
    auto* editor = widget->findChild<HorizontalTimelineEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->undoOffers() == 0; }, 15000));
}

// The strip at 1000 px over a 30-minute block, 25 px wide: its check circle
// completes it and offers the undo card, whose button brings it back as it
// was stored; a click on its icon or title, drawn past its box, opens its
// detail as a click on the box does and completes nothing.
TEST_F(TimelineWrites, AShortBlockOnTheStripIsUndoneAndOpensFromItsTitle)
{
    const Activity a = shortRunToday();
    Strip strip;
    ASSERT_NO_FATAL_FAILURE(showOnStrip(a, strip));
    QQuickWindow* window = strip.window;
    QQuickItem* widget = strip.widget;
    const auto block = [&] { return blockOn(widget, QStringLiteral("stripBlock_a-run"), "dayOffset", 0); };
    EXPECT_DOUBLE_EQ(block()->width(), 25);

    // The icon and the title beside the box open the detail.
    for (const char* part : {"stripBlockIcon", "stripBlockTitle"}) {
        SCOPED_TRACE(part);
        QQuickItem* label = test::findItem(block(), QString::fromLatin1(part));
        ASSERT_NE(label, nullptr);
        const QPointF at = label->mapToItem(block(), QPointF(label->width() / 2, label->height() / 2));
        ASSERT_GT(at.x(), block()->width()) << "drawn past the box";
        clickCentre(window, label);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailDialog") != nullptr; }, 5000));
        // Fully come in: no ancestor still fading or scaling.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QQuickItem* i = shown(window, "activityDetailDialog"); i != nullptr; i = i->parentItem()) {
                if (!qFuzzyCompare(i->opacity(), 1.0) || !qFuzzyCompare(i->scale(), 1.0)) {
                    return false;
                }
            }
            return true;
        }, 5000));
        drawFrame(window);
        // A click outside closes it.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailDialog") == nullptr; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return activities().runningHandlers() == 0; }, 5000));
        EXPECT_EQ(stored().status, ActivityStatus::notStarted);
    }

    // The circle completes it: the block leaves and the undo card shows.
    QQuickItem* check = test::findItem(block(), QStringLiteral("stripBlockCheck"));
    ASSERT_NE(check, nullptr);
    drawFrame(window);
    QTest::mouseClick(window, Qt::LeftButton, {}, check->mapToScene(QPointF(9, 9)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().status == ActivityStatus::completed; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return block() == nullptr; }, 5000)) << "a completed one-off leaves the strip";
    QQuickItem* undo = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (undo = shown(window, "undoButton")) != nullptr; }, 5000));
    QQuickItem* card = shown(window, "undoCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(test::findItem(card, QStringLiteral("undoMessage"))->property("text").toString(), a.title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->opacity() == 1; }, 5000));
    clickCentre(window, undo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().status == ActivityStatus::notStarted; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return block() != nullptr && !block()->property("block").toMap().value("done").toBool();
    }, 5000)) << "back on the strip";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "undoCard") == nullptr; }, 5000));
    auto* editor = widget->findChild<HorizontalTimelineEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->undoOffers() == 0; }, 15000));
}

// A 30-minute activity of today on the strip: a one-off, or a daily series
// whose day is completed.
struct QuickUndoCase {
    const char* name;
    ActivityPeriodicity periodicity;
};

void PrintTo(const QuickUndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimelineWritesQuickUndo : public TimelineWrites, public ::testing::WithParamInterface<QuickUndoCase> {};

// The undo button pressed as soon as the card is there, before it has
// fully come in: the completion is taken back as stored, for a one-off and
// for a series' day alike, and the block is on the strip again, not done.
TEST_P(TimelineWritesQuickUndo, AnUndoPressedAtOnceBringsTheBlockBack)
{
    Activity a = shortRunToday();
    a.periodicity = GetParam().periodicity;
    Strip strip;
    ASSERT_NO_FATAL_FAILURE(showOnStrip(a, strip));
    QQuickWindow* window = strip.window;
    QQuickItem* widget = strip.widget;
    const auto block = [&] { return blockOn(widget, QStringLiteral("stripBlock_a-run"), "dayOffset", 0); };
    const auto doneToday = [&] {
        const Activity held = stored();
        if (a.periodicity == ActivityPeriodicity::none) {
            return held.status == ActivityStatus::completed;
        }
        return ActivityHelpers::isCompletedOnDay(held, today().startOfDay());
    };

    QQuickItem* check = test::findItem(block(), QStringLiteral("stripBlockCheck"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, check->mapToScene(QPointF(9, 9)).toPoint());
    QQuickItem* undo = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (undo = shown(window, "undoButton")) != nullptr; }, 5000));
    // Laid out where it is drawn, not waited on further.
    drawFrame(window);
    clickCentre(window, undo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activities().runningHandlers() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doneToday(); }, 5000));
    EXPECT_EQ(stored().status, ActivityStatus::notStarted);
    EXPECT_TRUE(stored().completedDates.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return block() != nullptr && !block()->property("block").toMap().value("done").toBool();
    }, 5000)) << "back on the strip";
    auto* editor = widget->findChild<HorizontalTimelineEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->undoOffers() == 0; }, 15000));
}

INSTANTIATE_TEST_SUITE_P(Completions, TimelineWritesQuickUndo,
                         ::testing::Values(QuickUndoCase{"OneOff", ActivityPeriodicity::none},
                                           QuickUndoCase{"DailySeries", ActivityPeriodicity::daily}),
                         [](const ::testing::TestParamInfo<QuickUndoCase>& info) {
                             return std::string(info.param.name);
                         });

// The strip over an activity from 21:15 to 01:15: its block is four hours
// wide, running on into the next day's column.
TEST_F(TimelineWrites, AnActivityPastMidnightIsAsWideAsItLastsOnTheStrip)
{
    Activity a;
    a.id = QStringLiteral("a-late");
    a.title = QStringLiteral("Смена");
    a.type = ActivityType::event;
    a.dueDate = today().startOfDay();
    a.dueTime = QDateTime(today(), QTime(21, 15));
    a.endTime = QDateTime(today(), QTime(1, 15)); // as the form stores an end before the start
    a.createdAt = QDateTime::currentDateTime();
    Strip strip;
    ASSERT_NO_FATAL_FAILURE(showOnStrip(a, strip));
    QQuickItem* widget = strip.widget;
    HorizontalTimelineController* controller = strip.controller;
    const auto block = [&] { return blockOn(widget, QStringLiteral("stripBlock_a-late"), "dayOffset", 0); };
    const double column = controller->daysBefore() * controller->dayWidth();
    EXPECT_DOUBLE_EQ(block()->x(), column + 21.25 * controller->hourWidth());
    EXPECT_DOUBLE_EQ(block()->width(), 4 * controller->hourWidth());
    EXPECT_EQ(blockOn(widget, QStringLiteral("stripBlock_a-late"), "dayOffset", 1), nullptr);
}

// The strip over a daily series whose occurrence of today has its own times
// (07:00 to 10:00): that block moved two hours earlier with "Это и
// последующие" starts at 05:00 on today and on the days after, whether the
// series starts today or earlier.
class StripSeriesMove : public TimelineWrites, public ::testing::WithParamInterface<int> { };

TEST_P(StripSeriesMove, TheMovedOccurrenceTakesTheNewTimesWithTheFollowingDays)
{
    const QDate first = today().addDays(GetParam());
    Activity daily = dailySeries(QStringLiteral("Пробежка"), ActivityType::task, first, QTime(9, 0));
    daily.endTime = QDateTime(first, QTime(10, 0));
    QQuickWindow* window = showWith(daily, navigation::DesktopDisplayMode::timeline);
    ASSERT_NE(window, nullptr);
    ActivitiesBloc& bloc = activities();
    // What "Только это" of an earlier resize stored.
    ActivityException own;
    own.id = QStringLiteral("x-today");
    own.activityId = daily.id;
    own.originalDate = today().startOfDay();
    own.overrideDueTime = QDateTime(today(), QTime(7, 0));
    own.overrideEndTime = QDateTime(today(), QTime(10, 0));
    own.createdAt = QDateTime::currentDateTime();
    own.updatedAt = own.createdAt;
    bloc.add(SaveActivityExceptionEvent{own});

    QQuickItem* widget = shown(window, "horizontalTimeline");
    ASSERT_NE(widget, nullptr);
    auto* controller = widget->property("controller").value<HorizontalTimelineController*>();
    auto* scroller = widget->property("flickable").value<QQuickItem*>();
    ASSERT_TRUE(controller && scroller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->initialScrollDone(); }, 5000));
    // A split gives the following days a series of a new id.
    const auto block = [&](int day) -> QQuickItem* {
        for (const QVariant& shownBlock : controller->blocks()) {
            const QVariantMap b = shownBlock.toMap();
            if (b.value("dayOffset").toInt() == day) {
                return blockOn(widget, QStringLiteral("stripBlock_") + b.value("id").toString(), "dayOffset", day);
            }
        }
        return nullptr;
    };
    // Where the block of that day starts, in minutes of its day.
    const auto startOf = [&](int day) {
        QQuickItem* b = block(day);
        const double column = (day + controller->daysBefore()) * controller->dayWidth();
        return b != nullptr ? qRound((b->x() - column) / controller->hourWidth() * 60) : -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return startOf(0) == 7 * 60 && startOf(1) == 9 * 60; }, 5000));
    scroller->setProperty("contentX", std::max(0.0, block(0)->x() - 300));
    drawFrame(window);

    const QPoint from = block(0)->mapToScene(QPointF(block(0)->width() / 2, block(0)->height() / 2)).toPoint();
    const QPoint to = from - QPoint(qRound(2 * controller->hourWidth()), 0);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    drag(window, from, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QQuickItem* thisAndFollowing = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (thisAndFollowing = shown(window, "questionButton2")) != nullptr; }, 5000));
    clickCentre(window, thisAndFollowing);

    EXPECT_TRUE(QTest::qWaitFor([&] { return startOf(0) == 5 * 60 && startOf(1) == 5 * 60; }, 5000))
        << "today at " << startOf(0) << ", tomorrow at " << startOf(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.runningHandlers() == 0; }, 5000));
    const auto* loaded = std::get_if<ActivitiesLoaded>(&bloc.state());
    ASSERT_NE(loaded, nullptr);
    for (const ActivityException& e : loaded->exceptions) {
        EXPECT_FALSE(!e.isDeleted && e.originalDate.date() == today()) << "a live exception of today is left";
    }
}

INSTANTIATE_TEST_SUITE_P(SeriesStart, StripSeriesMove, ::testing::Values(0, -2),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Today" : "TwoDaysAgo"; });

// The month calendar of the desktop, over a daily series stored from the
// 1st of this month: the day whose occurrence is deleted loses its dot, the
// days around it keep theirs.
TEST_F(TimelineWrites, ADeletedOccurrenceLeavesNoDotInTheMonthCalendar)
{
    const QDate first(today().year(), today().month(), 1);
    const Activity daily = dailySeries(QStringLiteral("Зарядка"), ActivityType::habit, first, QTime(7, 0));
    QQuickWindow* window = showWith(daily, navigation::DesktopDisplayMode::calendar);
    ASSERT_NE(window, nullptr);
    ActivitiesBloc& bloc = activities();
    // The current month's block, built as it shows.
    QQuickItem* month = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* view = shown(window, "timelineMonthView");
        const int row = static_cast<int>(TimelineMonthCalendar::kCenterRow);
        month = view ? test::findItem(view, QStringLiteral("monthBlock_%1").arg(row)) : nullptr;
        return month != nullptr;
    }, 5000));
    const auto dotOn = [&](int day) {
        QQuickItem* cell = test::findItem(month, QStringLiteral("monthDay_%1").arg(day));
        QQuickItem* dot = cell ? test::findItem(cell, QStringLiteral("dayDot")) : nullptr;
        EXPECT_NE(dot, nullptr) << day;
        return dot != nullptr && dot->opacity() > 0;
    };
    const int deletedDay = 10;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dotOn(deletedDay); }, 5000));

    // What "Только это" of the delete button stores.
    ActivityException deleted;
    deleted.id = QStringLiteral("x-10");
    deleted.activityId = daily.id;
    deleted.originalDate = first.addDays(deletedDay - 1).startOfDay();
    deleted.isDeleted = true;
    deleted.createdAt = QDateTime::currentDateTime();
    deleted.updatedAt = deleted.createdAt;
    bloc.add(SaveActivityExceptionEvent{deleted});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ActivitiesLoaded>(&bloc.state());
        return loaded != nullptr && loaded->exceptions.size() == 1 && bloc.runningHandlers() == 0;
    }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dotOn(deletedDay); }, 5000)) << "the deleted day";
    EXPECT_TRUE(dotOn(deletedDay - 1));
    EXPECT_TRUE(dotOn(deletedDay + 1));
}

} // namespace
} // namespace orvane
