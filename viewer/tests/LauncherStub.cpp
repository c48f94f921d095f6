/*
 * Plays one end of a local socket conversation on its own thread: run() listens, then spins an
 * event loop whose lambdas store each chunk read and write the scripted reply. A test starts the
 * thread, waits in waitListening() so that no client connects too early, and later looks at
 * received(). The mutex guards the two fields that both threads touch, the reads and the listening
 * flag.
 */
#include "LauncherStub.h"

#include "LocalSocket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QTimer>

LauncherStub::LauncherStub(Script script)
    : script(std::move(script))
{
}

LauncherStub::~LauncherStub()
{
    // Ends the event loop and joins the thread before the members go, since the lambdas in run()
    // still use them.
    quit();
    wait();
}

bool LauncherStub::waitListening()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        {
            QMutexLocker lock(&mutex);
            if (listening)
                return true;
        }
        QThread::msleep(5);
    }
    return false;
}

QList<QByteArray> LauncherStub::received() const
{
    QMutexLocker lock(&mutex);
    return reads;
}

void LauncherStub::run()
{
    QLocalServer server;
    const QString path = LocalSocket::serverPath();
    // On Unix a socket file left by a crashed run would make listen() fail.
    QLocalServer::removeServer(path);
    if (!server.listen(path))
        return;
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
        QLocalSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
            const QByteArray bytes = peer->readAll();
            {
                QMutexLocker lock(&mutex);
                reads << bytes;
            }
            QByteArray answer;
            int delay = 0;
            if (bytes == "HelloLauncher") {
                answer = script.greeting;
                delay = script.greetingDelayMs;
            } else if (bytes == "Version") {
                answer = script.version;
            }
            if (answer.isEmpty())
                return;
            QTimer::singleShot(delay, peer, [peer, answer] {
                peer->write(answer);
                peer->flush();
            });
        });
    });
    {
        QMutexLocker lock(&mutex);
        listening = true;
    }
    exec();
}
