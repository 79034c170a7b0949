#pragma once

#include "features/settings/presentation/mixins/settings_tool_context.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// The developer section's state: developer mode, off whenever the section is
// made and never stored, and the section's actions (the reminder tools, the
// backup sheet, the clear-data confirmation), which report to this section
// and stop once it is gone or its page has closed.
class DeveloperSectionController : public orvane::SettingsToolContext {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::PageContext* context READ pageContext WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool pageClosed READ isPageClosed WRITE setPageClosed NOTIFY pageClosedChanged)
    Q_PROPERTY(bool developerMode READ developerMode WRITE setDeveloperMode NOTIFY developerModeChanged)

public:
    explicit DeveloperSectionController(QObject* parent = nullptr);
    explicit DeveloperSectionController(PageContext* context, QObject* parent = nullptr);

    void setContext(PageContext* context);
    void setPageClosed(bool closed);
    bool developerMode() const { return m_developerMode; }
    void setDeveloperMode(bool on);
    Q_INVOKABLE void toggleDeveloperMode() { setDeveloperMode(!m_developerMode); }

    Q_INVOKABLE void requestNotificationPermissions();
    Q_INVOKABLE void rescheduleAllNotifications();
    Q_INVOKABLE void testImmediateNotification();
    Q_INVOKABLE void testScheduledNotification();
    Q_INVOKABLE void showPendingNotifications();
    Q_INVOKABLE void showBackupSheet();
    Q_INVOKABLE void showClearDataDialog();

signals:
    void contextChanged();
    void pageClosedChanged();
    void developerModeChanged();

private:
    bool m_developerMode = false;
};

} // namespace orvane
