// Shared main of the viewer's Qt test suites: every test process gets its own
// HOME, XDG folders and TMPDIR, so settings, logs and sockets never leak
// between tests or into the user's files, and runs on the offscreen platform.
// A connection made by signature strings that Qt refuses only warns at run
// time; here such a warning fails the test that caused it.

#include "ViewerTestEnv.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

bool isRefusedConnection(const QString& message)
{
    if (!message.startsWith(QLatin1String("QObject::connect")) && !message.startsWith(QLatin1String("QObject::disconnect")))
        return false;
    for (const char* refusal : {"No such signal", "No such slot", "Incompatible sender/receiver arguments",
                                "Parentheses expected", "Cannot connect"})
        if (message.contains(QLatin1String(refusal)))
            return true;
    return false;
}

void failOnRefusedConnection(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (type == QtWarningMsg && isRefusedConnection(message))
        ADD_FAILURE() << message.toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ViewerTestEnv::prepareProcess();
    previousHandler = qInstallMessageHandler(failOnRefusedConnection);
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
