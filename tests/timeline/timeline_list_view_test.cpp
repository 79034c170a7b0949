// The timeline's list view and card view state: the list's sections with
// the day's exceptions applied, completion and its undo, the reorder of
// undated activities over the whole loaded list, and the cards with their
// now marker.
#include "support/eventually.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_views_state.h"
#include "features/activities/presentation/timeline/timeline_list_rows_model.h"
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

// Neither dueDate nor dueTime is set, and that is what puts the activity in the section without a
// date. The id doubles as the title, so a row whose title is later changed can be told from the
// original.
Activity undated(const QString& id, int sortOrder)
{
    Activity a;
    a.id = id;
    a.title = id;
    a.sortOrder = sortOrder;
    return a;
}

// Builds an exception that changes nothing yet; the caller sets isDeleted or the override fields.
// The exception's own id comes from the series id alone, so two exceptions of one series would
// share it.
ActivityException exceptionOf(const Activity& series, const QDate& day)
{
    ActivityException e;
    e.id = series.id + QStringLiteral("-x");
    e.activityId = series.id;
    // The occurrence is named by its original day at midnight, not by its time. A retimed
    // occurrence is therefore still found under the day the series gave it.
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
        // With dueDate gone, the day can come only from the date part of dueTime. The activity is
        // still expected under today, at 10:00.
        timeOnly.dueDate.reset();
        Activity byDate = timedActivity("byDate", kToday, "07:00");
        // The two dates disagree on purpose: dueDate says today, dueTime says three days later.
        // The day is taken from dueDate and just the 07:00 from dueTime, so the activity sorts
        // between 06:30 and 09:00 today.
        byDate.dueTime = QDateTime(kToday.addDays(3), QTime(7, 0));
        Activity doneToday = dailyActivity("doneToday", kToday.addDays(-5), "06:00");
        // Completion of a daily series is kept per day, as midnight entries. An entry for today
        // takes the series off today's list, while its status stays as it was.
        doneToday.completedDates = {QDateTime(kToday, QTime(0, 0))};
        Activity doneYesterday = dailyActivity("doneYesterday", kToday.addDays(-5), "06:30");
        // An entry for another day must not hide today's occurrence, so this one is expected in
        // the list at 06:30.
        doneYesterday.completedDates = {QDateTime(kToday.addDays(-1), QTime(0, 0))};
        Activity deleted = dailyActivity("deleted", kToday.addDays(-5), "12:00");
        Activity moved = dailyActivity("moved", kToday.addDays(-5), "13:00");
        Activity newer = timedActivity("newer", kToday, "09:00");
        // Shares 09:00 with "older", so the time cannot order the two. The expected list puts the
        // later createdAt first, and "older" precedes "newer" in the input, so keeping the input
        // order would fail the test.
        newer.createdAt = newer.createdAt.addDays(1);
        activities = {late, tomorrow, done, timeOnly, byDate, doneToday, doneYesterday, deleted, moved,
                      timedActivity("older", kToday, "09:00"), newer, undated("u0", 0), undated("u1", 1),
                      undated("u2", 2)};
        // Both exceptions name today's occurrence. One removes it; the other moves it from 13:00
        // to 05:00, which makes it the first entry of the day instead of the last.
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
    // Grouping applies the exceptions and picks the day's entries, then sections() titles the
    // groups. The expected day order follows the times shown: 05:00, 06:30, 07:00, 09:00 twice,
    // 10:00. "done", "doneToday", "deleted" and "tomorrow" appear in no section.
    const auto sections = Sections::sections(ActivityDayList::group(f.activities, f.exceptions, kToday), kToday, kToday);
    // A fatal check, because the lines below index the sections up to 2.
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
    // Returns a copy of the fixture's record, to compare with what a command carries. The id must
    // be one the fixture holds, since the search result is dereferenced without comparing it with
    // the end.
    const auto stored = [&](const QString& id) {
        return *std::find_if(f.activities.cbegin(), f.activities.cend(), [&](const Activity& a) { return a.id == id; });
    };
    // Takes the activity out of a batch that must hold exactly one update; std::get throws if the
    // command is of another kind. The size check is an EXPECT because a fatal ASSERT cannot be
    // used in a function that returns a value.
    const auto sent = [](const ActivitiesCommands& commands) {
        EXPECT_EQ(commands.size(), 1);
        return std::get<UpdateActivityEvent>(commands.at(0)).activity;
    };

    const auto plain = Sections::complete(f.activities, "older", kToday, clock);
    ASSERT_TRUE(plain);
    EXPECT_EQ(sent(plain->apply).status, ActivityStatus::completed);
    EXPECT_EQ(sent(plain->apply).updatedAt, clock.now());
    // The undo is an update carrying the whole record as it was before, including its old
    // updatedAt, rather than a command that reverses single fields.
    EXPECT_EQ(sent(plain->undo), stored("older"));

    // A series is done for the day only, with the series' own time and
    // title, not the values its occurrence shows that day.
    const auto series = Sections::complete(f.activities, "moved", kToday, clock);
    ASSERT_TRUE(series);
    const Activity marked = sent(series->apply);
    // The status of a series has to stay unchanged: today goes into completedDates, and the other
    // days remain open.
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
    // Places are counted with the dragged tile still in the list. From 0 at 35, the centres 10 and
    // 30 are passed, giving place 2, which is index 1 once the tile is taken out. At 12 from 0, or
    // at 31 from 1, the tile has passed just its own centre and keeps its index. Place 3 in the
    // second case means after the last tile.
    const Case cases[] = {{0, 35, 2}, {0, 55, 3}, {0, 12, 0}, {2, 5, 0}, {2, 25, 1}, {1, 31, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Sections::dropTarget(centres, c.from, c.centre), c.to) << c.from << " at " << c.centre;
    }
}

// The opened detail, held open until the test closes it.
class DetailClose : public QObject {
    Q_OBJECT
public:
    // Suspends the caller until close() is emitted. Signals are not stored, so an emission before
    // the wait has begun would be missed and the detail would stay open.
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
    // `shown` goes to the timeline and `loaded` to the snapshot, so a test can make them differ.
    // The source callbacks capture this, so the object has to stay where it was built. The clock
    // and the controller are declared before the state and therefore outlive it when the members
    // are destroyed.
    explicit Views(const QList<Activity>& shown, const QList<Activity>& loaded, QTime now = QTime(9, 30))
        : clock(QDateTime(kToday, now)), full(loaded)
    {
        controller.setClock(&clock);
        // Called by hand because no QML engine creates the controller here.
        controller.componentComplete();
        controller.setLists(shown, {});
        state.setClock(&clock);
        TimelineDayViewsState::Sources sources;
        // Reads `full` at the time of the call and never carries exceptions. Lists given to the
        // controller later do not reach it, so it stands for the stored records, not for what the
        // timeline shows.
        sources.activities.snapshot = [this] { return ActivitiesSnapshot{full, {}}; };
        // Commands and reorders are recorded but not applied. The lists stay as the test set them,
        // and a second action starts from the same data as the first.
        sources.activities.send = [this](const ActivitiesCommand& command) { sent.append(command); };
        sources.reorder = [this](const QList<Activity>& order) { reorders.append(order); };
        // The arguments are recorded before the first suspension, so the test can read them as
        // soon as open() returns. The coroutine then stays suspended until the test emits close(),
        // which lets it look at the state while the detail is open.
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
    // "other" is undated like the ones being moved but missing from the timeline. It must survive
    // the reorder, which an order built from the shown activities alone would lose.
    loaded.insert(1, undated("other", 3));
    loaded.append(timedActivity("b", kToday.addDays(2), "09:00"));
    Views v(shown, loaded);
    ASSERT_EQ(v.state.listSections().size(), 2);

    // Moves the third undated tile to the front: u0, u1, u2 becomes u2, u0, u1. The reorder lists
    // everything else first in loaded order (a, other, b), then the shown undated ones in their
    // new order.
    v.state.moveUndated(2, 0);
    ASSERT_EQ(v.reorders.size(), 1);
    EXPECT_EQ(idsOf(v.reorders[0]), (QStringList{"a", "other", "b", "u2", "u0", "u1"}));

    // Out of range, or onto its own place from below: nothing is stored.
    v.state.moveUndated(3, 0);
    // There are three tiles, so 3 is no valid source, while as a target 3 would still mean the end
    // and 4 is beyond it.
    v.state.moveUndated(0, 4);
    EXPECT_EQ(v.reorders.size(), 1);
    // Place 2 is counted with u0 still at 0, so u0 ends at index 1, behind u1. The result starts
    // again from u0, u1, u2, since the first reorder was just recorded.
    v.state.moveUndated(0, 2);
    ASSERT_EQ(v.reorders.size(), 2);
    EXPECT_EQ(idsOf(v.reorders[1]), (QStringList{"a", "other", "b", "u1", "u0", "u2"}));
}

TEST(TimelineDayViewsState, CardsCompleteAndShowTheOccurrenceOfTheDay)
{
    Activity series = dailyActivity("run", kToday.addDays(-3), "07:00", "08:00");
    ActivityException e = exceptionOf(series, kToday);
    // The occurrence moves from 07:00-08:00 to 09:00-10:00. That leaves two free hours before the
    // call at 12:00, which the gap checks below rely on.
    e.overrideDueTime = QDateTime(kToday, QTime(9, 0));
    e.overrideEndTime = QDateTime(kToday, QTime(10, 0));
    e.overrideTitle = QStringLiteral("Run later");
    const QList<Activity> list{series, timedActivity("call", kToday, "12:00", "12:30")};
    Views v(list, list);
    // The exception goes to the controller alone. The cards show the moved occurrence, while
    // complete() and open() can find the unchanged series in the snapshot.
    v.controller.setLists(list, {e});

    const auto& cards = v.state.cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].activity.title, QStringLiteral("Run later"));
    EXPECT_EQ(cards[0].gapHeight, 70);
    const QVariantList rows = v.state.cardRows();
    EXPECT_EQ(rows[0].toMap().value("startLabel").toString(), QStringLiteral("09:00"));
    EXPECT_EQ(rows[0].toMap().value("gapText").toString(), QString::fromUtf8("2ч"));
    EXPECT_TRUE(rows[1].toMap().value("last").toBool());
    // Two cards of 60 with one gap of 70 between them; the last card adds no gap below itself.
    EXPECT_EQ(v.state.cardsHeight(), 60 + 70 + 60);
    // 09:30: half way down the moved occurrence's card.
    EXPECT_EQ(v.state.nowMarker().value("y").toDouble(), 30);

    // The check circle marks the stored series for the day.
    v.state.complete("run");
    ASSERT_EQ(v.sent.size(), 1);
    const Activity marked = std::get<UpdateActivityEvent>(v.sent[0]).activity;
    // Still the series' 07:00. Sending the card's 09:00 would move the whole series for the sake
    // of one day's completion.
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
    // Waits instead of checking at once, because the coroutines resumed by close() need not all
    // have finished when the emit returns.
    ASSERT_EVENTUALLY_EQ(closedSpy.size(), 1);

    // The clock moves the marker into the free time.
    v.clock.set(QDateTime(kToday, QTime(11, 0)));
    // The tick is given by hand, so the test does not depend on a timer. 11:00 is halfway through
    // the free time from 10:00 to 12:00, so the marker sits below the first card by half of the 70
    // gap.
    v.controller.tick();
    EXPECT_EQ(v.state.nowMarker().value("y").toDouble(), 60 + 35);
    EXPECT_TRUE(v.state.nowMarker().value("showLabel").toBool());
}

TEST(TimelineDayViewsState, AHiddenTimelinesViewsAreMadeWhenShownWithItsLatestLists)
{
    const QList<Activity> first{timedActivity("a", kToday, "09:00")};
    Views v(first, first);
    ASSERT_EQ(v.state.cards().size(), 1);
    // Attached after the views were first made, so the signals of the setup are not counted.
    QSignalSpy changed(&v.state, &TimelineDayViewsState::changed);
    v.controller.setActive(false);
    const QList<Activity> later{timedActivity("a", kToday, "09:00"), timedActivity("b", kToday, "11:00"),
                                undated("u0", 0)};
    v.controller.setLists(later, {});
    v.controller.tick();
    EXPECT_TRUE(changed.isEmpty());

    v.controller.setActive(true);
    // One signal covers the whole hidden period, although both the lists and the time were touched
    // in it. The two cards are the timed activities; u0 has no card and appears just in the list's
    // second section.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(v.state.cards().size(), 2);
    ASSERT_EQ(v.state.listSections().size(), 2);
    EXPECT_EQ(idsOf(v.state.listSections()[1].entries), (QStringList{"u0"}));
}

// The kind is set freely and the activity is undated even for a day row, since the model tests
// need no times. The caption is the same in every row, so two rows differ by kind, id, title or
// `first`.
TimelineListRowData listRow(Sections::Kind kind, const QString& id, bool first = false)
{
    TimelineListRowData row;
    row.kind = kind;
    row.caption = QStringLiteral("caption");
    row.first = first;
    row.activity = undated(id, 0);
    return row;
}

QList<TimelineListRowData> listRows(const QStringList& ids)
{
    QList<TimelineListRowData> rows;
    for (const auto& id : ids) {
        rows.append(listRow(Sections::Kind::undated, id));
    }
    return rows;
}

// What a view following the model hears: "-first:last" removed,
// "+first:last" inserted, "~first:last" changed in place, "reset".
struct ModelLog {
    // The model is also the context object, so the connections end with it. The lambdas capture
    // this, so a log must not be moved or copied while it is listening.
    explicit ModelLog(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int a, int b) { events.append(QStringLiteral("-%1:%2").arg(a).arg(b)); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int a, int b) { events.append(QStringLiteral("+%1:%2").arg(a).arg(b)); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, [this](const QModelIndex& a, const QModelIndex& b) {
            events.append(QStringLiteral("~%1:%2").arg(a.row()).arg(b.row()));
        });
        // No case below expects "reset", so a model that replaced its rows wholesale would fail. A
        // reset would make a view drop all its tiles.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] { events.append(QStringLiteral("reset")); });
    }
    QStringList events;
};

TEST(TimelineListRowsModel, ANewListIsAppliedAsRangesAndInPlaceUpdates)
{
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        // Rows of `after` whose title differs from what they showed.
        QList<int> retitled;
        QStringList events;
    };
    // Rows alike at the start and the end are kept, and the stretch between is removed and
    // inserted as ranges. From a, b, c to a, x, y, b, c this leaves "+1:2"; from a, b, c to c, a,
    // b neither end matches, so all three go and return. Neighbouring retitled rows share one "~"
    // range, numbered as in the new list.
    const QList<Case> cases{
        {"same rows", {"a", "b", "c"}, {"a", "b", "c"}, {}, {}},
        {"retitled in place", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {1, 2}, {"~1:2"}},
        {"inserted", {"a", "b", "c"}, {"a", "x", "y", "b", "c"}, {}, {"+1:2"}},
        {"removed", {"a", "b", "c"}, {"a", "c"}, {}, {"-1:1"}},
        {"replaced, the tail updated", {"a", "b", "c"}, {"a", "x", "c"}, {2}, {"-1:1", "+1:1", "~2:2"}},
        {"moved", {"a", "b", "c"}, {"c", "a", "b"}, {}, {"-0:2", "+0:2"}},
        {"emptied", {"a", "b"}, {}, {}, {"-0:1"}},
        {"filled", {}, {"a", "b"}, {}, {"+0:1"}},
    };
    for (const auto& c : cases) {
        TimelineListRowsModel model(nullptr);
        // The first fill happens before the log and the spy are attached, so they hear just the
        // change from `before` to `after`.
        model.setRows(listRows(c.before));
        ModelLog log(model);
        QSignalSpy counted(&model, &TimelineListRowsModel::countChanged);
        auto after = listRows(c.after);
        for (int i : c.retitled) {
            after[i].activity.title = QStringLiteral("new title");
        }
        model.setRows(after);
        EXPECT_EQ(log.events, c.events) << c.name;
        // The count signal depends on the size before and after the whole update. "moved" and
        // "replaced" remove and insert rows yet end with three, so they must not send it.
        EXPECT_EQ(counted.size(), c.before.size() == c.after.size() ? 0 : 1) << c.name;
        ASSERT_EQ(model.rows(), after) << c.name;
    }

    // The same activity in another section is another tile.
    TimelineListRowsModel model(nullptr);
    // A row is matched by kind and id together. Matching by id alone would give "~0:0" and keep
    // the old section's tile.
    model.setRows({listRow(Sections::Kind::day, "a")});
    ModelLog log(model);
    model.setRows({listRow(Sections::Kind::overdue, "a")});
    EXPECT_EQ(log.events, (QStringList{"-0:0", "+0:0"}));
}

TEST(TimelineListRowsModel, DropTargetComesFromTheRowsHeightsAlsoOfRowsNotMade)
{
    // A day tile, then five undated ones: the first under its caption, the
    // last two never made (estimated).
    TimelineListRowsModel model(nullptr);
    QList<TimelineListRowData> rows{listRow(Sections::Kind::day, "d0", true)};
    rows.append(listRows({"u0", "u1", "u2", "u3", "u4"}));
    rows[1].first = true;
    model.setRows(rows);
    // The second value is the height of the whole row and the third the caption's part of it. With
    // 140 and 40, the tile of u0 spans 40 to 140, which gives its centre at 90.
    model.setRowExtent(0, 140, 40);
    model.setRowExtent(1, 140, 40);
    model.setRowExtent(2, 200, 0);
    model.setRowExtent(3, 100, 0);
    // Tile centres from the undated section's top: 90, 240, 390, then
    // 440 + 48 and 536 + 48 for the estimated ones.
    ASSERT_EQ(TimelineListRowsModel::kEstimatedHeight, 96);
    struct Case {
        int row;
        double dy;
        int to;
    };
    // The row is a model row, the result a place within the section. Row 2 is u1 with its centre
    // at 240: moved by 160 it reaches 400, past 90, 240 and 390, so place 3. Row 1 moved by 60
    // reaches 150, short of 240, and keeps place 0; by 170 it reaches 260 and gets place 2.
    const Case cases[] = {{2, -200, 0}, {2, 0, 1}, {2, 160, 3}, {2, 260, 4}, {2, 400, 5},
                          {5, -560, 0}, {1, 60, 0}, {0, 500, 0}, {1, 170, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.dropTarget(c.row, c.dy), c.to) << "row " << c.row << " by " << c.dy;
    }
    // The heights stay with their activities when the rows move.
    std::swap(rows[2], rows[3]);
    model.setRows(rows);
    // u0, u2, u1 at 90, 190, 340: u3 lifted to 348 lands past u1.
    EXPECT_EQ(model.dropTarget(4, -140), 3);
    // The model has rows 0 to 5, so -1 and 6 name no row; both give 0 instead of reading outside
    // the list.
    EXPECT_EQ(model.dropTarget(-1, 0), 0);
    EXPECT_EQ(model.dropTarget(6, 0), 0);
}

TEST(TimelineDayViewsState, ListRowsAreFilledWhileTheListIsShownAndFollowTheLists)
{
    const QList<Activity> first{timedActivity("a", kToday, "09:00"), timedActivity("late", kToday.addDays(-1), "08:00"),
                                undated("u0", 0), undated("u1", 1)};
    Views v(first, first);
    // Taken once and used to the end, so the later counts and events must come from the same model
    // being filled and emptied, not from a new one.
    TimelineListRowsModel& rows = *v.state.listRows();
    EXPECT_EQ(rows.count(), 0) << "nothing made while the list is not shown";

    v.state.setListShown(true);
    ASSERT_EQ(rows.count(), 4);
    const auto shownRows = rows.rows();
    QStringList made;
    for (const auto& row : shownRows) {
        // Each row is written as kind, id, caption and index in its section. The caption is
        // printed just for the first row of a section, so u1 gives "2:u1::1", and the index starts
        // again from 0 in each section.
        made.append(QStringLiteral("%1:%2:%3:%4")
                        .arg(static_cast<int>(row.kind))
                        .arg(row.activity.id)
                        .arg(row.first ? row.caption : QString())
                        .arg(row.indexInSection));
    }
    EXPECT_EQ(made, (QStringList{QString::fromUtf8("0:a:Сегодня:0"), QString::fromUtf8("1:late:Просроченные:0"),
                                 QString::fromUtf8("2:u0:Без даты:0"), "2:u1::1"}));
    const QModelIndex tile = rows.index(0);
    EXPECT_EQ(rows.data(tile, TimelineListRowsModel::RowRole).toMap().value("id").toString(), QStringLiteral("a"));
    // A tile gets the state through the model too, as a plain QObject pointer to the same object.
    EXPECT_EQ(rows.data(tile, TimelineListRowsModel::StateRole).value<QObject*>(), &v.state);

    // A new undated activity comes as one row; the rest stay.
    ModelLog log(rows);
    QList<Activity> later = first;
    later.append(undated("u2", 2));
    v.controller.setLists(later, {});
    EXPECT_EQ(log.events, (QStringList{"+4:4"}));

    // Hidden again, or the timeline hidden, the list holds nothing.
    v.state.setListShown(false);
    EXPECT_EQ(rows.count(), 0);
    // Showing the list again fills it from the controller's latest lists, so u2 is included and
    // the count is 5.
    v.state.setListShown(true);
    EXPECT_EQ(rows.count(), 5);
    v.controller.setActive(false);
    // Set while the timeline is inactive and taken up on activation: four rows, as u2 is gone
    // again. The list is not shown anew here, so its shown setting has to last through the
    // inactive period.
    v.controller.setLists(first, {});
    v.controller.setActive(true);
    EXPECT_EQ(rows.count(), 4);
}

} // namespace
} // namespace orvane

#include "timeline_list_view_test.moc"
