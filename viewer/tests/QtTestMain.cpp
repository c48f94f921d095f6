// Shared main of the viewer's Qt test suites: every test process gets its own
// HOME, XDG folders and TMPDIR, so settings, logs and sockets never leak
// between tests or into the user's files, and runs on the offscreen platform.

#include "ViewerTestEnv.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ViewerTestEnv::prepareProcess();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int result = 0;
    {
        QApplication app(argc, argv);
        ViewerTestEnv::setUpApplication();
        result = RUN_ALL_TESTS();
    }
    ViewerTestEnv::tearDownProcess();
    return result;
}
