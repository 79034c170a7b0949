#include "features/settings/presentation/mixins/settings_tool_context.h"

#include "app/di/service_locator.h"
#include "app/shell/app_context.h"
#include "core/services/backup_service.h"
#include "core/widgets/overlay_host.h"

namespace orvane {

SettingsToolContext::SettingsToolContext(AppContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    backupActivity();
}

ServiceLocator* SettingsToolContext::registry() const
{
    return m_context ? m_context->registry() : nullptr;
}

OverlayHost* SettingsToolContext::overlayHost() const
{
    return m_context ? m_context->overlayHost() : nullptr;
}

void SettingsToolContext::setAppContext(AppContext* context)
{
    // A page opened while a run goes on is given its context after its rows
    // first asked.
    const bool wasRunning = backupRunning();
    m_context = context;
    if (backupRunning() != wasRunning) {
        emit backupRunningChanged();
    }
}

BackupActivity* SettingsToolContext::backupActivity() const
{
    ServiceLocator* services = registry();
    if (m_backupActivity || services == nullptr || !services->isRegistered<BackupService>()) {
        return m_backupActivity;
    }
    try {
        m_backupActivity = &services->ref<BackupService>().activity();
    } catch (const ServiceLocatorError&) {
        return nullptr;
    }
    auto* self = const_cast<SettingsToolContext*>(this);
    connect(m_backupActivity, &BackupActivity::runningChanged, self, &SettingsToolContext::backupRunningChanged);
    return m_backupActivity;
}

bool SettingsToolContext::backupRunning() const
{
    const BackupActivity* activity = backupActivity();
    return activity != nullptr && activity->isRunning();
}

void SettingsToolContext::showMessage(SnackbarQueue::Kind kind, const QString& text, int durationMs) const
{
    if (OverlayHost* host = overlayHost()) {
        host->snackbars()->showFor(kind, text, durationMs);
    }
}

} // namespace orvane
