/*
 * Feeds ActivitiesBloc events and stream values by hand and checks the state it reaches after each
 * one. Commands go in through bloc.add and pass through the use cases to the fake repository,
 * while lists and exceptions come back only when a test adds them to the fake's stream
 * controllers. The checks follow their calls with no event loop run between, so the tests need
 * events and stream values to be handled synchronously.
 */
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "fake_notification_platform.h"
#include "support/activity_use_case_set.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// No write feeds the streams, so a stored change reaches the bloc only as a list the test adds
// itself.
class FakeRepository final : public ActivitiesRepository {
public:
    QStringList failUpdateOf;
    QStringList updated;
    lodex::StreamController<Result<QList<Activity>>> activities;
    lodex::StreamController<Result<QList<ActivityException>>> exceptions;

    QCoro::Task<Result<QList<Activity>>> getActivities() override { co_return QList<Activity>{}; }
    lodex::Stream<Result<QList<Activity>>> watchActivities() override { return activities.stream(); }
    QCoro::Task<Result<void>> addActivity(Activity) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> updateActivity(Activity a) override
    {
        // The refusal comes before the id is recorded, so updated holds just the ids that
        // succeeded, in call order.
        if (failUpdateOf.contains(a.id)) {
            co_return DatabaseFailure("Не удалось обновить активность");
        }
        updated.append(a.id);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> deleteActivity(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> reorderActivities(QList<Activity>) override { co_return Result<void>(); }
    QCoro::Task<Result<QList<ActivityException>>> getExceptions() override { co_return QList<ActivityException>{}; }
    lodex::Stream<Result<QList<ActivityException>>> watchExceptions() override { return exceptions.stream(); }
    QCoro::Task<Result<void>> saveException(ActivityException) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteException(QString) override { co_return Result<void>(); }
};

// Equal ids give equal activities, so tests rebuild an expected value instead of keeping the one
// they sent.
Activity named(const QString& id)
{
    Activity a;
    a.id = id;
    a.title = QStringLiteral("Дело ") + id;
    return a;
}

class ServicesActivitiesBloc : public ::testing::Test {
protected:
    // Order matters: notifications, useCases and bloc are built from members above them, and
    // destruction runs in reverse, so the bloc goes first.
    test::FakeClock clock;
    test::FakeNotificationPlatform platform;
    NotificationService notifications{platform, clock};
    FakeRepository repository;
    test::ActivityUseCaseSet useCases{repository, notifications, clock};
    ActivitiesBloc bloc{useCases.refs()};
};

TEST_F(ServicesActivitiesBloc, ListsExceptionsAndAFailureThatKeepsTheExceptions)
{
    bloc.add(WatchActivitiesEvent{});
    bloc.add(WatchActivityExceptionsEvent{});
    EXPECT_EQ(bloc.state(), ActivitiesState(ActivitiesLoading{}));
    ActivityException moved;
    moved.id = "x1";
    moved.activityId = "a";
    repository.exceptions.add(QList<ActivityException>{moved}); // before the first list: dropped
    EXPECT_EQ(bloc.state(), ActivitiesState(ActivitiesLoading{}));

    repository.activities.add(QList<Activity>{named("a")});
    repository.exceptions.add(QList<ActivityException>{moved});
    const ActivitiesLoaded loaded{{named("a")}, {named("a")}, {moved}};
    EXPECT_EQ(bloc.state(), ActivitiesState(loaded));

    // Three spaces count as no title. The error replaces the loaded state, yet the lists must
    // survive it.
    Activity blank = named("b");
    blank.title = "   ";
    bloc.add(AddActivityEvent{blank});
    EXPECT_EQ(bloc.state(), ActivitiesState(ActivitiesError{"Название не может быть пустым", {}}));
    // A view made now still shows what is stored, and a series edit finds
    // the series and its exceptions.
    const ActivitiesSnapshot kept = snapshotOf(bloc.state());
    EXPECT_EQ(kept.activities, QList<Activity>{named("a")});
    EXPECT_EQ(kept.exceptions, QList<ActivityException>{moved});
    EXPECT_TRUE(bloc.holdsLists());
    // The next list comes back with the exceptions it had.
    repository.activities.add(QList<Activity>{named("a"), named("c")});
    // Points into the bloc's own state, so read it before another event or stream value replaces
    // that state. The exceptions stream sent nothing since the error, so the exceptions found here
    // are the ones the bloc kept.
    const auto* after = std::get_if<ActivitiesLoaded>(&bloc.state());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->exceptions, QList<ActivityException>{moved});
    EXPECT_EQ(after->filteredActivities, after->activities);

    bloc.close();
    EXPECT_FALSE(repository.activities.hasListeners());
    EXPECT_FALSE(repository.exceptions.hasListeners());
}

TEST_F(ServicesActivitiesBloc, BatchStopsAtTheFirstFailureAndNeedsALoadedState)
{
    bloc.add(BatchUpdateActivitiesEvent{{named("a")}}); // not loaded: dropped
    EXPECT_TRUE(repository.updated.isEmpty());
    bloc.add(WatchActivitiesEvent{});
    repository.activities.add(QList<Activity>{});
    repository.failUpdateOf = {"b"};
    // a is stored, b is refused and c is never tried, so updated ends as just a. The first write
    // is not undone, and b's failure message becomes the state.
    bloc.add(BatchUpdateActivitiesEvent{{named("a"), named("b"), named("c")}});
    EXPECT_EQ(repository.updated, QStringList{"a"});
    EXPECT_EQ(bloc.state(), ActivitiesState(ActivitiesError{"Не удалось обновить активность", {}}));
}

} // namespace
} // namespace orvane
