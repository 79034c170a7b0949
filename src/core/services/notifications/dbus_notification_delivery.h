#pragma once

#include "core/services/notifications/notification_delivery.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

namespace orvane {

// Shows notifications through the desktop's org.freedesktop.Notifications
// service on the session bus. The notification's "default" action (a click
// on it) hands its payload back to the tap handler.
class DBusNotificationDelivery final : public QObject, public NotificationDelivery {
    Q_OBJECT

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

    explicit DBusNotificationDelivery(QDBusConnection connection = QDBusConnection::sessionBus(),
                                      QString appName = QStringLiteral("Orvane"), QObject* parent = nullptr);

    QCoro::Task<> show(NotificationRequest request) override;
    void close(int id) override;
    void setTapHandler(TapHandler onTap) override { m_onTap = std::move(onTap); }
    QCoro::Task<> checkReachable() override;

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    struct Shown {
        int id;
        QString payload;
    };

    QDBusConnection m_connection;
    QString m_appName;
    TapHandler m_onTap;
    QHash<uint, Shown> m_shown;  // by the server's id
    QHash<int, uint> m_serverIds; // our id -> the server's id
};

} // namespace orvane
