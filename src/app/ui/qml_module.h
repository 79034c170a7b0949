#pragma once

class QQmlEngine;

namespace orvane {

// Registers the "Orvane" QML module's C++ types (the module is linked
// statically, so nothing else pulls its registration in) and prepares an
// engine to import it, with the bundled fonts installed.
void registerQmlModule();
void prepareEngine(QQmlEngine& engine);

} // namespace orvane
