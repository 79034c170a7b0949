/*
 * Runs the add, update, delete and exception use cases over an in-memory repository and a fake
 * notification platform, and checks that reminders change only after the write succeeded. Each
 * call is driven to its end with QCoro::waitFor, then the outcome is read from the repository's
 * lists and from the platform's pending reminders and call log. The reminder service reads
 * exceptions from that same repository, so a saved exception has to be in the store before its
 * series is renewed.
 */
#include "features/activities/domain/usecases/activity_usecases.h"
#include "fake_notification_platform.h"
#include "core/services/notifications/reminder_ids.h"
#include "support/fake_clock.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

// Adds, updates and deletes go to separate lists and do not affect one another: getActivities
// returns what was added, even after an update or a delete.
class FakeActivitiesRepository final : public ActivitiesRepository {
public:
    // While set, writes fail before they touch a list, except reorderActivities, which ignores it.
    // Reads still succeed. It is copied out, not consumed, so it stays in force until reset.
    std::optional<Failure> failWith;
    QList<Activity> added;
    QList<Activity> updated;
    QStringList deleted;

    QCoro::Task<Result<QList<Activity>>> getActivities() override { co_return QList<Activity>(added); }
    lodex::Stream<Result<QList<Activity>>> watchActivities() override { return m_activities.stream(); }
    QCoro::Task<Result<void>> addActivity(Activity a) override
    {
        if (failWith) {
            co_return Failure(*failWith);
        }
        added.append(a);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> updateActivity(Activity a) override
    {
        if (failWith) {
            co_return Failure(*failWith);
        }
        updated.append(a);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> deleteActivity(QString id) override
    {
        if (failWith) {
            co_return Failure(*failWith);
        }
        deleted.append(id);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> reorderActivities(QList<Activity>) override { co_return Result<void>(); }
    QCoro::Task<Result<QList<ActivityException>>> getExceptions() override
    {
        co_return QList<ActivityException>(exceptions);
    }
    lodex::Stream<Result<QList<ActivityException>>> watchExceptions() override { return m_exceptions.stream(); }
    QCoro::Task<Result<void>> saveException(ActivityException e) override
    {
        if (failWith) {
            co_return Failure(*failWith);
        }
        // Removing before appending keeps one exception per id: a second save of "x1" replaces the
        // first.
        exceptions.removeIf([&](const ActivityException& x) { return x.id == e.id; });
        exceptions.append(e);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> deleteException(QString id) override
    {
        if (failWith) {
            co_return Failure(*failWith);
        }
        // An unknown id removes nothing and still succeeds, which the last test relies on.
        exceptions.removeIf([&](const ActivityException& x) { return x.id == id; });
        co_return Result<void>();
    }

    // Public because the fixture's reminder service reads it directly.
    QList<ActivityException> exceptions;

private:
    lodex::StreamController<Result<QList<Activity>>> m_activities;
    lodex::StreamController<Result<QList<ActivityException>>> m_exceptions;
};

class ServicesActivityUseCases : public ::testing::Test {
protected:
    // The tests build their times in the system's zone and compare in local time, so the platform
    // has to report that same zone.
    void SetUp() override { platform.zoneName = QString::fromUtf8(QTimeZone::systemTimeZoneId()); }

    // A valid one-off task whose reminder falls at 17:45 on 16 December: due at 18:00, less the 15
    // minute lead. Tests change single fields of it to isolate one cause.
    Activity task(const QString& id) const
    {
        Activity a;
        a.id = id;
        a.title = QStringLiteral("Отчёт");
        a.type = ActivityType::task;
        a.dueDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        a.dueTime = QDateTime(QDate(2026, 12, 16), QTime(18, 0));
        a.notificationMinutesBefore = 15;
        a.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
        return a;
    }

    // The default reminder lies 32 hours 45 minutes after this moment, so it is still ahead and
    // can be scheduled.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
    test::FakeNotificationPlatform platform;
    // The reminders read the exceptions the repository holds at the time.
    NotificationService notifications{platform, clock, [this]() -> QCoro::Task<QList<ActivityException>> {
                                          // repository is declared below notifications and does
                                          // not exist yet when this lambda is created. Going
                                          // through this is fine as long as the lambda first runs
                                          // after the fixture is built. It returns a copy, so
                                          // later writes do not alter a list already handed out.
                                          co_return QList<ActivityException>(repository.exceptions);
                                      }};
    FakeActivitiesRepository repository;
    AddActivity add{repository, notifications};
    UpdateActivity update{repository, notifications, clock};
    DeleteActivity remove{repository, notifications};
    SaveActivityException saveException{repository, notifications};
    DeleteActivityException deleteException{repository, notifications};
};

TEST_F(ServicesActivityUseCases, ValidationFailsBeforeTheStoreAndTheReminders)
{
    struct Case {
        QString title;
        QString description;
        QString message;
    };
    // The long texts are one character over their limits, 201 against 200 and 5001 against 5000.
    // Each row but the last breaks one rule; the last breaks two to fix the order of the checks.
    const Case cases[] = {
        {"   ", "", "Название не может быть пустым"},
        {QString(201, QLatin1Char('x')), "", "Название должно содержать максимум 200 символов"},
        {"Ок", QString(5001, QLatin1Char('x')), "Описание должно содержать максимум 5000 символов"},
        {"", QString(5001, QLatin1Char('x')), "Название не может быть пустым"}, // the title's message wins
    };
    for (const auto& c : cases) {
        // The base task has a start and a lead, so a reminder would appear if validation let it
        // through.
        Activity a = task("v");
        a.title = c.title;
        a.description = c.description;
        const auto added = QCoro::waitFor(add.call({a}));
        ASSERT_TRUE(added.isFailure());
        EXPECT_EQ(added.failure(), ValidationFailure(c.message));
        const auto updatedResult = QCoro::waitFor(update.call({a}));
        EXPECT_EQ(updatedResult.failure(), ValidationFailure(c.message));
    }
    EXPECT_TRUE(repository.added.isEmpty());
    EXPECT_TRUE(repository.updated.isEmpty());
    // The log must be empty altogether: a refused update may not even cancel an existing reminder.
    EXPECT_TRUE(platform.calls.isEmpty());
}

TEST_F(ServicesActivityUseCases, AddSchedulesOnlyWithItsOwnStartAndLead)
{
    EXPECT_TRUE(QCoro::waitFor(add.call({task("a")})).isSuccess());
    EXPECT_EQ(platform.pendingFor("a").size(), 1);

    Activity noLead = task("b");
    noLead.notificationMinutesBefore.reset();
    // Has a start and a lead in the override fields alone, which must not count when the activity
    // itself is added.
    Activity overridesOnly = task("c");
    overridesOnly.dueTime.reset();
    overridesOnly.notificationMinutesBefore.reset();
    overridesOnly.overrideDueTime = QDateTime(QDate(2026, 12, 16), QTime(18, 0));
    overridesOnly.overrideNotificationMinutesBefore = 10;
    EXPECT_TRUE(QCoro::waitFor(add.call({noLead})).isSuccess());
    EXPECT_TRUE(QCoro::waitFor(add.call({overridesOnly})).isSuccess());
    // A missing lead or start is no error: all three are stored, and only the first gets a
    // reminder.
    EXPECT_EQ(repository.added.size(), 3);
    EXPECT_TRUE(platform.pendingFor("b").isEmpty());
    EXPECT_TRUE(platform.pendingFor("c").isEmpty());

    repository.failWith = DatabaseFailure(QStringLiteral("Не удалось добавить активность"));
    const auto failed = QCoro::waitFor(add.call({task("d")}));
    EXPECT_EQ(failed.failure(), DatabaseFailure(QStringLiteral("Не удалось добавить активность")));
    EXPECT_TRUE(platform.pendingFor("d").isEmpty());
}

TEST_F(ServicesActivityUseCases, UpdateStampsTheCopyAndRenewsItsReminder)
{
    ASSERT_TRUE(QCoro::waitFor(add.call({task("u")})).isSuccess());
    // Moves time on after the add, so the stamp checked below can come only from the update.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    Activity moved = task("u");
    moved.dueTime = QDateTime(QDate(2026, 12, 16), QTime(20, 0));
    EXPECT_TRUE(QCoro::waitFor(update.call({moved})).isSuccess());
    ASSERT_EQ(repository.updated.size(), 1);
    EXPECT_EQ(repository.updated[0].updatedAt, clock.now());

    const auto pending = platform.pendingFor("u");
    ASSERT_EQ(pending.size(), 1);
    // 20:00 less 15 minutes. With exactly one reminder pending, the earlier one for 17:45 must be
    // gone.
    EXPECT_EQ(pending[0].when.toLocalTime(), QDateTime(QDate(2026, 12, 16), QTime(19, 45)));
    const QString id = QString::number(ReminderIds::oneOff("u"));
    // Both calls use the same id, so a cancel after the schedule would remove the new reminder.
    // The last entries are compared because the add has already scheduled this id once.
    EXPECT_LT(platform.calls.lastIndexOf("cancel " + id), platform.calls.lastIndexOf("schedule " + id));

    // Without a lead: cancelled, nothing new.
    moved.notificationMinutesBefore.reset();
    EXPECT_TRUE(QCoro::waitFor(update.call({moved})).isSuccess());
    EXPECT_TRUE(platform.pendingFor("u").isEmpty());
}

TEST_F(ServicesActivityUseCases, DeleteRefusesAnEmptyIdAndCancelsOnlyOnSuccess)
{
    const auto empty = QCoro::waitFor(remove.call({QString()}));
    EXPECT_EQ(empty.failure(), ValidationFailure(QStringLiteral("ID не может быть пустым")));
    EXPECT_TRUE(repository.deleted.isEmpty());

    ASSERT_TRUE(QCoro::waitFor(add.call({task("x")})).isSuccess());
    repository.failWith = DatabaseFailure(QStringLiteral("Активность не найдена"));
    EXPECT_TRUE(QCoro::waitFor(remove.call({"x"})).isFailure());
    // The activity still exists after a failed delete, so its reminder has to stay.
    EXPECT_EQ(platform.pendingFor("x").size(), 1);

    repository.failWith.reset();
    EXPECT_TRUE(QCoro::waitFor(remove.call({"x"})).isSuccess());
    EXPECT_TRUE(platform.pendingFor("x").isEmpty());
}

// The instants of the pending reminders of one activity, in local time.
QList<QDateTime> reminderTimes(const test::FakeNotificationPlatform& platform, const QString& activityId)
{
    QList<QDateTime> times;
    for (const auto& r : platform.pendingFor(activityId)) {
        times.append(r.when.toLocalTime());
    }
    // Makes the result independent of the order in which the platform lists its reminders.
    std::sort(times.begin(), times.end());
    return times;
}

TEST_F(ServicesActivityUseCases, SavingOrDeletingAnExceptionRenewsItsSeriesAtOnce)
{
    Activity daily = task("series");
    daily.periodicity = ActivityPeriodicity::daily;
    // Starts before the clock's 15 December, so the series is already running and 16 December is
    // one of its days.
    daily.dueDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    Activity split = daily;
    split.id = QStringLiteral("later-part");
    // Links this part to the series, so an exception saved for "series" must renew it too. The
    // third activity has the same times but no link and serves as the control.
    split.rootSeriesId = QStringLiteral("series");
    Activity other = daily;
    other.id = QStringLiteral("other");
    for (const Activity& a : {daily, split, other}) {
        ASSERT_TRUE(QCoro::waitFor(add.call({a})).isSuccess());
    }
    const QDateTime usual(QDate(2026, 12, 16), QTime(17, 45));
    ASSERT_TRUE(reminderTimes(platform, "series").contains(usual));
    // Taken after the three adds, so the loop below looks only at calls made by saving the
    // exception.
    const qsizetype callsBefore = platform.calls.size();

    ActivityException moved;
    moved.id = QStringLiteral("x1");
    moved.activityId = QStringLiteral("series");
    // Names the occurrence being changed; the override then moves it from 18:00 to 20:00. The lead
    // stays 15 minutes, so its reminder goes from 17:45 to 19:45.
    moved.originalDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
    moved.overrideDueTime = QDateTime(QDate(2026, 12, 16), QTime(20, 0));
    ASSERT_TRUE(QCoro::waitFor(saveException.call({moved})).isSuccess());
    const QDateTime movedAt(QDate(2026, 12, 16), QTime(19, 45));
    for (const char* id : {"series", "later-part"}) {
        SCOPED_TRACE(id);
        const auto times = reminderTimes(platform, QString::fromUtf8(id));
        EXPECT_TRUE(times.contains(movedAt));
        EXPECT_FALSE(times.contains(usual));
    }
    // Another series is left alone.
    EXPECT_TRUE(reminderTimes(platform, "other").contains(usual));
    // Pending reminders alone would not show a cancel followed by an identical schedule, so the
    // call log is searched for the other series' id on that day.
    for (qsizetype i = callsBefore; i < platform.calls.size(); ++i) {
        EXPECT_FALSE(platform.calls[i].contains(QString::number(ReminderIds::occurrence("other", QDate(2026, 12, 16)))));
    }

    // Deleting the occurrence, then the exception that deleted it.
    moved.isDeleted = true;
    // The override time is still set, but the deletion wins: neither 19:45 nor 17:45 may remain.
    ASSERT_TRUE(QCoro::waitFor(saveException.call({moved})).isSuccess());
    EXPECT_FALSE(reminderTimes(platform, "series").contains(movedAt));
    EXPECT_FALSE(reminderTimes(platform, "series").contains(usual));
    // The call carries only the exception's id, so the series to renew has to be learned from the
    // stored exception, which is gone once the delete is done.
    ASSERT_TRUE(QCoro::waitFor(deleteException.call({QStringLiteral("x1")})).isSuccess());
    EXPECT_TRUE(reminderTimes(platform, "series").contains(usual));
    EXPECT_TRUE(reminderTimes(platform, "later-part").contains(usual));
}

TEST_F(ServicesActivityUseCases, AFailedOrUnknownExceptionWriteLeavesTheReminders)
{
    Activity daily = task("series");
    daily.periodicity = ActivityPeriodicity::daily;
    ASSERT_TRUE(QCoro::waitFor(add.call({daily})).isSuccess());
    // Copied after the add, so any later cancel or schedule makes the logs differ.
    const QStringList before = platform.calls;

    ActivityException moved;
    moved.id = QStringLiteral("x1");
    moved.activityId = QStringLiteral("series");
    moved.originalDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
    moved.overrideDueTime = QDateTime(QDate(2026, 12, 16), QTime(20, 0));
    repository.failWith = DatabaseFailure(QStringLiteral("Не удалось сохранить исключение"));
    EXPECT_TRUE(QCoro::waitFor(saveException.call({moved})).isFailure());
    // The failed save stored nothing, so this failure comes from failWith and not from the missing
    // "x1".
    EXPECT_TRUE(QCoro::waitFor(deleteException.call({QStringLiteral("x1")})).isFailure());
    repository.failWith.reset();
    // No stored exception of that id: no series to renew.
    EXPECT_TRUE(QCoro::waitFor(deleteException.call({QStringLiteral("nothing")})).isSuccess());
    EXPECT_EQ(platform.calls, before);
}

} // namespace
} // namespace orvane
