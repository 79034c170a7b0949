#include "app/shell/app_lifecycle.h"

#include "core/utils/logger.h"

#include <exception>

namespace orvane {

namespace {

const Logger& mainLogger()
{
    static const Logger logger(QStringLiteral("Main"));
    return logger;
}

// Holds the renewal callable in its own frame, so that it lives as long as
// the task that it started.
QCoro::Task<> renewDetached(std::function<QCoro::Task<>(QList<Activity>)> renew, QList<Activity> activities)
{
    co_await renew(std::move(activities));
}

} // namespace

AppLifecycle::AppLifecycle(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

AppLifecycle::State AppLifecycle::fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return State::resumed;
    case Qt::ApplicationInactive:
        return State::inactive;
    case Qt::ApplicationHidden:
        return State::hidden;
    case Qt::ApplicationSuspended:
        return State::paused;
    }
    return State::inactive;
}

void AppLifecycle::stateChanged(State state)
{
    switch (state) {
    case State::resumed:
        m_services.scheduleAutoSync();
        rescheduleNotificationsIfNeeded();
        break;
    case State::paused:
        m_services.flushSync();
        break;
    case State::inactive:
    case State::hidden:
    case State::detached:
        break;
    }
}

QCoro::Task<> AppLifecycle::rescheduleNotificationsIfNeeded()
{
    // Copied: the lifecycle object may go while the read is under way.
    auto getActivities = m_services.getActivities;
    auto renew = m_services.rescheduleRemindersIfNeeded;
    std::exception_ptr error;
    try {
        Result<QList<Activity>> activities = co_await getActivities();
        if (activities.isFailure()) {
            mainLogger().warning(QStringLiteral("Failed to get activities for rescheduling: ")
                                 + activities.failure().toString());
            co_return;
        }
        renewDetached(renew, std::move(activities).value());
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        QString text = QStringLiteral("unknown error");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        mainLogger().warning(QStringLiteral("Failed to reschedule notifications on app resume"), text);
    }
}

void AppLifecycle::dataApplied()
{
    m_services.reloadActivities();
    m_services.reloadKnowledge();
    m_services.reloadTags();
}

} // namespace orvane
