#include "support/quick_test_runner.h"

#include "app/ui/qml_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <vector>

namespace orvane::test {

namespace {

// Qt Quick Test calls its slot for every engine it makes.
class Setup : public QObject {
    Q_OBJECT

public:
    explicit Setup(std::function<void(QQmlEngine&)> prepare) : m_prepare(std::move(prepare)) { }

    int engineWarnings = 0;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        prepareEngine(*engine);
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& warnings) {
            engineWarnings += static_cast<int>(warnings.size());
        });
        if (m_prepare) {
            m_prepare(*engine);
        }
    }

private:
    std::function<void(QQmlEngine&)> m_prepare;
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

int runQuickTests(int argc, char** argv, const char* name, const char* sourceDir,
                  std::function<void(QQmlEngine&)> prepare)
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

    // The folder comes relative to the test program (see orvane_test_locations).
    const QByteArray tests = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()
                                             + QLatin1Char('/') + QString::fromUtf8(sourceDir))
                                 .toLocal8Bit();
    Setup setup(std::move(prepare));
    const int rc = quick_test_main_with_setup(count, args.data(), name, tests.constData(), &setup);
    const int warnings = warningLines(logPath) + setup.engineWarnings;
    if (rc == 0 && warnings > 0) {
        std::fprintf(stderr, "%d warning(s) were printed\n", warnings);
        return 1;
    }
    return rc;
}

} // namespace orvane::test

#include "quick_test_runner.moc"
