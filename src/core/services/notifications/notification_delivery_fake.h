#pragma once

#include "core/services/notifications/notification_delivery.h"

#include <QList>

namespace orvane {

// Records what would be shown on the desktop, for tests.
class FakeNotificationDelivery final : public NotificationDelivery {
public:
    QCoro::Task<> show(NotificationRequest request) override
    {
        shown.append(request.id);
        co_return;
    }
    void close(int) override { }
    void setTapHandler(TapHandler) override { }
    QCoro::Task<> checkReachable() override { co_return; }

    QList<int> shown;
};

} // namespace orvane
