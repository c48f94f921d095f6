// Stands in the viewer's place beside the launcher under test.  It runs the
// steps of $FAKE_VIEWER_SCRIPT, separated by ";":
//   talk:WORD   send WORD over the link, record what comes back within
//               $FAKE_VIEWER_WAIT_MS (default 1500) as "WORD -> a|b"
//   exit:N      end with exit code N
//   crash       die by SIGSEGV
//   sleep:MS    pause
//   wait        stay until killed
// and writes what it saw, one line each, to $FAKE_VIEWER_TRANSCRIPT (its
// process id to that name plus ".pid").

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {

void note(const QString& line)
{
    QFile transcript(qEnvironmentVariable("FAKE_VIEWER_TRANSCRIPT"));
    if (transcript.open(QIODevice::Append))
        transcript.write(line.toUtf8() + '\n');
}

QString talk(QLocalSocket& link, const QByteArray& word, int waitMs)
{
    link.write(word);
    link.flush();
    QStringList reads;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        if (link.waitForReadyRead(qMax<qint64>(1, waitMs - clock.elapsed())))
            reads << QString::fromLatin1(link.readAll());
        else if (link.state() != QLocalSocket::ConnectedState)
            break;
    }
    return reads.join(QLatin1Char('|'));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A crash on purpose leaves no core file behind.
    struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);

    note(QStringLiteral("start args=%1 cwd=%2").arg(argc - 1).arg(QDir::currentPath()));
    // For the test that must end a stand-in the launcher left running.
    QFile pid(qEnvironmentVariable("FAKE_VIEWER_TRANSCRIPT") + QStringLiteral(".pid"));
    if (pid.open(QIODevice::WriteOnly))
        pid.write(QByteArray::number(QCoreApplication::applicationPid()));
    pid.close();
    const int waitMs = qEnvironmentVariableIsSet("FAKE_VIEWER_WAIT_MS")
        ? qEnvironmentVariableIntValue("FAKE_VIEWER_WAIT_MS")
        : 1500;

    QLocalSocket link;
    bool connected = false;
    const QStringList steps = qEnvironmentVariable("FAKE_VIEWER_SCRIPT").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("talk:"))) {
            if (!connected) {
                link.connectToServer(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                     + QStringLiteral("/RZ3CommService"));
                connected = link.waitForConnected(1000);
                note(connected ? QStringLiteral("connected") : QStringLiteral("no link"));
                if (!connected)
                    continue;
            }
            const QByteArray word = step.mid(5).toLatin1();
            note(QString::fromLatin1(word) + QStringLiteral(" -> ") + talk(link, word, waitMs));
        } else if (step.startsWith(QLatin1String("exit:"))) {
            note(QStringLiteral("exit"));
            return step.mid(5).toInt();
        } else if (step == QLatin1String("crash")) {
            note(QStringLiteral("crash"));
            std::raise(SIGSEGV);
        } else if (step.startsWith(QLatin1String("sleep:"))) {
            QThread::msleep(step.mid(6).toULong());
        } else if (step == QLatin1String("wait")) {
            note(QStringLiteral("waiting"));
            for (;;)
                QThread::sleep(1);
        }
    }
    return 0;
}
