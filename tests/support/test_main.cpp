// GoogleTest main that owns the Qt application object, so tests can run the
// event loop. Tests are headless: the offscreen platform is forced when the
// environment names none (gtest discovery runs without the test environment).
#include <gtest/gtest.h>

#ifdef ORVANE_TEST_CORE_APP
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
