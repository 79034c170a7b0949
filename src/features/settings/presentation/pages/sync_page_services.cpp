/*
 * Puts the sign-in service, the sync engine and the socket link behind the single interface the
 * sync settings page talks to. The adapter keeps no state beyond its three shared pointers: calls
 * go straight to one of the services, and their signals are passed on as its own. Tasks are
 * returned without being awaited here, so their results and errors go to the caller.
 */
#include "features/settings/presentation/pages/sync_page_services.h"

#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/page_services.h"
#include "core/services/socket_sync_link.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"

namespace orvane {

std::shared_ptr<SyncPageServices> SyncPageServices::from(PageServices& services)
{
    auto auth = services.authService();
    auto sync = services.syncService();
    auto socket = services.webSocketService();
    // The adapter uses all three pointers without checking them, so an incomplete set gives null.
    // The page's open() takes null as a reason to stay unopened.
    if (!auth || !sync || !socket) {
        return nullptr;
    }
    return std::make_shared<ProgramSyncPageServices>(std::move(auth), std::move(sync), std::move(socket));
}

ProgramSyncPageServices::ProgramSyncPageServices(std::shared_ptr<AuthService> auth, std::shared_ptr<SyncService> sync,
                                                 std::shared_ptr<WebSocketService> socket)
    : m_auth(std::move(auth)), m_sync(std::move(sync)), m_socket(std::move(socket))
{
    // Signal to signal: the page listens to this object alone, and its disconnecting in close()
    // leaves these relays in place. Qt drops them when either end is destroyed.
    connect(m_sync.get(), &SyncService::syncingChanged, this, &SyncPageServices::syncingChanged);
    connect(m_sync.get(), &SyncService::lastSyncAtChanged, this, &SyncPageServices::lastSyncAtChanged);
    connect(m_socket.get(), &WebSocketService::connectedChanged, this, &SyncPageServices::connectedChanged);
    connect(m_auth.get(), &AuthService::sessionRefused, this, &SyncPageServices::sessionRefused);
}

QCoro::Task<bool> ProgramSyncPageServices::isSignedIn()
{
    return m_auth->isSignedIn();
}

QCoro::Task<bool> ProgramSyncPageServices::isSyncEnabled()
{
    return m_sync->isSyncEnabled();
}

QCoro::Task<void> ProgramSyncPageServices::setSyncEnabled(bool enabled)
{
    return m_sync->setSyncEnabled(enabled);
}

std::optional<QDateTime> ProgramSyncPageServices::lastSyncAt() const
{
    return m_sync->lastSyncAt();
}

QCoro::Task<std::optional<SyncPageServices::Json>> ProgramSyncPageServices::getProfile()
{
    return m_auth->getProfile();
}

void ProgramSyncPageServices::linkSocket()
{
    // Called by the page before connectSocket, so that the engine's handlers are in place when the
    // link comes up.
    linkSocketToSync(*m_socket, *m_sync);
}

QCoro::Task<void> ProgramSyncPageServices::connectSocket()
{
    return m_socket->connect();
}

void ProgramSyncPageServices::disconnectSocket()
{
    m_socket->disconnect();
}

QCoro::Task<void> ProgramSyncPageServices::syncAll(bool force)
{
    return m_sync->syncAll(force);
}

QCoro::Task<void> ProgramSyncPageServices::pullFromServer()
{
    return m_sync->pullFromServer();
}

QCoro::Task<void> ProgramSyncPageServices::logout()
{
    return m_auth->logout();
}

QCoro::Task<void> ProgramSyncPageServices::resolveConflict(SyncConflict conflict, bool useLocal)
{
    return m_sync->resolveConflict(std::move(conflict), useLocal);
}

bool ProgramSyncPageServices::isSyncing() const
{
    return m_sync->isSyncing();
}

bool ProgramSyncPageServices::isConnected() const
{
    return m_socket->isConnected();
}

void ProgramSyncPageServices::setCallbacks(SyncPageCallbacks callbacks)
{
    // All four slots are overwritten on each call, so a set of empty functions removes the earlier
    // ones, as the page does on closing. It also means that a second caller replaces the first
    // one's callbacks.
    m_sync->onSyncStart = std::move(callbacks.onSyncStart);
    m_sync->onSyncComplete = std::move(callbacks.onSyncComplete);
    m_sync->onSyncError = std::move(callbacks.onSyncError);
    m_sync->onConflicts = std::move(callbacks.onConflicts);
}

} // namespace orvane
