#include "app/di/reminder_renewal.h"

namespace orvane {

namespace {

// Holds the renewal callable in its own frame, so that whatever it holds
// lives as long as the task it started.
QCoro::Task<> renewDetached(ReminderRenewal renew, QList<Activity> activities)
{
    co_await renew(std::move(activities));
}

} // namespace

const Logger& mainLogger()
{
    static const Logger logger(QStringLiteral("Main"));
    return logger;
}

QString describeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<> checkReminderRenewal(ActivitiesReader read, ReminderRenewal renew)
{
    Result<QList<Activity>> activities = co_await read();
    if (activities.isFailure()) {
        mainLogger().warning(QStringLiteral("Failed to get activities for rescheduling: ")
                             + activities.failure().toString());
        co_return;
    }
    renewDetached(std::move(renew), std::move(activities).value());
}

} // namespace orvane
