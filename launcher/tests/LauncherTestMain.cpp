#include <QCoreApplication>

#include <gtest/gtest.h>

// The launcher's tests need an application object for sockets and processes.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
