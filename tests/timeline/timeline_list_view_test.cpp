// The timeline's list view and card view state: the list's sections with
// the day's exceptions applied, completion and its undo, the reorder of
// undated activities over the whole loaded list, and the cards with their
// now marker.
#include "support/eventually.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_views_state.h"
#include "features/activities/presentation/timeline/timeline_list_sections.h"
#include "support/fake_clock.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorosignal.h>

namespace orvane {
namespace {

namespace Sections = TimelineListSections;
using test::dailyActivity;
using test::kToday;
using test::timedActivity;

Activity undated(const QString& id, int sortOrder)
{
    Activity a;
    a.id = id;
    a.title = id;
    a.sortOrder = sortOrder;
    return a;
}

ActivityException exceptionOf(const Activity& series, const QDate& day)
{
    ActivityException e;
    e.id = series.id + QStringLiteral("-x");
    e.activityId = series.id;
    e.originalDate = QDateTime(day, QTime(0, 0));
    return e;
}

QStringList idsOf(const QList<DayListEntry>& entries)
{
    QStringList ids;
    for (const auto& e : entries) {
        ids.append(e.shown.id);
    }
    return ids;
}

QStringList idsOf(const QList<Activity>& activities)
{
    QStringList ids;
    for (const auto& a : activities) {
        ids.append(a.id);
    }
    return ids;
}

// One of each kind of activity the list sorts, today being kToday.
struct DayFixture {
    DayFixture()
    {
        Activity late = timedActivity("late", kToday.addDays(-1), "08:00");
        Activity tomorrow = timedActivity("tomorrow", kToday.addDays(1), "08:00");
        Activity done = timedActivity("done", kToday, "08:00");
        done.status = ActivityStatus::completed;
        Activity timeOnly = timedActivity("timeOnly", kToday, "10:00");
        timeOnly.dueDate.reset();
        Activity byDate = timedActivity("byDate", kToday, "07:00");
        byDate.dueTime = QDateTime(kToday.addDays(3), QTime(7, 0));
        Activity doneToday = dailyActivity("doneToday", kToday.addDays(-5), "06:00");
        doneToday.completedDates = {QDateTime(kToday, QTime(0, 0))};
        Activity doneYesterday = dailyActivity("doneYesterday", kToday.addDays(-5), "06:30");
        doneYesterday.completedDates = {QDateTime(kToday.addDays(-1), QTime(0, 0))};
        Activity deleted = dailyActivity("deleted", kToday.addDays(-5), "12:00");
        Activity moved = dailyActivity("moved", kToday.addDays(-5), "13:00");
        Activity newer = timedActivity("newer", kToday, "09:00");
        newer.createdAt = newer.createdAt.addDays(1);
        activities = {late, tomorrow, done, timeOnly, byDate, doneToday, doneYesterday, deleted, moved,
                      timedActivity("older", kToday, "09:00"), newer, undated("u0", 0), undated("u1", 1),
                      undated("u2", 2)};
        ActivityException gone = exceptionOf(deleted, kToday);
        gone.isDeleted = true;
        ActivityException retimed = exceptionOf(moved, kToday);
        retimed.overrideTitle = QStringLiteral("Moved here");
        retimed.overrideDueTime = QDateTime(kToday, QTime(5, 0));
        exceptions = {gone, retimed};
    }
    QList<Activity> activities;
    QList<ActivityException> exceptions;
};

TEST(TimelineListSections, DaySectionsFollowTheSectionGroupingWithExceptions)
{
    const DayFixture f;
    const auto sections = Sections::sections(ActivityDayList::group(f.activities, f.exceptions, kToday), kToday, kToday);
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].kind, Sections::Kind::day);
    EXPECT_EQ(sections[0].title, QString::fromUtf8("Сегодня"));
    // The moved occurrence shows its own time and title; the deleted one is
    // not listed; a timed activity of the day's date is listed by it.
    EXPECT_EQ(idsOf(sections[0].entries),
              (QStringList{"moved", "doneYesterday", "byDate", "newer", "older", "timeOnly"}));
    EXPECT_EQ(sections[0].entries[0].shown.title, QStringLiteral("Moved here"));
    EXPECT_EQ(sections[1].kind, Sections::Kind::overdue);
    EXPECT_EQ(sections[1].title, QString::fromUtf8("Просроченные"));
    EXPECT_EQ(idsOf(sections[1].entries), (QStringList{"late"}));
    EXPECT_EQ(sections[2].title, QString::fromUtf8("Без даты"));
    EXPECT_EQ(idsOf(sections[2].entries), (QStringList{"u0", "u1", "u2"}));

    // Another day is titled by its date; an empty day has no sections.
    EXPECT_EQ(Sections::dayTitle(kToday.addDays(1), kToday), QString::fromUtf8("16 декабря"));
    EXPECT_TRUE(Sections::sections(ActivityDayList::group({}, {}, kToday), kToday, kToday).isEmpty());
}

TEST(TimelineListSections, CompletionMarksTheStoredRecordAndUndoRestoresIt)
{
    const DayFixture f;
    test::FakeClock clock(QDateTime(kToday, QTime(15, 0)));
    const auto stored = [&](const QString& id) {
        return *std::find_if(f.activities.cbegin(), f.activities.cend(), [&](const Activity& a) { return a.id == id; });
    };
    const auto sent = [](const ActivitiesCommands& commands) {
        EXPECT_EQ(commands.size(), 1);
        return std::get<UpdateActivityEvent>(commands.at(0)).activity;
    };

    const auto plain = Sections::complete(f.activities, "older", kToday, clock);
    ASSERT_TRUE(plain);
    EXPECT_EQ(sent(plain->apply).status, ActivityStatus::completed);
    EXPECT_EQ(sent(plain->apply).updatedAt, clock.now());
    EXPECT_EQ(sent(plain->undo), stored("older"));

    // A series is done for the day only, with the series' own time and
    // title, not the values its occurrence shows that day.
    const auto series = Sections::complete(f.activities, "moved", kToday, clock);
    ASSERT_TRUE(series);
    const Activity marked = sent(series->apply);
    EXPECT_EQ(marked.status, stored("moved").status);
    EXPECT_TRUE(marked.completedDates.contains(QDateTime(kToday, QTime(0, 0))));
    EXPECT_EQ(marked.title, QStringLiteral("moved"));
    EXPECT_EQ(marked.dueTime, stored("moved").dueTime);
    EXPECT_EQ(sent(series->undo), stored("moved"));

    // Nothing to do, and so nothing to undo, for a day already done or an
    // activity not stored.
    EXPECT_FALSE(Sections::complete(f.activities, "doneToday", kToday, clock));
    EXPECT_FALSE(Sections::complete(f.activities, "done", kToday, clock));
    EXPECT_FALSE(Sections::complete(f.activities, "missing", kToday, clock));
}

TEST(TimelineListSections, DropTargetCountsPlacesBeforeTheTileIsTakenOut)
{
    const QList<double> centres{10, 30, 50};
    struct Case {
        int from;
        double centre;
        qsizetype to;
    };
    const Case cases[] = {{0, 35, 2}, {0, 55, 3}, {0, 12, 0}, {2, 5, 0}, {2, 25, 1}, {1, 31, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Sections::dropTarget(centres, c.from, c.centre), c.to) << c.from << " at " << c.centre;
    }
}

// The opened detail, held open until the test closes it.
class DetailClose : public QObject {
    Q_OBJECT
public:
    QCoro::Task<> waitForSignal()
    {
        auto fired = qCoro(this, &DetailClose::close);
        co_await std::move(fired);
    }
signals:
    void close();
};

// The state over a timeline showing part of the loaded list, with the
// holder's events recorded.
struct Views {
    explicit Views(const QList<Activity>& shown, const QList<Activity>& loaded, QTime now = QTime(9, 30))
        : clock(QDateTime(kToday, now)), full(loaded)
    {
        controller.setClock(&clock);
        controller.componentComplete();
        controller.setLists(shown, {});
        state.setClock(&clock);
        TimelineDayViewsState::Sources sources;
        sources.activities.snapshot = [this] { return ActivitiesSnapshot{full, {}}; };
        sources.activities.send = [this](const ActivitiesCommand& command) { sent.append(command); };
        sources.reorder = [this](const QList<Activity>& order) { reorders.append(order); };
        sources.openDetail = [this](ActivityDetailArgs args) -> QCoro::Task<> {
            opened.append(args);
            auto closing = closed.waitForSignal();
            co_await std::move(closing);
        };
        state.setSources(sources);
        state.setController(&controller);
    }
    test::FakeClock clock;
    QList<Activity> full;
    TimelineController controller;
    TimelineDayViewsState state;
    ActivitiesCommands sent;
    QList<QList<Activity>> reorders;
    QList<ActivityDetailArgs> opened;
    // Closes the detail the test opened.
    DetailClose closed;
};

TEST(TimelineDayViewsState, ReorderIsBuiltFromTheWholeLoadedList)
{
    // The timeline shows three of the four undated activities.
    const QList<Activity> shown{timedActivity("a", kToday, "09:00"), undated("u0", 0), undated("u1", 1),
                                undated("u2", 2)};
    QList<Activity> loaded = shown;
    loaded.insert(1, undated("other", 3));
    loaded.append(timedActivity("b", kToday.addDays(2), "09:00"));
    Views v(shown, loaded);
    ASSERT_EQ(v.state.listSections().size(), 2);

    v.state.moveUndated(2, 0);
    ASSERT_EQ(v.reorders.size(), 1);
    EXPECT_EQ(idsOf(v.reorders[0]), (QStringList{"a", "other", "b", "u2", "u0", "u1"}));

    // Out of range, or onto its own place from below: nothing is stored.
    v.state.moveUndated(3, 0);
    v.state.moveUndated(0, 4);
    EXPECT_EQ(v.reorders.size(), 1);
    v.state.moveUndated(0, 2);
    ASSERT_EQ(v.reorders.size(), 2);
    EXPECT_EQ(idsOf(v.reorders[1]), (QStringList{"a", "other", "b", "u1", "u0", "u2"}));
}

TEST(TimelineDayViewsState, CardsCompleteAndShowTheOccurrenceOfTheDay)
{
    Activity series = dailyActivity("run", kToday.addDays(-3), "07:00", "08:00");
    ActivityException e = exceptionOf(series, kToday);
    e.overrideDueTime = QDateTime(kToday, QTime(9, 0));
    e.overrideEndTime = QDateTime(kToday, QTime(10, 0));
    e.overrideTitle = QStringLiteral("Run later");
    const QList<Activity> list{series, timedActivity("call", kToday, "12:00", "12:30")};
    Views v(list, list);
    v.controller.setLists(list, {e});

    const auto& cards = v.state.cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].activity.title, QStringLiteral("Run later"));
    EXPECT_EQ(cards[0].gapHeight, 70);
    const QVariantList rows = v.state.cardRows();
    EXPECT_EQ(rows[0].toMap().value("startLabel").toString(), QStringLiteral("09:00"));
    EXPECT_EQ(rows[0].toMap().value("gapText").toString(), QString::fromUtf8("2ч"));
    EXPECT_TRUE(rows[1].toMap().value("last").toBool());
    EXPECT_EQ(v.state.cardsHeight(), 60 + 70 + 60);
    // 09:30: half way down the moved occurrence's card.
    EXPECT_EQ(v.state.nowMarker().value("y").toDouble(), 30);

    // The check circle marks the stored series for the day.
    v.state.complete("run");
    ASSERT_EQ(v.sent.size(), 1);
    const Activity marked = std::get<UpdateActivityEvent>(v.sent[0]).activity;
    EXPECT_EQ(marked.dueTime, series.dueTime);
    EXPECT_EQ(marked.title, series.title);
    EXPECT_TRUE(marked.completedDates.contains(QDateTime(kToday, QTime(0, 0))));

    // A card opens the stored series on the card's day, not the copy it
    // shows; the timeline hears when the detail has closed.
    QSignalSpy closedSpy(&v.state, &TimelineDayViewsState::detailClosed);
    v.state.open("run");
    ASSERT_EQ(v.opened.size(), 1);
    EXPECT_EQ(v.opened[0].activity, series);
    EXPECT_EQ(v.opened[0].initialDueDate, QDateTime(kToday, QTime(0, 0)));
    EXPECT_TRUE(closedSpy.isEmpty());
    emit v.closed.close();
    ASSERT_EVENTUALLY_EQ(closedSpy.size(), 1);

    // The clock moves the marker into the free time.
    v.clock.set(QDateTime(kToday, QTime(11, 0)));
    v.controller.tick();
    EXPECT_EQ(v.state.nowMarker().value("y").toDouble(), 60 + 35);
    EXPECT_TRUE(v.state.nowMarker().value("showLabel").toBool());
}

TEST(TimelineDayViewsState, AHiddenTimelinesViewsAreMadeWhenShownWithItsLatestLists)
{
    const QList<Activity> first{timedActivity("a", kToday, "09:00")};
    Views v(first, first);
    ASSERT_EQ(v.state.cards().size(), 1);
    QSignalSpy changed(&v.state, &TimelineDayViewsState::changed);
    v.controller.setActive(false);
    const QList<Activity> later{timedActivity("a", kToday, "09:00"), timedActivity("b", kToday, "11:00"),
                                undated("u0", 0)};
    v.controller.setLists(later, {});
    v.controller.tick();
    EXPECT_TRUE(changed.isEmpty());

    v.controller.setActive(true);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(v.state.cards().size(), 2);
    ASSERT_EQ(v.state.listSections().size(), 2);
    EXPECT_EQ(idsOf(v.state.listSections()[1].entries), (QStringList{"u0"}));
}

} // namespace
} // namespace orvane

#include "timeline_list_view_test.moc"
