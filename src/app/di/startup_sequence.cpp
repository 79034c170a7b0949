/*
 * Runs start-up as one coroutine whose frame owns the steps and lends them by reference to the
 * helpers below. Errors of the toolkit, orientation, date and store steps leave through the
 * returned task. Once the registry is filled, each stage is guarded separately, so one that fails
 * costs a warning and the next still runs.
 */
#include "app/di/startup_sequence.h"

#include "app/di/reminder_renewal.h"

#include <exception>

namespace orvane {

namespace {

// Runs one guarded step: a failure becomes a warning of the "Main" logger.
// Callers pass named callables: g++ 12 destroys a lambda written inside a
// co_await expression twice.
QCoro::Task<> guarded(QString warning, std::function<QCoro::Task<>()> body)
{
    std::exception_ptr failure;
    try {
        // The call is inside the try too, so a step that throws before returning a task, or an
        // empty one, is also caught.
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        mainLogger().warning(warning, describeError(failure));
    }
}

QCoro::Task<> reminders(StartupSteps& steps)
{
    co_await steps.ensureNotificationsInitialized();
    const bool granted = co_await steps.requestNotificationPermissions();
    // A refusal is only logged; the renewal check still runs.
    if (!granted) {
        mainLogger().warning(QStringLiteral("Notification permissions denied"));
    }
    const std::function<QCoro::Task<>()> checkRenewal = [&steps] {
        return checkReminderRenewal(steps.getActivities, steps.rescheduleRemindersIfNeeded);
    };
    // This inner guard gives a failed renewal check its own warning, apart from the one for failed
    // initialisation.
    co_await guarded(QStringLiteral("Failed to reschedule notifications on startup"), checkRenewal);
}

QCoro::Task<> socketForSignedInUser(StartupSteps& steps)
{
    const bool authenticated = co_await steps.isAuthenticated();
    const bool guest = co_await steps.isGuestMode();
    // A guest gets no socket even when authenticated is true.
    if (!authenticated || guest) {
        co_return;
    }
    const bool syncEnabled = co_await steps.isSyncEnabled();
    if (!syncEnabled) {
        co_return;
    }
    // The handlers are in place before connecting, so an early connection notice finds them.
    steps.wireWebSocketCallbacks();
    steps.connectWebSocket();
    steps.startOrdinarySync();
}

} // namespace

QCoro::Task<> runStartup(StartupSteps steps)
{
    steps.initToolkit();
    co_await steps.preferPortraitOrientations();
    co_await steps.loadDateFormatting();
    co_await steps.initStore();

    co_await guarded(QStringLiteral("Error closing Lodex boxes"), steps.closeOpenBoxes);

    std::exception_ptr registrationFailure;
    try {
        co_await steps.initDependencies();
    } catch (...) {
        registrationFailure = std::current_exception();
    }
    if (registrationFailure) {
        // The error travels on to the caller; C++ keeps no stack trace, so
        // the "StackTrace:" line is left out.
        mainLogger().error(QStringLiteral("Failed to initialize dependencies"),
                           describeError(registrationFailure));
        std::rethrow_exception(registrationFailure);
    }

    // Capturing steps by reference works because this frame awaits both stages before it ends.
    const std::function<QCoro::Task<>()> remindersStep = [&steps] { return reminders(steps); };
    const std::function<QCoro::Task<>()> socketStep = [&steps] { return socketForSignedInUser(steps); };
    co_await guarded(QStringLiteral("Failed to load seed data"), steps.loadSeedData);
    co_await guarded(QStringLiteral("Failed to initialize notifications"), remindersStep);
    co_await guarded(QStringLiteral("Failed to initialize SyncService"), steps.initSync);
    co_await guarded(QStringLiteral("Failed to wire WebSocket for existing session"), socketStep);

    // Not guarded: an error from here reaches the caller.
    steps.runApp();
}

} // namespace orvane
