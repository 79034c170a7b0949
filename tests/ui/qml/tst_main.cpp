// Qt Quick Test runner of the shared components. Any warning at run time
// (QML engine warnings, console.warn, qWarning from our items) is a fault:
// the run fails when one was printed, even if every test passed.
#include "app/ui/qml_module.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <vector>

namespace {

int g_engineWarnings = 0;

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        orvane::prepareEngine(*engine);
        connect(engine, &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
            g_engineWarnings += static_cast<int>(warnings.size());
        });
    }
};

// The test library takes over the message handler while tests run and logs
// warnings as QWARN/QCRITICAL lines; count them in a copy of the log.
int warningLines(const QString& path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly)) {
        return 1;
    }
    int count = 0;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine();
        if (line.startsWith("QWARN") || line.startsWith("QCRITICAL") || line.startsWith("QFATAL")) {
            std::fprintf(stderr, "warning fails the run: %s", line.constData());
            ++count;
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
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
    const QByteArray logPath = (scratch.path() + QStringLiteral("/qml-tests.txt")).toLocal8Bit();
    const QByteArray logArg = logPath + ",txt";
    std::vector<char*> args(argv, argv + argc);
    char out[] = "-o";
    char console[] = "-,txt";
    args.push_back(out);
    args.push_back(const_cast<char*>(logArg.constData()));
    args.push_back(out);
    args.push_back(console);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    Setup setup;
    const int rc = quick_test_main_with_setup(count, args.data(), "ui_qml_tests", QUICK_TEST_SOURCE_DIR, &setup);
    const int warnings = warningLines(QString::fromLocal8Bit(logPath)) + g_engineWarnings;
    if (rc == 0 && warnings > 0) {
        std::fprintf(stderr, "%d warning(s) were printed\n", warnings);
        return 1;
    }
    return rc;
}

#include "tst_main.moc"
