/*
 * Stands in for the notification platform in tests, keeping its state in plain public fields. A
 * test sets the switches first, runs the code that uses the platform, then reads the call log and
 * the lists of pending and shown requests. Failure switches are read on each call, so they can be
 * flipped midway, and a refused call throws before it changes the log or the lists.
 */
#pragma once

#include "core/services/notification_platform.h"
#include "gate.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace orvane::test {

// Records every request; pending requests are kept as a real platform would.
class FakeNotificationPlatform final : public NotificationPlatform {
public:
    QString zoneName = QStringLiteral("Europe/Moscow");
    bool failZoneQuery = false;
    bool failInitialize = false;
    bool failSchedule = false;
    bool failPending = false;
    bool permission = true;
    // The desktop shows nothing: every show and delivery check fails.
    bool failDelivery = false;
    // What a request answers when it differs from the check (granted now).
    std::optional<bool> requestAnswer;
    // Borrowed, so it must outlive any listing that waits on it.
    Gate* pendingGate = nullptr; // when set, pendingRequests() waits on it

    // Holds schedule, show, cancel, pending and request entries in call order; the other methods
    // leave no trace here.
    QStringList calls;
    QList<NotificationRequest> pending;
    QList<NotificationRequest> shown;
    // Empty until initialize() succeeds, so a test can simulate a tap only after that.
    TapHandler onTap;
    int initializeCount = 0;

    QCoro::Task<> initialize(TapHandler tap) override
    {
        // Counts refused attempts too.
        ++initializeCount;
        if (failInitialize) {
            throw NotificationPlatformError("init refused");
        }
        onTap = std::move(tap);
        co_return;
    }
    QCoro::Task<QString> localTimeZoneName() override
    {
        if (failZoneQuery) {
            throw NotificationPlatformError("no zone service");
        }
        // Returns a copy so that zoneName is still intact for the next query.
        co_return QString(zoneName);
    }
    QCoro::Task<> schedule(NotificationRequest request) override
    {
        if (failSchedule) {
            throw NotificationPlatformError("schedule refused");
        }
        calls.append(QStringLiteral("schedule %1").arg(request.id));
        const int newId = request.id;
        // An id is pending at most once: scheduling 5 again drops the older entry and appends the
        // new one at the end.
        pending.removeIf([newId](const auto& r) { return r.id == newId; });
        pending.append(request);
        co_return;
    }
    QCoro::Task<> show(NotificationRequest request) override
    {
        if (failDelivery) {
            throw NotificationPlatformError("org.freedesktop.DBus.Error.ServiceUnknown: no notification daemon");
        }
        calls.append(QStringLiteral("show %1").arg(request.id));
        shown.append(request);
        co_return;
    }
    QCoro::Task<> cancel(int id) override
    {
        // Logged even when no pending request has this id.
        calls.append(QStringLiteral("cancel %1").arg(id));
        pending.removeIf([id](const auto& r) { return r.id == id; });
        co_return;
    }
    QCoro::Task<QList<NotificationRequest>> pendingRequests() override
    {
        // The wait comes first, so failPending and the list are read as they stand once the gate
        // opens, including changes made meanwhile.
        if (pendingGate) {
            co_await *pendingGate;
        }
        if (failPending) {
            throw NotificationPlatformError("listing unsupported");
        }
        calls.append(QStringLiteral("pending"));
        co_return QList<NotificationRequest>(pending); // QCoro would move from the member
    }
    QCoro::Task<bool> requestPermission() override
    {
        calls.append(QStringLiteral("request"));
        // With permission false and requestAnswer true, the request is granted while
        // checkPermission() still answers false, since nothing is written back.
        co_return requestAnswer.value_or(permission);
    }
    QCoro::Task<bool> checkPermission() override { co_return permission; }
    QCoro::Task<> checkDelivery() override
    {
        // Shares its switch with show(), so the check and a real show agree.
        if (failDelivery) {
            throw NotificationPlatformError("org.freedesktop.DBus.Error.ServiceUnknown: no notification daemon");
        }
        co_return;
    }

    QList<NotificationRequest> pendingFor(const QString& payload) const
    {
        QList<NotificationRequest> out;
        for (const auto& r : pending) {
            if (r.payload == payload) {
                out.append(r);
            }
        }
        // Sorts the copy by time, earliest first, and leaves the order of pending alone. Requests
        // with equal times may come out in either order.
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return a.when < b.when; });
        return out;
    }
};

} // namespace orvane::test
