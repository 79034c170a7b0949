// Qt Quick Test runner of the shared components. Any warning at run time
// (QML engine warnings, console.warn, qWarning from our items) is a fault:
// the run fails when one was printed, even if every test passed.
#include "app/ui/qml_module.h"
#include "support/quick_test_runner.h"

namespace {

int g_engineWarnings = 0;

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        orvane::prepareEngine(*engine);
        orvane::test::countEngineWarnings(*engine, g_engineWarnings);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Setup setup;
    return orvane::test::runQuickTests(argc, argv, "ui_qml_tests", QUICK_TEST_SOURCE_DIR, &setup, g_engineWarnings);
}

#include "tst_main.moc"
