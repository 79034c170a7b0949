#pragma once

#include "core/services/connectivity.h"

namespace orvane {

// Reachability a test sets by hand.
class FakeConnectivity final : public Connectivity {
public:
    explicit FakeConnectivity(bool online = true) : m_online(online) { }
    bool isOnline() const override { return m_online; }
    void setOnline(bool online) { m_online = online; }

private:
    bool m_online;
};

} // namespace orvane
