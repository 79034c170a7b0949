/*
 * Gives callers one object per operation on activities and their exceptions, all working through
 * an ActivitiesRepository. The activity writes reject bad input before they reach the repository,
 * and a successful write then starts reminder work that runs on after the result is returned. The
 * objects hold references, so the repository, the notification service and the clock must outlive
 * both them and the work they started.
 */
#pragma once

#include "core/services/notification_service.h"
#include "core/usecases/usecase.h"
#include "core/utils/clock.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/activities/domain/usecases/activity_params.h"

namespace orvane {

// The three activity writes that validate and keep reminders in step with
// the stored record. Reminder calls are started, not awaited, and never
// change the result.
class AddActivity final : public UseCase<void, AddActivityParams> {
public:
    AddActivity(ActivitiesRepository& repository, NotificationService& notifications)
        : m_repository(repository), m_notifications(notifications)
    {
    }
    // Checks the title, then the description, and returns the first failure with nothing stored. A
    // reminder is scheduled only after a successful store, and only when the activity has both a
    // dueTime and a notificationMinutesBefore.
    QCoro::Task<Result<void>> call(AddActivityParams params) override;

private:
    ActivitiesRepository& m_repository;
    NotificationService& m_notifications;
};

class UpdateActivity final : public UseCase<void, UpdateActivityParams> {
public:
    UpdateActivity(ActivitiesRepository& repository, NotificationService& notifications, const Clock& clock)
        : m_repository(repository), m_notifications(notifications), m_clock(clock)
    {
    }
    // Stores a copy whose updatedAt comes from the clock, whatever the caller had put there. The
    // old reminder is cancelled even when no new one follows, so an activity that lost its start
    // or lead is no longer reminded.
    QCoro::Task<Result<void>> call(UpdateActivityParams params) override;

private:
    ActivitiesRepository& m_repository;
    NotificationService& m_notifications;
    const Clock& m_clock;
};

class DeleteActivity final : public UseCase<void, DeleteActivityParams> {
public:
    DeleteActivity(ActivitiesRepository& repository, NotificationService& notifications)
        : m_repository(repository), m_notifications(notifications)
    {
    }
    // An empty id gives a ValidationFailure. The reminder is cancelled after the delete succeeds,
    // so a failed delete leaves it in place.
    QCoro::Task<Result<void>> call(DeleteActivityParams params) override;

private:
    ActivitiesRepository& m_repository;
    NotificationService& m_notifications;
};

// Pass-throughs: each hands its argument to one repository operation and
// gives back its result unchanged.
class GetActivities final : public UseCase<QList<Activity>, NoParams> {
public:
    explicit GetActivities(ActivitiesRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<QList<Activity>>> call(NoParams) override { return m_repository.getActivities(); }

private:
    ActivitiesRepository& m_repository;
};

class WatchActivities final : public StreamUseCase<Result<QList<Activity>>, NoParams> {
public:
    explicit WatchActivities(ActivitiesRepository& repository) : m_repository(repository) { }
    lodex::Stream<Result<QList<Activity>>> call(NoParams) override { return m_repository.watchActivities(); }

private:
    ActivitiesRepository& m_repository;
};

class ReorderActivities final : public UseCase<void, QList<Activity>> {
public:
    explicit ReorderActivities(ActivitiesRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(QList<Activity> activities) override
    {
        return m_repository.reorderActivities(std::move(activities));
    }

private:
    ActivitiesRepository& m_repository;
};

// The two exception writes renew the reminders of the exception's series
// at once, so that a moved or deleted occurrence is reminded as it now
// stands, not as it stood until the next renewal.
class SaveActivityException final : public UseCase<void, SaveActivityExceptionParams> {
public:
    SaveActivityException(ActivitiesRepository& repository, NotificationService& notifications)
        : m_repository(repository), m_notifications(notifications)
    {
    }
    // Notes the activityId before the exception is moved into the repository, because the renewal
    // needs it afterwards. The renewal skips activities that do not recur, occurrences split off
    // the series included.
    QCoro::Task<Result<void>> call(SaveActivityExceptionParams params) override;

private:
    ActivitiesRepository& m_repository;
    NotificationService& m_notifications;
};

class DeleteActivityException final : public UseCase<void, DeleteActivityExceptionParams> {
public:
    DeleteActivityException(ActivitiesRepository& repository, NotificationService& notifications)
        : m_repository(repository), m_notifications(notifications)
    {
    }
    // Reads the exceptions before deleting, to learn which series the id belongs to. If that read
    // fails or the id is not found, the delete still goes ahead but no reminders are renewed.
    QCoro::Task<Result<void>> call(DeleteActivityExceptionParams params) override;

private:
    ActivitiesRepository& m_repository;
    NotificationService& m_notifications;
};

class WatchActivityExceptions final : public StreamUseCase<Result<QList<ActivityException>>, NoParams> {
public:
    explicit WatchActivityExceptions(ActivitiesRepository& repository) : m_repository(repository) { }
    lodex::Stream<Result<QList<ActivityException>>> call(NoParams) override
    {
        return m_repository.watchExceptions();
    }

private:
    ActivitiesRepository& m_repository;
};

} // namespace orvane
