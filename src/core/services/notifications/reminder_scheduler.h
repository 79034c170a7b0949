#pragma once

#include "core/services/notification_platform.h"
#include "core/services/notifications/notification_delivery.h"
#include "core/services/notifications/scheduler_timer.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"

#include <QList>
#include <QString>

#include <memory>

namespace orvane {

// The desktop's notification platform: a desktop has no scheduler of its
// own, so pending reminders live here, in a small JSON file that keeps them
// across restarts, and are handed to the delivery when they fall due.
class ReminderScheduler final : public NotificationPlatform {
public:
    // A reminder found overdue at start-up is still shown when it is at most
    // this late; older ones are dropped unseen.
    static constexpr qint64 kMissedGraceMs = 10LL * 60 * 1000;
    // The timer never sleeps longer than this, so a changed wall clock or a
    // suspended machine delays a reminder by at most a minute.
    static constexpr qint64 kMaxSleepMs = 60LL * 1000;

    ReminderScheduler(NotificationDelivery& delivery, const Clock& clock, std::unique_ptr<SchedulerTimer> timer,
                      QString storePath);

    QCoro::Task<> initialize(TapHandler onTap) override;
    QCoro::Task<QString> localTimeZoneName() override;
    QCoro::Task<> schedule(NotificationRequest request) override;
    QCoro::Task<> show(NotificationRequest request) override;
    QCoro::Task<> cancel(int id) override;
    QCoro::Task<QList<NotificationRequest>> pendingRequests() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<bool> checkPermission() override;
    bool lostPendingRequests() const override { return m_lost; }
    QCoro::Task<> checkDelivery() override;

    // Shows what has fallen due and re-arms the timer; the timer calls it.
    void deliverDue();

private:
    // Reads the pending list; false when the file was set aside. An entry
    // that cannot be read costs only itself; a file that cannot be read, or
    // of another version, is kept beside the new one under a name of its
    // own, never overwritten.
    bool load();
    void setAside(const QString& suffix);
    void save() const;
    void arm();
    void deliver(NotificationRequest request);

    NotificationDelivery& m_delivery;
    const Clock& m_clock;
    std::unique_ptr<SchedulerTimer> m_timer;
    QString m_storePath;
    QList<NotificationRequest> m_pending; // by instant, then id
    bool m_loaded = false;
    bool m_lost = false;
    Logger m_log{QStringLiteral("ReminderScheduler")};
};

} // namespace orvane
