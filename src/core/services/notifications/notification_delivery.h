#pragma once

#include "core/services/notification_platform.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace orvane {

// Puts a notification on the desktop now; the scheduler decides when.
class NotificationDelivery {
public:
    using TapHandler = std::function<void(const QString& payload)>;

    virtual ~NotificationDelivery() = default;
    virtual QCoro::Task<> show(NotificationRequest request) = 0;
    // Removes a shown notification of ours with that id, if any.
    virtual void close(int id) = 0;
    virtual void setTapHandler(TapHandler onTap) = 0;
    // Fails with the reason when the desktop's notification service does
    // not answer.
    virtual QCoro::Task<> checkReachable() = 0;
};

} // namespace orvane
