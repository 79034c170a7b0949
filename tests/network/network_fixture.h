/*
 * Gives each network test a fresh server, store, service and client, plus helpers to sign in and
 * to read the requests and log lines afterwards. The server has to run before the ApiClient is
 * built, as the client takes its address from server.url().
 */
#pragma once

#include "core/network/api_client.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/auth_service.h"
#include "core/utils/logger.h"
#include "server/test_sync_server.h"
#include "support/message_capture.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace orvane::test {

// A test sync server, an in-memory secure store, AuthService and ApiClient
// wired as in the program, and the log lines written meanwhile.
class NetworkFixture : public ::testing::Test {
protected:
    static constexpr auto kTimeout = std::chrono::milliseconds(1000);
    static inline const QString kEmail = QStringLiteral("anna@example.org");
    static inline const QString kPassword = QStringLiteral("Secret-Pass-123");

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.addAccount(kEmail, kPassword, QStringLiteral("Anna"));
        // The sink captures this fixture, so TearDown() must reset it before the members are
        // destroyed.
        Logger::setSink([this](const QString& line) { logLines.append(line); });
        api = std::make_unique<ApiClient>(auth, ApiClient::Options{server.url(), kTimeout});
    }

    void TearDown() override { Logger::resetSink(); }

    void signIn()
    {
        const auto result = QCoro::waitFor(auth.login(kEmail, kPassword));
        ASSERT_TRUE(result.ok()) << result.error().toString().toStdString();
        // Cleared after the login, so that tests see only their own requests and log lines.
        server.clearRequests();
        logLines.clear();
    }

    HttpClient& http() { return api->httpClient(); }

    QStringList paths() const
    {
        QStringList list;
        for (const auto& request : server.requests()) {
            list.append(request.path);
        }
        return list;
    }

    bool logContains(const QString& needle) const
    {
        for (const QString& line : logLines) {
            if (line.contains(needle)) {
                return true;
            }
        }
        return false;
    }

    TestSyncServer server;
    MemorySecureStorage storage;
    // Declared after the store and before the client: members are destroyed in reverse order, so
    // the client goes first and the store outlives the service.
    AuthService auth{storage};
    std::unique_ptr<ApiClient> api;
    QStringList logLines;
    // What went through Qt's message handler, outside the logger too.
    MessageCapture messages;
};

} // namespace orvane::test
