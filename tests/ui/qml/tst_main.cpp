// Qt Quick Test runner of the shared components. Any QML warning at run time
// is a fault: the run fails when one was printed.
#include "app/ui/qml_module.h"

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_warnings { 0 };
QtMessageHandler g_previous = nullptr;

void failOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        ++g_warnings;
        std::fprintf(stderr, "QML WARNING (fails the run): %s\n", qPrintable(message));
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
}

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { orvane::prepareEngine(*engine); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Without it Qt warns about the runtime folder, which is no QML fault.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    g_previous = qInstallMessageHandler(failOnWarnings);
    Setup setup;
    const int rc = quick_test_main_with_setup(argc, argv, "ui_qml_tests", QUICK_TEST_SOURCE_DIR, &setup);
    if (rc == 0 && g_warnings > 0) {
        std::fprintf(stderr, "%d QML warning(s) were printed\n", g_warnings.load());
        return 1;
    }
    return rc;
}

#include "tst_main.moc"
