/*
 * Answers whether the device is online from Qt's reachability backend, looked up once at
 * construction. Qt's Unknown, Local and Site states count as online; Disconnected alone does not.
 */
#include "core/services/connectivity_monitor.h"

#include <QNetworkInformation>

namespace orvane {

ConnectivityMonitor::ConnectivityMonitor()
{
    m_hasBackend = QNetworkInformation::instance() != nullptr
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

bool ConnectivityMonitor::isOnline() const
{
    const QNetworkInformation* info = m_hasBackend ? QNetworkInformation::instance() : nullptr;
    if (!info) {
        return true;
    }
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace orvane
