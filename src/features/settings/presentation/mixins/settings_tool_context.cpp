#include "features/settings/presentation/mixins/settings_tool_context.h"

#include "app/shell/app_context.h"
#include "core/widgets/overlay_host.h"

namespace orvane {

SettingsToolContext::SettingsToolContext(AppContext* context, QObject* parent) : QObject(parent), m_context(context)
{
}

ServiceLocator* SettingsToolContext::registry() const
{
    return m_context ? m_context->registry() : nullptr;
}

OverlayHost* SettingsToolContext::overlayHost() const
{
    return m_context ? m_context->overlayHost() : nullptr;
}

void SettingsToolContext::setBackupRunning(bool running)
{
    if (running != m_backupRunning) {
        m_backupRunning = running;
        emit backupRunningChanged();
    }
}

void SettingsToolContext::showMessage(SnackbarQueue::Kind kind, const QString& text, int durationMs) const
{
    if (OverlayHost* host = overlayHost()) {
        host->snackbars()->showFor(kind, text, durationMs);
    }
}

} // namespace orvane
