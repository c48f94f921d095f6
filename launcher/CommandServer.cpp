// The launcher's side of the local-socket link: each read of the newest
// connection is compared whole with the words it knows.

#include "MainWindow.h"

#include "DBG.h"
#include "LinkSocket.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QThread>
#include <QTimer>

void MainWindow::onRecvNewConnection()
{
    DBG::Output("recieve new connection!");
    QLocalSocket* next = server->nextPendingConnection();
    if (!next)
        return;
    // The socket file admits only our user already; this holds when its
    // mode has been widened behind our back.
    if (!LinkSocket::peerIsSameUser(next->socketDescriptor())) {
        DBG::Output("connection of another user is refused");
        next->abort();
        next->deleteLater();
        return;
    }
    // Words are a few bytes.  An earlier connection is no longer read, and
    // without a cap whatever its peer goes on sending would pile up here.
    next->setReadBufferSize(LinkSocket::kReadBufferBytes);
    exitTicks = 0;
    downloadTicks = 0;
    waitCount = 0;
    requestType = NoRequest;
    closeToUpdate = false;
    endProgram = false;
    ++connectionCount;
    client = next;
    connect(client, &QLocalSocket::readyRead, this, &MainWindow::onReadData);
}

void MainWindow::sendToClient(const QByteArray& word)
{
    if (!client)
        return;
    client->write(word);
    client->flush();
}

QByteArray MainWindow::versionAnswer() const
{
    // Only a version text is ever kept in newVersion, and it fits in 254 bytes.
    return newVersion.toLocal8Bit();
}

void MainWindow::onReadData()
{
    if (!client)
        return;
    const QByteArray bytes = client->readAll();
    client->flush();
    const int nul = bytes.indexOf('\0');
    DBG::Output("%s", (nul < 0 ? bytes : bytes.left(nul)).constData());

    if (bytes == "HelloLauncher") {
        sendToClient(isNetwork ? "HelloClient" : "DisableNetwork");
    } else if (bytes == "Version") {
        const QByteArray answer = versionAnswer();
        DBG::Output("%s", answer.constData());
        if (!answer.isEmpty())
            sendToClient(answer);
    } else if (bytes == "Download") {
        client->flush();
        if (downloadTimer) {
            DBG::Output("download is running already");
            return;
        }
        downloadComplete = false;
        onDownloadFile(true);
    } else if (bytes == "Report") {
        endProgram = false;
        readAgreement();
        if (!sendReport) {
            DBG::Output("Send report is not allowed by the user");
            return;
        }
        onZipFile();
        onSendFileFTP();
    } else if (bytes == "ExistUpdate") {
        if (existUpdate) {
            const QByteArray answer = versionAnswer();
            DBG::Output("%s", answer.constData());
            if (!answer.isEmpty())
                sendToClient(answer);
        } else {
            DBG::Output("No Update");
            sendToClient("NoUpdate");
        }
    } else if (bytes == "closeToDoNot") {
        closeToUpdate = true;
        process->close();
    } else if (bytes == "updateAgreement") {
        readAgreement();
    } else if (bytes == "GoodbyeLauncher") {
        qDebug("Goodbye client!");
        onStopServer();
        QThread::msleep(100);
        delete exitTimer;
        exitTimer = nullptr;
        endLauncher(0);
    }
}
