#include "features/activities/domain/usecases/activity_usecases.h"

#include "core/utils/validators.h"
#include "features/activities/domain/entities/activity_occurrence.h"

namespace orvane {

namespace {

std::optional<Failure> validate(const Activity& activity)
{
    if (auto message = Validators::validateTitle(activity.title)) {
        return ValidationFailure(*message);
    }
    if (auto message = Validators::validateDescription(activity.description)) {
        return ValidationFailure(*message);
    }
    return std::nullopt;
}

// Only the activity's own start and lead count here, not the overrides.
bool wantsReminder(const Activity& activity)
{
    return activity.dueTime.has_value() && activity.notificationMinutesBefore.has_value();
}

// Started and left running: the task object may go, the work goes on.
void start(QCoro::Task<> task)
{
    (void)task;
}

// Cancels and schedules again the reminders of every recurring member of
// the series, one after another; the notification service logs its own
// failures, and a failed read leaves the reminders as they were.
QCoro::Task<> rescheduleSeries(ActivitiesRepository& repository, NotificationService& notifications,
                               QString seriesId)
{
    auto loading = repository.getActivities();
    const Result<QList<Activity>> activities = co_await loading;
    if (activities.isFailure()) {
        co_return;
    }
    for (const Activity& activity : activities.value()) {
        if (activity.periodicity == ActivityPeriodicity::none || ActivityOccurrence::seriesId(activity) != seriesId) {
            continue;
        }
        auto cancelling = notifications.cancelActivityNotification(activity.id);
        co_await cancelling;
        if (wantsReminder(activity)) {
            auto scheduling = notifications.scheduleActivityNotification(activity);
            co_await scheduling;
        }
    }
}

} // namespace

QCoro::Task<Result<void>> AddActivity::call(AddActivityParams params)
{
    if (auto failure = validate(params.activity)) {
        co_return *failure;
    }
    auto adding = m_repository.addActivity(params.activity);
    Result<void> result = co_await adding;
    if (result.isSuccess() && wantsReminder(params.activity)) {
        start(m_notifications.scheduleActivityNotification(params.activity));
    }
    co_return result;
}

QCoro::Task<Result<void>> UpdateActivity::call(UpdateActivityParams params)
{
    if (auto failure = validate(params.activity)) {
        co_return *failure;
    }
    ActivityChanges changes;
    changes.updatedAt = m_clock.now();
    const Activity stamped = params.activity.copyWith(changes);
    auto updating = m_repository.updateActivity(stamped);
    Result<void> result = co_await updating;
    if (result.isSuccess()) {
        // The service runs platform requests in the order they are started,
        // so this cancel lands before the schedule below.
        start(m_notifications.cancelActivityNotification(stamped.id));
        if (wantsReminder(stamped)) {
            start(m_notifications.scheduleActivityNotification(stamped));
        }
    }
    co_return result;
}

QCoro::Task<Result<void>> DeleteActivity::call(DeleteActivityParams params)
{
    if (params.id.isEmpty()) {
        co_return ValidationFailure(QStringLiteral("ID не может быть пустым"));
    }
    auto deleting = m_repository.deleteActivity(params.id);
    Result<void> result = co_await deleting;
    if (result.isSuccess()) {
        start(m_notifications.cancelActivityNotification(params.id));
    }
    co_return result;
}

QCoro::Task<Result<void>> SaveActivityException::call(SaveActivityExceptionParams params)
{
    const QString seriesId = params.exception.activityId;
    auto saving = m_repository.saveException(std::move(params.exception));
    Result<void> result = co_await saving;
    if (result.isSuccess()) {
        start(rescheduleSeries(m_repository, m_notifications, seriesId));
    }
    co_return result;
}

QCoro::Task<Result<void>> DeleteActivityException::call(DeleteActivityExceptionParams params)
{
    // The series is known only while the exception is still stored.
    auto reading = m_repository.getExceptions();
    const Result<QList<ActivityException>> before = co_await reading;
    std::optional<QString> seriesId;
    for (const auto& e : before.valueOr({})) {
        if (e.id == params.id) {
            seriesId = e.activityId;
            break;
        }
    }
    auto deleting = m_repository.deleteException(params.id);
    Result<void> result = co_await deleting;
    if (result.isSuccess() && seriesId) {
        start(rescheduleSeries(m_repository, m_notifications, *seriesId));
    }
    co_return result;
}

} // namespace orvane
