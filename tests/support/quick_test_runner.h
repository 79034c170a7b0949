#pragma once

#include <functional>

class QQmlEngine;

namespace orvane::test {

// Runs the Qt Quick tests of `sourceDir`, offscreen with the software
// renderer unless a platform is chosen, each engine prepared as the
// program's are and then handed to `prepare`. Any warning at run time (QML
// engine warnings, console.warn, qWarning from our items) is a fault: the
// run fails when one was printed, even if every test passed.
int runQuickTests(int argc, char** argv, const char* name, const char* sourceDir,
                  std::function<void(QQmlEngine&)> prepare = {});

} // namespace orvane::test
