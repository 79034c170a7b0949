// Qt Quick Test runner of the shared components; a warning at run time fails
// the run.
#include "support/quick_test_runner.h"

int main(int argc, char** argv)
{
    return orvane::test::runQuickTests(argc, argv, "ui_qml_tests", QUICK_TEST_SOURCE_DIR);
}
