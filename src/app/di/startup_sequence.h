#pragma once

#include "core/error/result.h"
#include "core/utils/logger.h"
#include "features/activities/domain/entities/activity.h"

#include <QList>

#include <QCoroTask>

#include <functional>

namespace orvane {

// The program's start-up, step by step, with every step handed in so that
// tests can fail any of them. The program's main fills the steps with the
// real toolkit, store, registry and services.
struct StartupSteps {
    using Step = std::function<QCoro::Task<>()>;
    using Question = std::function<QCoro::Task<bool>()>;

    // 1 to 4 are not guarded: a failure ends start-up before any window.
    std::function<void()> initToolkit;
    Step preferPortraitOrientations;
    Step loadDateFormatting;
    Step initStore;
    // 5: closes every open box; a failure is only logged.
    Step closeOpenBoxes;
    // 6: fills the registry; a failure ends start-up and is passed on.
    Step initDependencies;
    // 7: has nothing to do in this program.
    Step loadSeedData;

    // 8: reminders. ensureNotificationsInitialized looks the service up (its
    // first lookup creates it) and waits for its initialisation.
    Step ensureNotificationsInitialized;
    Question requestNotificationPermissions;
    std::function<QCoro::Task<Result<QList<Activity>>>()> getActivities;
    // Started without waiting; its own failures are its own business.
    std::function<QCoro::Task<>(QList<Activity>)> rescheduleRemindersIfNeeded;

    // 9: starts the sync queue's box watchers.
    Step initSync;

    // 10: the socket of a user who is already signed in.
    Question isAuthenticated;
    Question isGuestMode;
    Question isSyncEnabled;
    // Hands the sync service's callbacks to the socket link.
    std::function<void()> wireWebSocketCallbacks;
    // Both started without waiting.
    std::function<void()> connectWebSocket;
    std::function<void()> startOrdinarySync;

    // 11: the root application object.
    std::function<void()> runApp;
};

// Runs the steps in order on the UI thread, each awaited before the next.
// Every guarded failure is logged under "Main" and start-up goes on; a
// failure of the dependency registration is logged as an error and passed
// on, and nothing after it runs.
QCoro::Task<> runStartup(StartupSteps steps);

} // namespace orvane
