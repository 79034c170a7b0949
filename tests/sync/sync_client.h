#pragma once

#include "core/network/api_client.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/auth_service.h"
#include "core/services/websocket_service.h"
#include "server/test_sync_server.h"

#include <QCoroTask>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane::test {

inline constexpr auto kWaitMs = 5000;
// Timers of the link and the engine run a thousand times faster in tests.
inline constexpr double kTimeScale = 0.001;

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Runs what was posted to this thread before the call, in order: a box
// posts the change event of a write as it is made, so once this returns the
// listeners of the writes made so far (the sync engine's queue) have run.
inline void deliverPosted()
{
    QObject context;
    bool reached = false;
    QMetaObject::invokeMethod(&context, [&reached] { reached = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(waitFor([&reached] { return reached; }));
}

// One installation as the program wires it: its own secure store (so its own
// device id), sign-in service, REST client and WebSocket link.
struct LinkClient {
    explicit LinkClient(TestSyncServer& server, double timeScale = kTimeScale)
        : api(auth, ApiClient::Options{server.url(), std::chrono::milliseconds(2000)}),
          socket(auth, WebSocketService::Options{server.webSocketUrl(), timeScale})
    {
    }

    void signIn(const QString& email, const QString& password)
    {
        const auto result = QCoro::waitFor(auth.login(email, password));
        ASSERT_TRUE(result.ok()) << result.error().toString().toStdString();
    }

    QString deviceId() { return QCoro::waitFor(auth.getDeviceId()); }

    MemorySecureStorage storage;
    AuthService auth{storage};
    ApiClient api;
    WebSocketService socket;
};

} // namespace orvane::test
