#pragma once

#include "core/services/sync/sync_conflict.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AuthService;
class PageServices;
class SyncService;
class WebSocketService;

// The four callbacks of the sync engine that the sync settings page owns
// while it is open; all empty clears them.
struct SyncPageCallbacks {
    std::function<void()> onSyncStart;
    std::function<void()> onSyncComplete;
    std::function<void(const QString& message)> onSyncError;
    std::function<void(const QList<SyncConflict>& conflicts)> onConflicts;
};

// What the sync settings page and its conflict dialog use of the sign-in
// service, the sync engine and the socket link, in one place a test can
// replace with a recording fake.
class SyncPageServices : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Signed in to an account; a guest is not.
    virtual QCoro::Task<bool> isSignedIn() = 0;
    virtual QCoro::Task<bool> isSyncEnabled() = 0;
    virtual QCoro::Task<void> setSyncEnabled(bool enabled) = 0;
    virtual std::optional<QDateTime> lastSyncAt() const = 0;
    // The profile's "user" map, or none.
    virtual QCoro::Task<std::optional<Json>> getProfile() = 0;
    // Hands the socket link the engine's handlers, as start-up does.
    virtual void linkSocket() = 0;
    virtual QCoro::Task<void> connectSocket() = 0;
    virtual void disconnectSocket() = 0;
    virtual QCoro::Task<void> syncAll(bool force) = 0;
    virtual QCoro::Task<void> pullFromServer() = 0;
    virtual QCoro::Task<void> logout() = 0;
    // Passes its errors on.
    virtual QCoro::Task<void> resolveConflict(SyncConflict conflict, bool useLocal) = 0;
    virtual bool isSyncing() const = 0;
    virtual bool isConnected() const = 0;
    virtual void setCallbacks(SyncPageCallbacks callbacks) = 0;

    // The program's services; none when one of them is missing.
    static std::shared_ptr<SyncPageServices> from(PageServices& services);

signals:
    void syncingChanged();
    void connectedChanged();
    void lastSyncAtChanged();
    // The server refused the session and the user was signed out.
    void sessionRefused();
};

// The real services.
class ProgramSyncPageServices final : public SyncPageServices {
    Q_OBJECT
public:
    ProgramSyncPageServices(std::shared_ptr<AuthService> auth, std::shared_ptr<SyncService> sync,
                            std::shared_ptr<WebSocketService> socket);

    QCoro::Task<bool> isSignedIn() override;
    QCoro::Task<bool> isSyncEnabled() override;
    QCoro::Task<void> setSyncEnabled(bool enabled) override;
    std::optional<QDateTime> lastSyncAt() const override;
    QCoro::Task<std::optional<Json>> getProfile() override;
    void linkSocket() override;
    QCoro::Task<void> connectSocket() override;
    void disconnectSocket() override;
    QCoro::Task<void> syncAll(bool force) override;
    QCoro::Task<void> pullFromServer() override;
    QCoro::Task<void> logout() override;
    QCoro::Task<void> resolveConflict(SyncConflict conflict, bool useLocal) override;
    bool isSyncing() const override;
    bool isConnected() const override;
    void setCallbacks(SyncPageCallbacks callbacks) override;

private:
    std::shared_ptr<AuthService> m_auth;
    std::shared_ptr<SyncService> m_sync;
    std::shared_ptr<WebSocketService> m_socket;
};

} // namespace orvane
