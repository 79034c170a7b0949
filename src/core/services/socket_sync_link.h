#pragma once

namespace orvane {

class SyncService;
class WebSocketService;

// Hands the sync engine's handlers to the socket link: a connection or a
// change notice schedules an automatic synchronisation, incoming data is
// applied. The link may outlive the engine; the handlers then do nothing.
void linkSocketToSync(WebSocketService& socket, SyncService& sync);

} // namespace orvane
