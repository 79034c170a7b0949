/*
 * Fills the socket's three callbacks so that its events reach the sync engine, replacing handlers
 * set there before.
 */
#include "core/services/socket_sync_link.h"

#include "core/network/http_client.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"

#include <QPointer>

namespace orvane {

void linkSocketToSync(WebSocketService& socket, SyncService& sync)
{
    // Becomes null when the engine is destroyed; each lambda holds its own copy, and none keeps
    // the engine alive.
    QPointer<SyncService> engine(&sync);
    socket.onConnected = [engine] {
        if (engine) {
            engine->scheduleAutoSync();
        }
    };
    socket.onSyncNeeded = [engine] {
        if (engine) {
            engine->scheduleAutoSync();
        }
    };
    socket.onDataUpdate = [engine](const WebSocketService::Json& data) {
        if (engine) {
            engine->handleIncomingWsData(data);
        }
    };
}

} // namespace orvane
