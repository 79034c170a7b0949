// Qt Quick Test runner of the window's navigation: every engine gets an
// AppContext whose router has the program's routes and lets everybody in.
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/ui/qml_module.h"
#include "support/quick_test_runner.h"

#include <memory>

namespace {

int g_engineWarnings = 0;

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        orvane::prepareEngine(*engine);
        orvane::test::countEngineWarnings(*engine, g_engineWarnings);
        m_router = std::make_unique<orvane::Router>(orvane::AppRouter::routes(), orvane::Router::Redirect(),
                                                    QStringLiteral("/"));
        m_context = std::make_unique<orvane::AppContext>(orvane::AppContext::Parts{.router = m_router.get()});
        orvane::AppContext::install(*engine, *m_context);
    }

private:
    std::unique_ptr<orvane::Router> m_router;
    std::unique_ptr<orvane::AppContext> m_context;
};

} // namespace

int main(int argc, char** argv)
{
    Setup setup;
    return orvane::test::runQuickTests(argc, argv, "program_navigation_qml_tests", QUICK_TEST_SOURCE_DIR, &setup,
                                       g_engineWarnings);
}

#include "tst_main.moc"
