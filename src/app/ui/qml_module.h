#pragma once

class QQmlEngine;

namespace orvane {

// Registers the C++ types of the QML modules "Orvane" and "Orvane.Views",
// which it imports (both are linked statically, so nothing else pulls their
// registration in), and prepares an engine to import them, with the bundled
// fonts installed.
void registerQmlModule();
void prepareEngine(QQmlEngine& engine);

} // namespace orvane
