#pragma once

#include "app/di/service_locator.h"
#include "core/network/api_client.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace lodex {
class LodexImpl;
}

namespace orvane {

class SecureStorage;

struct DependencyOptions {
    // The secure store; the platform keychain when none is given.
    std::function<std::shared_ptr<SecureStorage>()> makeSecureStorage;
    ApiClient::Options api;
};

// Fills the registry once at start-up: registers the seven record adapters
// with the store (leaving registered ids alone), opens the seven boxes
// together, registers each open box as a singleton under its typed box, then
// registers the services as lazy singletons, created at their first lookup.
// Any failure ends it with that error; what was registered before stays.
QCoro::Task<> initDependencies(lodex::LodexImpl& store, ServiceLocator& locator = sl,
                               DependencyOptions options = {});

} // namespace orvane
