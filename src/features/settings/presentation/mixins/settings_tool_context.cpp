/*
 * Gives the settings tools the services, overlay and messages of their page, through a page
 * context that may be absent or set later; without one the accessors return null and messages are
 * dropped. The backup activity is looked up when first needed, then kept, and its running signal
 * is passed on as this object's own.
 */
#include "features/settings/presentation/mixins/settings_tool_context.h"

#include "core/services/backup_service.h"
#include "core/services/page_services.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"

namespace orvane {

SettingsToolContext::SettingsToolContext(PageContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    // Called for its effect: if the service can be found already, its signal is connected before
    // anything asks for the running state.
    backupActivity();
}

PageServices* SettingsToolContext::services() const
{
    return m_context ? m_context->services() : nullptr;
}

OverlayHost* SettingsToolContext::overlayHost() const
{
    return m_context ? m_context->overlayHost() : nullptr;
}

void SettingsToolContext::setPageContext(PageContext* context)
{
    // A page opened while a run goes on is given its context after its rows
    // first asked.
    const bool wasRunning = backupRunning();
    // The state is compared around this line because a run already under way sends no new signal:
    // false without a context and true with one must be announced here.
    m_context = context;
    if (backupRunning() != wasRunning) {
        emit backupRunningChanged();
    }
}

BackupActivity* SettingsToolContext::backupActivity() const
{
    PageServices* given = services();
    // Once found, the activity is returned without another lookup, so the signal below is
    // connected once, not on each read.
    if (m_backupActivity || given == nullptr) {
        return m_backupActivity;
    }
    std::shared_ptr<BackupService> backup;
    try {
        backup = given->backupService();
    } catch (const std::exception&) {
        // Nothing is kept on failure, so a later call tries again; until then backupRunning() is
        // false.
        return nullptr;
    }
    if (!backup) {
        return nullptr;
    }
    m_backupActivity = &backup->activity();
    // The lookup is const because backupRunning() is, but connect needs a non-const receiver.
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
