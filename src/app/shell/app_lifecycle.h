#pragma once

#include "core/error/result.h"
#include "features/activities/domain/entities/activity.h"

#include <QList>
#include <QObject>
#include <QWindow>

#include <QCoroTask>

#include <functional>

class QGuiApplication;

namespace orvane {

// What the root application object does when the application comes back or
// goes away, and when the sync service has applied server data. The services
// are reached through callables that look them up in the registry at each
// call.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    enum class State { resumed, inactive, hidden, paused, detached };
    Q_ENUM(State)

    struct Services {
        std::function<void()> scheduleAutoSync;
        // Started without waiting.
        std::function<void()> flushSync;
        std::function<QCoro::Task<Result<QList<Activity>>>()> getActivities;
        // Asks whether reminders need renewing and renews them; started
        // without waiting, it reports its own failures.
        std::function<QCoro::Task<>(QList<Activity>)> rescheduleRemindersIfNeeded;
        // The reloads after server data was applied, in this order.
        std::function<void()> reloadActivities;
        std::function<void()> reloadKnowledge;
        std::function<void()> reloadTags;
    };

    explicit AppLifecycle(Services services, QObject* parent = nullptr);

    // The toolkit's application state as a lifecycle state: active is
    // resumed, suspended is paused.
    static State fromApplicationState(Qt::ApplicationState state);

    // resumed: an automatic synchronisation, then the reminder check without
    // waiting for it; paused: flush the pending synchronisation; any other
    // state: nothing.
    void stateChanged(State state);

    // What the program's window and application report. A desktop window
    // is never suspended: minimising it pauses, restoring it resumes. A
    // state reported twice in a row (restoring also activates the
    // application) acts once.
    void applicationStateChanged(Qt::ApplicationState state);
    void windowVisibilityChanged(QWindow::Visibility visibility);
    // Follows both from now on.
    void watch(QGuiApplication& application, QWindow& window);

    // Reads the activities and starts the renewal; a failure, or an error
    // while reading, is a warning of the "Main" logger and nothing else.
    QCoro::Task<> rescheduleNotificationsIfNeeded();

    // One reload each for the activities, knowledge and tags holders.
    void dataApplied();

private:
    void report(State state);

    Services m_services;
    // The program starts in the foreground.
    State m_reported = State::resumed;
};

} // namespace orvane
