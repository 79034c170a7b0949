/*
 * Runs the reminder tools as coroutines of one shape: find the services through the context, await
 * them, check that the section is still there, then show a message or a dialog. A missing service
 * is thrown by lookUp and caught in the tool's own try block. A request the platform could not
 * carry out comes back as a value instead, in NotificationOutcome or PendingNotifications, and its
 * reason is shown, except for a failed delivery check, which has a fixed warning.
 */
#include "features/settings/presentation/mixins/notification_settings_mixin.h"

#include "core/services/notification_service.h"
#include "core/services/page_services.h"
#include "core/utils/logger.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/domain/repositories/activities_repository.h"

#include <stdexcept>

namespace orvane {

namespace {

// The service, or the error a tool shows for a program that has none.
template <typename Service>
std::shared_ptr<Service> lookUp(const QPointer<SettingsToolContext>& context,
                                std::shared_ptr<Service> (PageServices::*service)(), const char* missing)
{
    // A null context and one without services end the same way, so a caller that gets past lookUp
    // had a live context at that moment.
    PageServices* services = context ? context->services() : nullptr;
    if (services == nullptr) {
        throw std::runtime_error("no services");
    }
    std::shared_ptr<Service> found = (services->*service)();
    if (!found) {
        throw std::runtime_error(missing);
    }
    // Callers keep this shared_ptr in their coroutine frame, which holds the service alive across
    // their awaits.
    return found;
}

std::shared_ptr<NotificationService> notifications(const QPointer<SettingsToolContext>& context)
{
    return lookUp(context, &PageServices::notificationService, "no notification service");
}

const Logger& toolLog()
{
    static const Logger log(QStringLiteral("NotificationSettings"));
    return log;
}

void reportError(const QPointer<SettingsToolContext>& context, const QString& reason)
{
    // Checked here so that catch blocks can report without a check of their own, even when the
    // section went away during an await.
    if (SettingsToolContext::mounted(context)) {
        context->showMessage(SnackbarQueue::Error, QStringLiteral("Ошибка: ") + reason);
    }
}

void reportError(const QPointer<SettingsToolContext>& context, const std::exception& error)
{
    reportError(context, QString::fromUtf8(error.what()));
}

// A test or reschedule that the platform did not carry out shows its
// reason; one that it did, its own success message.
void report(const QPointer<SettingsToolContext>& context, const NotificationOutcome& outcome,
            const QString& success, int durationMs)
{
    if (!SettingsToolContext::mounted(context)) {
        return;
    }
    if (outcome.ok()) {
        context->showMessage(SnackbarQueue::Success, success, durationMs);
    } else {
        // A failed outcome must carry its error, since it is dereferenced without a further check.
        reportError(context, *outcome.error);
    }
}

} // namespace

QCoro::Task<> NotificationSettingsMixin::requestNotificationPermissions(QPointer<SettingsToolContext> context)
{
    try {
        auto service = notifications(context);
        auto checking = service->checkPermissions();
        const bool granted = co_await checking;
        // The section can close while the service answers, so this check follows each await that
        // comes before a use of context.
        if (!SettingsToolContext::mounted(context)) {
            co_return;
        }
        // Kept apart from granted, so that the message can tell a permission given just now from
        // one held before.
        bool grantedNow = false;
        if (!granted) {
            auto requesting = service->requestPermissions();
            grantedNow = co_await requesting;
            if (!SettingsToolContext::mounted(context)) {
                co_return;
            }
        }
        if (granted || grantedNow) {
            // Granted is not shown: a desktop without a notification
            // service grants everything and shows nothing.
            auto checking = service->checkDelivery();
            const NotificationOutcome delivery = co_await checking;
            if (!SettingsToolContext::mounted(context)) {
                co_return;
            }
            // Delivery is judged before the permission: with granted true and a failed delivery
            // check, only the warning is shown, not a success message.
            if (!delivery.ok()) {
                context->showMessage(SnackbarQueue::Warning, kGrantedButNotShown, 4000);
            } else if (granted) {
                context->showMessage(SnackbarQueue::Success, QStringLiteral("✓ Разрешения уже предоставлены"), 4000);
            } else {
                context->showMessage(SnackbarQueue::Success, QStringLiteral("✓ Разрешения предоставлены"), 4000);
            }
        } else {
            context->showMessage(SnackbarQueue::Error,
                                 QStringLiteral("✗ Разрешения отклонены. Включите в настройках системы."), 4000);
        }
    } catch (const std::exception& e) {
        reportError(context, e);
    }
}

// Reads the activities and hands the whole list to the service in one call. A failed read ends the
// tool before the service is asked to reschedule, so a read error is never treated as an empty
// list.
QCoro::Task<> NotificationSettingsMixin::rescheduleAllNotifications(QPointer<SettingsToolContext> context)
{
    try {
        auto service = notifications(context);
        auto activities = lookUp(context, &PageServices::activitiesRepository, "no activities repository");
        // No mounted check is needed yet: lookUp has just thrown for a null context, and nothing
        // has been awaited since.
        context->showMessage(SnackbarQueue::Plain, QStringLiteral("Перепланирование уведомлений..."), 2000);
        auto reading = activities->getActivities();
        const Result<QList<Activity>> list = co_await reading;
        if (!SettingsToolContext::mounted(context)) {
            co_return;
        }
        if (list.isFailure()) {
            toolLog().error(QStringLiteral("Failed to read the activities to reschedule"), list.failure().message());
            context->showMessage(SnackbarQueue::Error, QStringLiteral("Ошибка: не удалось получить активности"));
            co_return;
        }
        // The list is a local of this coroutine, so the activities passed here stay valid until
        // the service has finished.
        auto rescheduling = service->rescheduleAllRecurringActivities(list.value());
        const NotificationOutcome outcome = co_await rescheduling;
        // report makes the mounted check itself, which is why none stands after this await.
        report(context, outcome, QStringLiteral("✓ Уведомления успешно перепланированы"), SnackbarQueue::kDefaultMs);
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the user sees the fixed message. The other
        // tools show the exception's own text.
        toolLog().error(QStringLiteral("Failed to reschedule notifications"), e);
        reportError(context, NotificationService::kNotRescheduled);
    }
}

namespace {

// A test reminder: its success message, or the reason it did not go out.
QCoro::Task<> runTest(QPointer<SettingsToolContext> context,
                      QCoro::Task<NotificationOutcome> (NotificationService::*operation)(), QString success,
                      int durationMs)
{
    try {
        auto service = notifications(context);
        // The operation comes as a member pointer, so both tests share the lookup, the await and
        // the error handling, and differ only in their texts and durations.
        auto running = ((*service).*operation)();
        const NotificationOutcome outcome = co_await running;
        report(context, outcome, success, durationMs);
    } catch (const std::exception& e) {
        reportError(context, e);
    }
}

} // namespace

QCoro::Task<> NotificationSettingsMixin::testImmediateNotification(QPointer<SettingsToolContext> context)
{
    // Not a coroutine itself: it returns runTest's task at once, so the success text has to be a
    // value in that task's frame; a reference to this temporary would dangle.
    return runTest(std::move(context), &NotificationService::showImmediateNotification,
                   QStringLiteral("✓ Немедленное уведомление отправлено"), 4000);
}

QCoro::Task<> NotificationSettingsMixin::testScheduledNotification(QPointer<SettingsToolContext> context)
{
    // The 10 seconds are only text here, as no delay is passed to the service; the message has to
    // be changed together with the delay used there.
    return runTest(std::move(context), &NotificationService::scheduleTestNotification,
                   QStringLiteral("✓ Уведомление запланировано на через 10 секунд"), 3000);
}

QCoro::Task<> NotificationSettingsMixin::showPendingNotifications(QPointer<SettingsToolContext> context)
{
    try {
        auto service = notifications(context);
        auto listing = service->getPendingNotifications();
        const PendingNotifications pending = co_await listing;
        if (!SettingsToolContext::mounted(context)) {
            co_return;
        }
        // An error is reported instead of opening the dialog, whereas a listing without an error
        // opens it even when there are no lines.
        if (pending.error) {
            reportError(context, *pending.error);
            co_return;
        }
        openPendingDialog(*context, pending.lines);
    } catch (const std::exception& e) {
        reportError(context, e);
    }
}

// Gives null when the context has no overlay host; showPendingNotifications ignores the result, so
// in that case nothing opens and no error is shown.
OverlayEntry* NotificationSettingsMixin::openPendingDialog(SettingsToolContext& context, const QStringList& lines)
{
    OverlayHost* host = context.overlayHost();
    if (host == nullptr) {
        return nullptr;
    }
    return host->openDialog(QUrl(kPendingDialogSource), {{QStringLiteral("lines"), lines}});
}

} // namespace orvane
