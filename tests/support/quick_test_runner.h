#pragma once

#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <vector>

namespace orvane::test {

// Counts the warnings of `engine` into `count`; for a setup's
// qmlEngineAvailable.
inline void countEngineWarnings(QQmlEngine& engine, int& count)
{
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     [&count](const QList<QQmlError>& warnings) { count += static_cast<int>(warnings.size()); });
}

// Runs the Qt Quick tests of `sourceDir` with `setup` (whose
// qmlEngineAvailable slot prepares each engine), offscreen with the software
// renderer unless a platform is chosen. Any warning at run time (QML engine
// warnings, console.warn, qWarning from our items) is a fault: the run fails
// when one was printed, even if every test passed. `engineWarnings` counts
// the warnings the setup saw on its engines.
inline int runQuickTests(int argc, char** argv, const char* name, const char* sourceDir, QObject* setup,
                         const int& engineWarnings)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QTemporaryDir scratch;
    // Without it Qt warns about the runtime folder, which is no fault of ours.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit());
    }
    // The test library takes over the message handler while tests run and
    // logs warnings as QWARN/QCRITICAL lines; they are counted in a copy of
    // the log.
    const QString logPath = scratch.path() + QStringLiteral("/qml-tests.txt");
    const QByteArray logArg = logPath.toLocal8Bit() + ",txt";
    std::vector<char*> args(argv, argv + argc);
    char out[] = "-o";
    char console[] = "-,txt";
    args.push_back(out);
    args.push_back(const_cast<char*>(logArg.constData()));
    args.push_back(out);
    args.push_back(console);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    const int rc = quick_test_main_with_setup(count, args.data(), name, sourceDir, setup);
    int warnings = engineWarnings;
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        ++warnings;
    }
    while (log.isOpen() && !log.atEnd()) {
        const QByteArray line = log.readLine();
        if (line.startsWith("QWARN") || line.startsWith("QCRITICAL") || line.startsWith("QFATAL")) {
            std::fprintf(stderr, "warning fails the run: %s", line.constData());
            ++warnings;
        }
    }
    if (rc == 0 && warnings > 0) {
        std::fprintf(stderr, "%d warning(s) were printed\n", warnings);
        return 1;
    }
    return rc;
}

} // namespace orvane::test
