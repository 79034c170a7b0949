/*
 * Turns application and window events into lifecycle states and runs the work tied to them. Both
 * sources pass through report(), which drops a repeated state and hands a new one to
 * stateChanged(). Coming back starts a sync and a reminder check, and pausing flushes the sync. A
 * separate entry, dataApplied(), reloads the holders. Calling an empty std::function throws, so
 * the callables invoked here must be set.
 */
#include "app/shell/app_lifecycle.h"

#include "app/di/reminder_renewal.h"

#include <QGuiApplication>

#include <exception>

namespace orvane {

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
    // Reached only for a value outside the listed ones; inactive triggers no work.
    return State::inactive;
}

void AppLifecycle::stateChanged(State state)
{
    switch (state) {
    case State::resumed:
        m_services.scheduleAutoSync();
        // The returned task is dropped, so the check finishes on its own later and its errors have
        // to be handled inside the coroutine.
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

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    report(fromApplicationState(state));
}

void AppLifecycle::windowVisibilityChanged(QWindow::Visibility visibility)
{
    switch (visibility) {
    case QWindow::Minimized:
        report(State::paused);
        break;
    case QWindow::Hidden:
        break;
    case QWindow::AutomaticVisibility:
    case QWindow::Windowed:
    case QWindow::Maximized:
    case QWindow::FullScreen:
        // Becoming visible counts as a return only after a pause. For example, minimising reports
        // paused and flushes; restoring reports resumed and syncs; an activation that follows is
        // resumed again and is dropped. A window first shown while the state is resumed does
        // nothing.
        if (m_reported == State::paused) {
            report(State::resumed);
        }
        break;
    }
}

void AppLifecycle::watch(QGuiApplication& application, QWindow& window)
{
    connect(&application, &QGuiApplication::applicationStateChanged, this,
            &AppLifecycle::applicationStateChanged);
    connect(&window, &QWindow::visibilityChanged, this, &AppLifecycle::windowVisibilityChanged);
}

void AppLifecycle::report(State state)
{
    if (state == m_reported) {
        return;
    }
    // Stored before the work starts, so a report of the same state made during that work is
    // dropped too.
    m_reported = state;
    stateChanged(state);
}

QCoro::Task<> AppLifecycle::rescheduleNotificationsIfNeeded()
{
    // The callables are copied into the check's frame: the lifecycle object
    // may go while the read is under way.
    std::exception_ptr error;
    try {
        // After this await no member is read, since the object may be gone by then; keep it so
        // when adding code below.
        co_await checkReminderRenewal(m_services.getActivities, m_services.rescheduleRemindersIfNeeded);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        mainLogger().warning(QStringLiteral("Failed to reschedule notifications on app resume"),
                             describeError(error));
    }
}

void AppLifecycle::dataApplied()
{
    m_services.reloadActivities();
    m_services.reloadKnowledge();
    m_services.reloadTags();
}

} // namespace orvane
