#include "features/activities/domain/usecases/activity_usecases.h"

#include "core/utils/validators.h"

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

} // namespace orvane
