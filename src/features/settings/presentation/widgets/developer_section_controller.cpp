/*
 * Turns the developer section's taps into coroutines and keeps the state its QML binds to. An
 * action hands this section over as the context its task reports to, launches the task through
 * start() and returns without its outcome. The setters emit only when a value really changes, so a
 * binding that writes the same value back causes no further signal.
 */
#include "features/settings/presentation/widgets/developer_section_controller.h"

#include "core/widgets/page_context.h"
#include "features/settings/presentation/mixins/notification_settings_mixin.h"
#include "features/settings/presentation/widgets/dialogs/backup_dialog.h"

namespace orvane {

namespace {

// Started and not awaited: the row's tap returns at once.
void start(QCoro::Task<> task)
{
    // The task moves into the lambda's parameter, so the coroutine frame owns it across
    // suspension; a capture would belong to the temporary lambda and be gone once this statement
    // ends.
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

} // namespace

DeveloperSectionController::DeveloperSectionController(QObject* parent) : SettingsToolContext(nullptr, parent) { }

DeveloperSectionController::DeveloperSectionController(PageContext* context, QObject* parent)
    : SettingsToolContext(context, parent)
{
}

void DeveloperSectionController::setContext(PageContext* context)
{
    if (context != pageContext()) {
        setPageContext(context);
        emit contextChanged();
    }
}

void DeveloperSectionController::setPageClosed(bool closed)
{
    // Closing goes one way: false is ignored, and a repeated true neither marks nor signals again.
    if (closed && !isPageClosed()) {
        markPageClosed();
        emit pageClosedChanged();
    }
}

void DeveloperSectionController::setDeveloperMode(bool on)
{
    if (on != m_developerMode) {
        m_developerMode = on;
        emit developerModeChanged();
    }
}

void DeveloperSectionController::requestNotificationPermissions()
{
    start(NotificationSettingsMixin::requestNotificationPermissions(this));
}

void DeveloperSectionController::rescheduleAllNotifications()
{
    start(NotificationSettingsMixin::rescheduleAllNotifications(this));
}

void DeveloperSectionController::testImmediateNotification()
{
    start(NotificationSettingsMixin::testImmediateNotification(this));
}

void DeveloperSectionController::testScheduledNotification()
{
    start(NotificationSettingsMixin::testScheduledNotification(this));
}

void DeveloperSectionController::showPendingNotifications()
{
    start(NotificationSettingsMixin::showPendingNotifications(this));
}

void DeveloperSectionController::showBackupSheet()
{
    // The pointer becomes a QPointer parameter, so the running task reads null once this section
    // is destroyed.
    start(BackupDialog::show(this));
}

void DeveloperSectionController::showClearDataDialog()
{
    start(BackupDialog::showClearDataDialog(this));
}

} // namespace orvane
