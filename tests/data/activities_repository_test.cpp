/*
 * Checks the activities repository against lodex boxes: list order, soft deletion, what an update
 * keeps, reordering, the watched lists and the exceptions stored beside the activities. Tests
 * write through the repository and often read the result both as the list it returns and as the
 * raw record in the box, since a deleted activity is gone from the first but stays in the second.
 * await runs a task to its end, while settle lets pending box events reach the watchers, so it has
 * to come before a count of emissions. Times stamped on records come from the fixture's clock,
 * which moves when a test advances it.
 */
#include "store_fixture.h"

#include "core/data/record_adapters.h"
#include "features/activities/data/repositories/activities_repository_impl.h"

#include <functional>

namespace orvane {
namespace {

using test::await;
using test::settle;

QDateTime at(int h, int m = 0)
{
    return QDateTime(QDate(2026, 12, 1), QTime(h, m));
}

// No dueTime is set, which makes the activity undated for a reorder. An update given activity("A")
// also offers the 08:00 default as a new creation time, which must not be stored.
Activity activity(QString id, std::optional<int> sortOrder = std::nullopt, QDateTime createdAt = at(8))
{
    return Activity{.id = id, .title = "Дело " + id, .createdAt = createdAt, .sortOrder = sortOrder};
}

QStringList idsOf(const QList<Activity>& list)
{
    QStringList ids;
    for (const auto& a : list) {
        ids << a.id;
    }
    return ids;
}

class DataActivitiesRepository : public test::StoreTest {
protected:
    void SetUp() override
    {
        // The base sets up the store first, since makeRepository takes its boxes from it. TearDown
        // goes the other way, so the repository is gone before the store it writes to.
        StoreTest::SetUp();
        makeRepository();
    }
    void TearDown() override
    {
        repo.reset();
        StoreTest::TearDown();
    }
    void makeRepository()
    {
        // The old repository goes before its box handles are replaced. After makeEngine those
        // handles still belong to the previous engine, so this has to be called again for the test
        // to work on the new one's boxes.
        repo.reset();
        activities = open<ActivityModel>(BoxNames::kActivities);
        exceptions = open<ActivityExceptionModel>(BoxNames::kActivityExceptions);
        repo = std::make_unique<ActivitiesRepositoryImpl>(activities, exceptions, m_clock);
    }
    QList<Activity> list() { return await(repo->getActivities()).value(); }

    lodex::Box<ActivityModel> activities;
    lodex::Box<ActivityExceptionModel> exceptions;
    std::unique_ptr<ActivitiesRepositoryImpl> repo;
};

TEST_F(DataActivitiesRepository, ListOrderAndSoftDelete)
{
    ASSERT_TRUE(await(repo->addActivity(activity("A", 2))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("B", 1))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("C", std::nullopt, at(10)))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("D", std::nullopt, at(11)))).isSuccess());
    // Activities without a sortOrder lead, newest first: D (11:00), C (10:00). Those with one
    // follow in ascending order, B (1) before A (2), although A was added first.
    EXPECT_EQ(idsOf(list()), (QStringList{"D", "C", "B", "A"}));

    // Moves the clock off the time of the adds, so the updatedAt check below proves that the
    // deletion stamped the record.
    m_clock.advanceMs(1000);
    ASSERT_TRUE(await(repo->deleteActivity("C")).isSuccess());
    EXPECT_EQ(idsOf(list()), (QStringList{"D", "B", "A"}));
    const auto stored = activities.get("C");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isDeleted);
    EXPECT_EQ(stored->updatedAt, m_clock.now());

    // Updating a deleted activity leaves it deleted and hidden.
    ASSERT_TRUE(await(repo->updateActivity(activity("C"))).isSuccess());
    EXPECT_TRUE(activities.get("C")->isDeleted);
    EXPECT_FALSE(idsOf(list()).contains("C"));

    EXPECT_EQ(await(repo->deleteActivity("nope")).failure(), DatabaseFailure("Активность не найдена"));
    EXPECT_EQ(await(repo->updateActivity(activity("nope"))).failure(), DatabaseFailure("Активность не найдена"));
    EXPECT_FALSE(activities.containsKey("nope"));
}

// Without a sortOrder the newest instant comes first, whether its creation
// time was given as UTC, with an offset or as local time; an invalid one
// counts as the epoch.
TEST(DataActivitiesListOrder, ComparesCreationInstantsAcrossZonesAndOffsets)
{
    const QDate day(2026, 12, 1);
    QList<Activity> list{
        activity("utc 10:00", std::nullopt, QDateTime(day, QTime(10, 0), Qt::UTC)),
        activity("+10h 19:30", std::nullopt, QDateTime(day, QTime(19, 30), Qt::OffsetFromUTC, 10 * 3600)),
        activity("order 1", 1),
        activity("invalid", std::nullopt, QDateTime()),
        activity("-5h 05:15", std::nullopt, QDateTime(day, QTime(5, 15), Qt::OffsetFromUTC, -5 * 3600)),
        activity("july", std::nullopt, QDateTime(QDate(2026, 7, 1), QTime(12, 0))),
        activity("order 0", 0),
    };
    // In UTC the first three are 05:15 + 5 h = 10:15, then 10:00, then 19:30 - 10 h = 09:30;
    // comparing the clock readings alone would put 19:30 ahead of them. The two with a sortOrder
    // come last, below even the invalid time.
    ActivitiesRepositoryImpl::sortForList(list);
    EXPECT_EQ(idsOf(list), (QStringList{"-5h 05:15", "utc 10:00", "+10h 19:30", "july", "invalid", "order 0", "order 1"}));
}

// Each sent list reads the creation instants of the records it lists:
// those of records written, deleted or added since the last list too.
TEST_F(DataActivitiesRepository, EverySentListKeepsTheNewestFirst)
{
    test::Recorder<Result<QList<Activity>>> watched(repo->watchActivities());
    // Settles before reading, so the last recorded list reflects the writes made so far; back()
    // relies on at least one list having arrived.
    const auto sent = [&] {
        settle();
        return idsOf(watched.values.back().value());
    };
    ASSERT_TRUE(await(repo->addActivity(activity("A", std::nullopt, at(10)))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("B", std::nullopt, at(12)))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("C", std::nullopt, at(11)))).isSuccess());
    EXPECT_EQ(sent(), (QStringList{"B", "C", "A"}));

    ASSERT_TRUE(await(repo->deleteActivity("B")).isSuccess());
    EXPECT_EQ(sent(), (QStringList{"C", "A"}));
    ASSERT_TRUE(await(repo->addActivity(activity("D", std::nullopt, at(9)))).isSuccess());
    ASSERT_TRUE(await(repo->updateActivity(activity("A"))).isSuccess()); // keeps its creation time
    // The update passed 08:00 for A. Had it replaced the stored 10:00, A would fall below D
    // (09:00) and the list would read C, D, A.
    EXPECT_EQ(sent(), (QStringList{"C", "A", "D"}));
    ASSERT_TRUE(await(repo->addActivity(activity("E", std::nullopt, at(13)))).isSuccess());
    EXPECT_EQ(sent(), (QStringList{"E", "C", "A", "D"}));
    EXPECT_EQ(idsOf(list()), sent());
}

TEST_F(DataActivitiesRepository, UpdateKeepsStoredCreationDeletionAndVersion)
{
    Activity a = activity("A");
    a.dueTime = at(9);
    a.repeatEndDate = at(0);
    ASSERT_TRUE(await(repo->addActivity(a)).isSuccess());
    EXPECT_EQ(activities.get("A")->updatedAt, m_clock.now());
    // Server data carries a version; adding again clears it.
    auto versioned = std::make_shared<ActivityModel>(*activities.get("A"));
    versioned->version = 5;
    await(activities.put("A", versioned));

    m_clock.advanceMs(60'000);
    // The reset flags clear the two dates, and the update must then store them as absent rather
    // than fall back to the stored ones. The 23:00 creation time set next is a value it must
    // ignore.
    Activity changed = a.copyWith({.title = "Новое", .resetDueTime = true, .resetRepeatEndDate = true});
    changed.createdAt = at(23);
    test::DebugCapture capture;
    ASSERT_TRUE(await(repo->updateActivity(changed)).isSuccess());
    const auto stored = activities.get("A");
    EXPECT_EQ(stored->title, "Новое");
    EXPECT_EQ(stored->createdAt, at(8));
    EXPECT_EQ(stored->version, 5);
    EXPECT_FALSE(stored->isDeleted);
    EXPECT_FALSE(stored->dueTime.has_value());
    EXPECT_FALSE(stored->repeatEndDate.has_value());
    EXPECT_EQ(stored->updatedAt, m_clock.now());
    EXPECT_EQ(capture.lines(),
              (QStringList{QString::fromUtf8("💾 [Repository] Saving activity to Lodex: id=A, title=\"Новое\", "
                                             "notificationMinutesBefore=null"),
                           QString::fromUtf8("✅ [Repository] Activity saved to Lodex successfully")}));

    ASSERT_TRUE(await(repo->addActivity(changed)).isSuccess());
    EXPECT_FALSE(activities.get("A")->version.has_value());

    // What reads back from the file after a restart.
    repo.reset();
    // A new engine and reopened boxes make list() read what the file holds, not models left in
    // memory.
    makeEngine();
    makeRepository();
    const auto back = list();
    ASSERT_EQ(back.size(), 1);
    EXPECT_FALSE(back[0].repeatEndDate.has_value());
    EXPECT_EQ(back[0].title, "Новое");
}

TEST_F(DataActivitiesRepository, ReorderPlacesOnlyUndatedActivitiesInOneBatch)
{
    Activity x = activity("X", 7);
    x.dueTime = at(9);
    for (const auto& a : {x, activity("Y"), activity("Z"), activity("W", 4)}) {
        ASSERT_TRUE(await(repo->addActivity(a)).isSuccess());
    }
    // Delivers the events of the four adds; left pending, they could reach the watcher and spoil
    // the counts.
    settle();
    test::Recorder<Result<QList<Activity>>> lists(repo->watchActivities());
    settle();
    ASSERT_EQ(lists.values.size(), 1u) << "the deferred first emission";

    m_clock.advanceMs(5000);
    // W listed twice ends with its later position and is written once;
    // "ghost" has no record but still counts a position.
    const QList<Activity> order = {x, activity("W"), activity("Y"), activity("ghost"), activity("Z"), activity("W")};
    ASSERT_TRUE(await(repo->reorderActivities(order)).isSuccess());
    settle();
    // Positions count the undated entries alone: X takes none, so W is 0, Y 1, ghost 2, Z 3 and
    // the second W 4. Counting X would shift each of them by one.
    EXPECT_EQ(activities.get("Y")->sortOrder, 1);
    EXPECT_EQ(activities.get("Z")->sortOrder, 3);
    EXPECT_EQ(activities.get("W")->sortOrder, 4);
    EXPECT_EQ(activities.get("X")->sortOrder, 7) << "a dated activity keeps its place";
    EXPECT_EQ(activities.get("X")->updatedAt, QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    EXPECT_EQ(activities.get("Y")->updatedAt, m_clock.now());
    EXPECT_EQ(lists.values.size(), 1u + 1u) << "one list for the batch, not one per record written";
    EXPECT_EQ(idsOf(lists.values.back().value()), (QStringList{"Y", "Z", "W", "X"}));
}

TEST_F(DataActivitiesRepository, WatchEmitsTheCurrentListFirstAndAgainToOthers)
{
    ASSERT_TRUE(await(repo->addActivity(activity("A"))).isSuccess());
    settle();
    test::Recorder<Result<QList<Activity>>> first(repo->watchActivities());
    EXPECT_TRUE(first.values.empty()) << "deferred, not inside the call";
    settle();
    ASSERT_EQ(first.values.size(), 1u);
    EXPECT_EQ(idsOf(first.values[0].value()), QStringList{"A"});

    test::Recorder<Result<QList<Activity>>> second(repo->watchActivities());
    settle();
    // A new watcher's first list goes to the earlier one too, hence 2 for first and 1 for second.
    // The add of B then reaches both, giving 3 and 2.
    EXPECT_EQ(first.values.size(), 2u);
    EXPECT_EQ(second.values.size(), 1u);

    ASSERT_TRUE(await(repo->addActivity(activity("B"))).isSuccess());
    settle();
    EXPECT_EQ(first.values.size(), 3u);
    EXPECT_EQ(second.values.size(), 2u);
    EXPECT_EQ(second.values.back().value().size(), 2);
}

TEST_F(DataActivitiesRepository, AListMadeAheadIsReadOnlyWhileTheBoxIsUnchanged)
{
    ASSERT_TRUE(await(repo->addActivity(activity("A", 2))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("B", 1))).isSuccess());
    ASSERT_TRUE(await(repo->addActivity(activity("C", std::nullopt, at(10)))).isSuccess());
    settle();
    const QList<Activity> madeHere = list();

    // prepareList makes the list ahead of a read; the next read must match one made on the spot,
    // in content and in order.
    repo->prepareList();
    EXPECT_EQ(list(), madeHere);
    test::Recorder<Result<QList<Activity>>> watcher(repo->watchActivities());
    settle();
    ASSERT_EQ(watcher.values.size(), 1u);
    EXPECT_EQ(watcher.values[0].value(), madeHere) << "the same list, read a second time";

    // Writes that pass the repository by, as a sync's do: each shows in the
    // next read, before its events are delivered.
    struct Case {
        const char* name;
        std::function<void()> write;
        QStringList expected;
    };
    // The cases build on each other, so their order matters: D enters with sortOrder 0 and lands
    // between C, which has none, and B (1); then B goes, then D, and the clear leaves nothing.
    const std::vector<Case> cases = {
        {"a record put", [&] { await(activities.put("D", ActivityModel::fromEntity(activity("D", 0)))); },
         {"C", "D", "B", "A"}},
        {"a record deleted", [&] { await(activities.deleteKey("B")); }, {"C", "D", "A"}},
        {"a record marked deleted",
         [&] { await(activities.put("D", activities.get("D")->copyWith({.isDeleted = true}))); }, {"C", "A"}},
        {"the box cleared", [&] { await(activities.clear()); }, {}},
    };
    for (const auto& c : cases) {
        // Prepares a list that the write then makes stale. Reading before settle is the point: a
        // repository that dropped the list only on the box's event would still return the old one
        // here.
        repo->prepareList();
        c.write();
        EXPECT_EQ(idsOf(list()), c.expected) << c.name;
        settle();
    }
}

TEST_F(DataActivitiesRepository, ExceptionsSaveDeleteAndList)
{
    // updatedAt lies before createdAt and off the fixture's clock, so comparing the whole value
    // below shows that saving does not stamp it.
    const ActivityException e{
        .id = "e1",
        .activityId = "A",
        .originalDate = QDate(2026, 12, 3).startOfDay(),
        .isDeleted = true,
        .createdAt = at(8),
        .updatedAt = at(7),
    };
    test::Recorder<Result<QList<ActivityException>>> lists(repo->watchExceptions());
    settle();
    ASSERT_EQ(lists.values.size(), 1u);
    EXPECT_TRUE(lists.values[0].value().isEmpty());

    ASSERT_TRUE(await(repo->saveException(e)).isSuccess());
    settle();
    ASSERT_EQ(lists.values.size(), 2u);
    EXPECT_EQ(lists.values[1].value(), QList<ActivityException>{e}) << "deleted ones are listed, updatedAt as given";

    ASSERT_TRUE(await(repo->deleteException("e1")).isSuccess());
    settle();
    EXPECT_EQ(lists.values.size(), 3u);
    ASSERT_TRUE(await(repo->deleteException("e1")).isSuccess());
    settle();
    EXPECT_EQ(lists.values.size(), 3u) << "deleting again emits nothing";
}

// One stored exception with an index that names no value must not empty the
// whole list: the deleted occurrences would come back.
TEST_F(DataActivitiesRepository, AnOutOfRangeExceptionIndexCostsOnlyThatRecord)
{
    auto odd = ActivityExceptionModel::fromEntity(ActivityException{
        .id = "e-odd", .activityId = "A", .originalDate = QDate(2026, 12, 4).startOfDay(),
        .createdAt = at(8), .updatedAt = at(8)});
    // Set on the model, which holds a plain number where the entity holds an ActivityType; 9 names
    // none of them.
    odd->overrideType = 9;
    await(exceptions.put("e-odd", odd));
    const ActivityException deleted{.id = "e-del", .activityId = "A", .originalDate = QDate(2026, 12, 3).startOfDay(),
                                    .isDeleted = true, .createdAt = at(8), .updatedAt = at(8)};
    ASSERT_TRUE(await(repo->saveException(deleted)).isSuccess());
    settle();

    test::DebugCapture capture;
    // e-odd stays in the list with its type read as event, so the bad index costs neither its own
    // record nor the other. The capture covers this read alone and expects one warning from it.
    const auto list = repo->exceptionList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, "e-del");
    EXPECT_TRUE(list[0].isDeleted);
    EXPECT_EQ(list[1].overrideType, ActivityType::event);
    EXPECT_EQ(capture.lines(),
              QStringList{QString::fromUtf8("⚠️ [ActivitiesRepository] Exception e-odd has an out-of-range override "
                                            "index; read clamped")});
}

} // namespace
} // namespace orvane
