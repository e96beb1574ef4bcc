#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace TestEnvironment {
void install();
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // gtest_discover_tests lists the tests at build time, outside the test
    // environment: answer it before any application (and display) exists.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnvironment::install();
    return RUN_ALL_TESTS();
}
