/*
 * Shows reminders through the desktop's D-Bus notification server and routes the server's signals
 * back to the reminder they concern. Two maps mirror each other: one leads from the caller's id to
 * the server's id, the other from the server's id to the caller's id and payload. A successful
 * show fills both, taps read the second, and closing from either side clears both. Failures in
 * showing or probing reach the awaiting caller as NotificationPlatformError.
 */
#include "core/services/notifications/dbus_notification_delivery.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace orvane {

DBusNotificationDelivery::DBusNotificationDelivery(QDBusConnection connection, QString appName, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_appName(std::move(appName))
{
    m_connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<> DBusNotificationDelivery::show(NotificationRequest request)
{
    if (!m_connection.isConnected()) {
        throw NotificationPlatformError("no session bus");
    }
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // The server expects urgency as a D-Bus byte, hence the explicit uchar; a plain int would go
    // out with another type.
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue<uchar>(request.channel.importance == NotificationImportance::high ? 2 : 1));
    hints.insert(QStringLiteral("category"), request.channel.id);
    // An id already on screen sends its server id, so the new text replaces the old bubble; 0 asks
    // for a new one. The final -1 leaves the display time to the server.
    call << m_appName << m_serverIds.value(request.id, 0u) << QString() << request.title << request.body
         << QStringList{QStringLiteral("default"), QStringLiteral("Открыть")} << hints << -1;

    QDBusPendingReply<uint> reply = co_await m_connection.asyncCall(call);
    if (reply.isError()) {
        throw NotificationPlatformError(
            (reply.error().name() + QStringLiteral(": ") + reply.error().message()).toStdString());
    }
    const uint serverId = reply.value();
    // Recorded only after a successful reply, so a failed call leaves the earlier entries intact.
    // If request 7 gets server id 42, a tap on 42 finds its payload here, and the next show of 7
    // sends 42.
    m_shown.insert(serverId, Shown{request.id, request.payload});
    m_serverIds.insert(request.id, serverId);
}

QCoro::Task<> DBusNotificationDelivery::checkReachable()
{
    if (!m_connection.isConnected()) {
        throw NotificationPlatformError("no session bus");
    }
    // Every notification server answers this; with none on the bus the
    // bus answers ServiceUnknown.
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    QDBusPendingReply<QString, QString, QString, QString> reply = co_await m_connection.asyncCall(call);
    if (reply.isError()) {
        throw NotificationPlatformError(
            (reply.error().name() + QStringLiteral(": ") + reply.error().message()).toStdString());
    }
}

void DBusNotificationDelivery::close(int id)
{
    const auto it = m_serverIds.constFind(id);
    if (it == m_serverIds.constEnd()) {
        return;
    }
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << it.value();
    // The reply is not awaited, so an error from the server goes unnoticed here.
    m_connection.asyncCall(call);
    // Forgotten at once, so the NotificationClosed signal that follows finds no entry and returns
    // early.
    m_shown.remove(it.value());
    m_serverIds.erase(it);
}

void DBusNotificationDelivery::onActionInvoked(uint serverId, const QString& actionKey)
{
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.constEnd() || actionKey != QLatin1String("default")) {
        return; // another program's notification, or another action
    }
    if (m_onTap) {
        m_onTap(it->payload);
    }
}

void DBusNotificationDelivery::onNotificationClosed(uint serverId, uint /*reason*/)
{
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.constEnd()) {
        return;
    }
    // Needs the entry's id, so it must run before the erase invalidates the iterator.
    m_serverIds.remove(it->id);
    m_shown.erase(it);
}

} // namespace orvane
