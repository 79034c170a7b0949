#pragma once

#include "app/di/startup_sequence.h"
#include "app/shell/app_lifecycle.h"

namespace orvane {

class ServiceLocator;

// The start-up steps that reach services (reminders, the sync queue's
// watchers, the socket of a signed-in user), each looking its services up in
// `registry` when it runs, so that the first lookups happen in start-up's
// order. The other steps are left as they are.
void fillServiceSteps(StartupSteps& steps, ServiceLocator& registry);

// What the root object's lifecycle handling calls, looked up in `registry`
// at each call.
AppLifecycle::Services lifecycleServices(ServiceLocator& registry);

// Hands the sync engine's handlers to the socket link: a connection or a
// change notice schedules an automatic synchronisation, incoming data is
// applied. The handlers stay for the life of the process.
void wireSocketToSync(ServiceLocator& registry);

} // namespace orvane
