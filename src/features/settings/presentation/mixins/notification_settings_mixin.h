#pragma once

#include "features/settings/presentation/mixins/settings_tool_context.h"

#include <QCoroTask>
#include <QStringList>

namespace orvane {

class OverlayEntry;

// The developer section's five reminder tools. Each takes its services from
// the page's context, reports through the section's messages, and says so when
// the platform did not carry the request out. Nothing is shown once the
// section is gone.
class NotificationSettingsMixin {
public:
    static inline const QString kPendingDialogSource = QStringLiteral("qrc:/Orvane/PendingNotificationsDialog.qml");
    // The permission is there, but the desktop has no notification service.
    static inline const QString kGrantedButNotShown =
        QStringLiteral("⚠ Разрешения есть, но служба уведомлений рабочего стола недоступна: уведомления не появятся");

    static QCoro::Task<> requestNotificationPermissions(QPointer<SettingsToolContext> context);
    static QCoro::Task<> rescheduleAllNotifications(QPointer<SettingsToolContext> context);
    static QCoro::Task<> testImmediateNotification(QPointer<SettingsToolContext> context);
    static QCoro::Task<> testScheduledNotification(QPointer<SettingsToolContext> context);
    static QCoro::Task<> showPendingNotifications(QPointer<SettingsToolContext> context);

    // The list dialog over the section's window.
    static OverlayEntry* openPendingDialog(SettingsToolContext& context, const QStringList& lines);
};

} // namespace orvane
