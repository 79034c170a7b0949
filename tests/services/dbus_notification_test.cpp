// Runs against a private session bus (scripts/test-session starts one); a
// fake org.freedesktop.Notifications service on its own connection stands in
// for the desktop's notification daemon.
#include "core/services/notifications/dbus_notification_delivery.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Slots become D-Bus methods when the object is exported, so their names and argument types are
// the wire interface and must not be changed freely. Calls are recorded for the test to inspect.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Notify() fills this by position, so the fields must keep the order of its arguments.
    struct Call {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<Call> calls;
    QList<uint> closed;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        calls.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        // The call is already appended, so the first new notification gets 40 + 1 = 41. A non-zero
        // replacesId is handed back unchanged, as a replacement keeps its id.
        return replacesId != 0 ? replacesId : 40 + static_cast<uint>(calls.size());
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Qt sends the return value first and then the reference parameters in order, giving the four
    // strings of the reply.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-notifications");
    }
};

// Awaited inside: QCoro::waitFor does not return from a task that throws.
QString showError(DBusNotificationDelivery& delivery, const NotificationRequest& request)
{
    // Stays empty when the show succeeds, so callers test for emptiness.
    QString error;
    // The inputs are parameters rather than captures, because a coroutine keeps its parameters in
    // its own frame while captures stay in the lambda object.
    QCoro::waitFor([](DBusNotificationDelivery& d, NotificationRequest r, QString& out) -> QCoro::Task<> {
        try {
            co_await d.show(r);
        } catch (const NotificationPlatformError& e) {
            out = QString::fromUtf8(e.what());
        }
    }(delivery, request, error));
    return error;
}

// Same pattern as showError(), but for the check that sends no notification.
QString reachError(DBusNotificationDelivery& delivery)
{
    QString error;
    QCoro::waitFor([](DBusNotificationDelivery& d, QString& out) -> QCoro::Task<> {
        try {
            co_await d.checkReachable();
        } catch (const NotificationPlatformError& e) {
            out = QString::fromUtf8(e.what());
        }
    }(delivery, error));
    return error;
}

// The id 1234 is the application's own and differs from the id the service hands out, so the test
// can tell the two apart.
NotificationRequest reminder()
{
    NotificationRequest r;
    r.id = 1234;
    r.title = QStringLiteral("Задача: Отчёт");
    r.body = QStringLiteral("Начинается через 15 мин");
    r.payload = QStringLiteral("activity-42");
    r.channel = {"activity_reminders", "Напоминания о активностях", "Уведомления о предстоящих активностях",
                 NotificationImportance::high};
    r.color = 0xFF2196F3u;
    return r;
}

TEST(ServicesDBusNotifications, NotifyReachesTheServiceAndATapBringsBackThePayload)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        GTEST_SKIP() << "no session bus (run under scripts/test-session)";
    }
    // The delivery uses the default session connection and the fake gets a separate one, so calls
    // and signals really cross the bus.
    DBusNotificationDelivery delivery(bus, QStringLiteral("Orvane"));
    QString tapped;
    delivery.setTapHandler([&](const QString& payload) { tapped = payload; });

    // No daemon yet: the call fails and says why.
    if (!bus.interface()->isServiceRegistered(DBusNotificationDelivery::kService)) {
        EXPECT_TRUE(showError(delivery, reminder()).contains("ServiceUnknown"));
        EXPECT_TRUE(reachError(delivery).contains("ServiceUnknown")) << "the check tells it before a show";
    }

    auto serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications"));
    ASSERT_TRUE(serviceBus.isConnected());
    FakeNotifications fake;
    // The object is exported before the name is claimed, so whoever sees the name can already call
    // it.
    ASSERT_TRUE(serviceBus.registerObject(DBusNotificationDelivery::kPath, &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceBus.registerService(DBusNotificationDelivery::kService));

    EXPECT_EQ(reachError(delivery), QString());
    EXPECT_TRUE(fake.calls.isEmpty()) << "the check shows nothing";
    EXPECT_TRUE(showError(delivery, reminder()).isEmpty());
    ASSERT_EQ(fake.calls.size(), 1);
    const auto& call = fake.calls.front();
    EXPECT_EQ(call.appName, "Orvane");
    // Zero means there is nothing to replace.
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, "Задача: Отчёт");
    EXPECT_EQ(call.body, "Начинается через 15 мин");
    // Actions travel as pairs of key and label. The key "default" stands for activating the
    // notification itself.
    EXPECT_EQ(call.actions, (QStringList{"default", "Открыть"}));
    // High importance arrives as urgency 2, the critical level of the notification specification.
    EXPECT_EQ(call.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(call.hints.value("category").toString(), "activity_reminders");
    // With -1 the service decides how long the notification stays.
    EXPECT_EQ(call.timeout, -1);

    // Showing the same reminder again replaces the shown one.
    EXPECT_TRUE(showError(delivery, reminder()).isEmpty());
    ASSERT_EQ(fake.calls.size(), 2);
    // The delivery remembered that request 1234 was shown as 41 and passes that id back.
    EXPECT_EQ(fake.calls[1].replacesId, 41u);

    // Another action, and a notification of another program, are ignored.
    auto signal = [&](uint id, const QString& action) {
        auto message = QDBusMessage::createSignal(DBusNotificationDelivery::kPath,
                                                  DBusNotificationDelivery::kInterface,
                                                  QStringLiteral("ActionInvoked"));
        message << id << action;
        serviceBus.send(message);
    };
    signal(41, QStringLiteral("snooze"));
    signal(7, QStringLiteral("default"));
    // Only this one pairs the shown id 41 with the default action; 7 was never handed out here.
    signal(41, QStringLiteral("default"));
    // Signals arrive through the event loop, so the test must keep it turning, for up to five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tapped.isEmpty(); }, 5000));
    EXPECT_EQ(tapped, "activity-42");

    // Callers close by request id. The service must see 41, which also shows that the tap did not
    // drop the mapping.
    delivery.close(1234);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.closed.isEmpty(); }, 5000));
    EXPECT_EQ(fake.closed, QList<uint>{41});

    // Gives the name back. The named connection itself closes once the local serviceBus goes out
    // of scope as well.
    serviceBus.unregisterService(DBusNotificationDelivery::kService);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
}

} // namespace
} // namespace orvane

#include "dbus_notification_test.moc"
