#pragma once

#include "core/services/connectivity.h"

namespace orvane {

// Reachability from QNetworkInformation. Without a backend, or while the
// backend does not know yet, the device counts as online: a request that
// cannot go out fails on its own, while a wrong "offline" would block
// synchronisation for good.
class ConnectivityMonitor final : public Connectivity {
public:
    ConnectivityMonitor();
    bool isOnline() const override;

private:
    bool m_hasBackend = false;
};

} // namespace orvane
