// Qt Quick Test runner of the window's navigation: every engine gets an
// AppContext whose router has the program's routes and lets everybody in.
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "support/quick_test_runner.h"

#include <QQmlEngine>

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<orvane::Router> router;
    std::unique_ptr<orvane::AppContext> context;
    return orvane::test::runQuickTests(argc, argv, "program_navigation_qml_tests", QUICK_TEST_SOURCE_DIR,
                                       [&](QQmlEngine& engine) {
                                           router = std::make_unique<orvane::Router>(
                                               orvane::AppRouter::routes(), orvane::Router::Redirect(),
                                               QStringLiteral("/"));
                                           context = std::make_unique<orvane::AppContext>(
                                               orvane::AppContext::Parts{.router = router.get()});
                                           orvane::AppContext::install(engine, *context);
                                       });
}
