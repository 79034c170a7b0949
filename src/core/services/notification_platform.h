#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace orvane {

enum class NotificationImportance { normal, high };

struct NotificationChannel {
    QString id;
    QString name;
    QString description;
    NotificationImportance importance = NotificationImportance::high;

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// One notification handed to the platform, to show now or at `when`
// (a date-time in the zone the reminder was planned in).
struct NotificationRequest {
    int id = 0;
    QString title;
    QString body;
    QString payload;
    NotificationChannel channel;
    quint32 color = 0; // ARGB
    QDateTime when;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// What a platform fails with; the notification service catches it.
class NotificationPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The local-notification service of the platform. Every operation may fail
// with NotificationPlatformError (or any std::exception).
class NotificationPlatform {
public:
    using TapHandler = std::function<void(const QString& payload)>;

    virtual ~NotificationPlatform() = default;

    // Makes the platform ready; onTap runs with the payload of a tapped
    // notification.
    virtual QCoro::Task<> initialize(TapHandler onTap) = 0;
    // The IANA name of the local time zone.
    virtual QCoro::Task<QString> localTimeZoneName() = 0;
    // Replaces any pending request of the same id.
    virtual QCoro::Task<> schedule(NotificationRequest request) = 0;
    virtual QCoro::Task<> show(NotificationRequest request) = 0;
    virtual QCoro::Task<> cancel(int id) = 0;
    virtual QCoro::Task<QList<NotificationRequest>> pendingRequests() = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    virtual QCoro::Task<bool> checkPermission() = 0;
    // Whether requests pending from an earlier run were lost at
    // initialisation (a platform that keeps them itself found them damaged):
    // they are planned again from the activities.
    virtual bool lostPendingRequests() const { return false; }
    // Whether a notification would reach the screen now; fails with the
    // reason when the desktop cannot show one (no notification service).
    virtual QCoro::Task<> checkDelivery() = 0;
};

} // namespace orvane
