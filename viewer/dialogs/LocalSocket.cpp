#include "LocalSocket.h"

#include "DBG.h"
#include "LinkSocket.h"
#include "LinkWords.h"
#include "LocalNetwork.h"

#include <QDebug>
#include <QFile>
#include <QMetaType>

#include <cstring>

LocalSocket::LocalSocket()
    : QObject(nullptr)
{
}

QString LocalSocket::serverPath()
{
    return LinkSocket::path();
}

bool LocalSocket::peerIsSameUser(qintptr descriptor)
{
    return LinkSocket::peerIsSameUser(descriptor);
}

void LocalSocket::initialize()
{
    qRegisterMetaType<QLocalSocket::LocalSocketState>("QLocalSocket::LocalSocketState");
    qRegisterMetaType<QLocalSocket::LocalSocketError>("QLocalSocket::LocalSocketError");

    socket = new QLocalSocket;
    socket->setReadBufferSize(LinkSocket::kReadBufferBytes);
    connect(socket, &QLocalSocket::connected, this, &LocalSocket::onRecvConnected);
    connect(socket, &QLocalSocket::disconnected, this, &LocalSocket::onRecvDisconnected);
    connect(socket, &QLocalSocket::errorOccurred, this, &LocalSocket::onRecvError);
    connect(socket, &QLocalSocket::stateChanged, this, &LocalSocket::onRecvStateChanged);
    connect(socket, &QLocalSocket::readyRead, this, &LocalSocket::onRecvMessage);

    const QString path = serverPath();
    if (path.isEmpty()) {
        DBG::OutputError("N: Error = no private runtime folder for the launcher link");
        return;
    }
    if (socket->state() != QLocalSocket::ConnectedState) {
        socket->connectToServer(path, QIODevice::ReadWrite);
        // A local connect normally completes or fails inside the call; a full
        // listen backlog leaves it pending, and the greeting needs it settled.
        if (socket->state() == QLocalSocket::ConnectingState)
            socket->waitForConnected(kWaitMs);
    }
    if (!LocalNetwork::isEnableComm)
        return;

    LocalSocket* link = LocalNetwork::localSocket ? LocalNetwork::localSocket : this;
    link->onSendMessage("HelloLauncher");
    const QString answer = link->onGetMessage();
    if (answer == QLatin1String("DisableNetwork"))
        link->isEnableSend = false;
    else if (answer == QLatin1String("HelloClient"))
        qDebug() << ":)";
}

void LocalSocket::onSendMessage(const char* message)
{
    if (!message)
        return;
    if (std::strcmp(message, "GoodbyeLauncher") == 0)
        isEnableSend = true;
    if (!LocalNetwork::isEnableComm || !isEnableSend || !socket)
        return;
    DBG::OutputInfo("Send Message: %s", message);
    socket->write(message, qint64(std::strlen(message)));
}

QString LocalSocket::onGetMessage()
{
    QString result;
    int count = 0;
    if (LocalNetwork::isEnableComm && isEnableSend && socket) {
        isWaiting = true;
        while (recvMessage.isEmpty() && count <= kGreetingWaits - 1) {
            DBG::OutputInfo("Wait... ");
            socket->waitForReadyRead(kWaitMs);
            ++count;
        }
        isWaiting = false;
    }
    if (!recvMessage.isEmpty()) {
        result = recvMessage;
        recvMessage.clear();
    } else if (count == kGreetingWaits) {
        qCritical() << "Comm is not work!";
        DBG::OutputError("Comm is not work!");
        LocalNetwork::isEnableComm = false;
    }
    DBG::OutputInfo("GetMessage Complete! Message is : %s", result.toUtf8().constData());
    return result;
}

void LocalSocket::onRecvConnected()
{
    // Whoever listens under the name in another user's name gets no word.
    if (!peerIsSameUser(socket ? socket->socketDescriptor() : -1)) {
        DBG::OutputError("N: Error = the launcher link's peer runs as another user");
        LocalNetwork::isEnableComm = false;
        socket->abort();
        return;
    }
    DBG::OutputInfo("connected localSocket!");
    LocalNetwork::isEnableComm = true;
}

void LocalSocket::onRecvDisconnected()
{
}

void LocalSocket::onRecvStateChanged(QLocalSocket::LocalSocketState state)
{
    switch (state) {
    case QLocalSocket::UnconnectedState:
        DBG::OutputInfo("N: State = UnconnectedState");
        LocalNetwork::isEnableComm = false;
        break;
    case QLocalSocket::ConnectingState:
        DBG::OutputInfo("N: State = ConnectingState");
        break;
    case QLocalSocket::ConnectedState:
        DBG::OutputInfo("N: State = ConnectedState");
        break;
    case QLocalSocket::ClosingState:
        DBG::OutputInfo("N: State = ClosingState");
        LocalNetwork::isEnableComm = false;
        break;
    }
}

void LocalSocket::onRecvError(QLocalSocket::LocalSocketError error)
{
    // A wait that timed out reports itself as an error; the link is still
    // up and the answer may come in a later wait.
    if (isWaiting && error == QLocalSocket::SocketTimeoutError)
        return;
    const char* line = nullptr;
    switch (error) {
    case QLocalSocket::UnknownSocketError: line = "N: Error = UnknownSocketError"; break;
    case QLocalSocket::ConnectionRefusedError: line = "N: Error = ConnectionRefusedError"; break;
    case QLocalSocket::PeerClosedError: line = "N: Error = PeerClosedError"; break;
    case QLocalSocket::ServerNotFoundError: line = "N: Error = ServerNotFoundError"; break;
    case QLocalSocket::SocketAccessError: line = "N: Error = SocketAccessError"; break;
    case QLocalSocket::SocketResourceError: line = "N: Error = SocketResourceError"; break;
    case QLocalSocket::SocketTimeoutError: line = "N: Error = SocketTimeoutError"; break;
    case QLocalSocket::DatagramTooLargeError: line = "N: Error = DatagramTooLargeError"; break;
    case QLocalSocket::ConnectionError: line = "N: Error = ConnectionError"; break;
    case QLocalSocket::UnsupportedSocketOperationError:
        line = "N: Error = UnsupportedSocketOperationError";
        break;
    case QLocalSocket::OperationError: line = "N: Error = OperationError"; break;
    }
    if (line)
        DBG::OutputError("%s", line);
    LocalNetwork::isEnableComm = false;
}

void LocalSocket::onRecvMessage()
{
    if (!LocalNetwork::isEnableComm || !isEnableSend)
        return;
    DBG::OutputInfo("onRecvMessage");
    recvMessage.clear();
    const QByteArray bytes = socket->readAll();
    const LinkWords::Split split = LinkWords::split(bytes);
    if (split.skipped > 0)
        DBG::OutputError("N: Unknown bytes ignored: %s", LinkWords::printable(bytes).constData());
    if (split.words.isEmpty())
        return;
    // The first word answers the question asked; the rest follow it to
    // whoever listens.
    recvMessage = split.words.first();
    for (const QString& word : split.words)
        emit onSendRecvMessage(word);
}
