#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QString>

// The viewer's client of the launcher link, the local socket
// "RZ3CommService".  A message is one bare ASCII word per write, without
// length or terminator; one read is taken as one message.  The viewer runs
// on without a launcher: the link then stays off for the whole run.
class LocalSocket : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kServiceName = "RZ3CommService";
    static constexpr int kGreetingWaits = 10;
    static constexpr int kWaitMs = 1000;

    LocalSocket();

    // Connects and, when the link is up, greets the launcher and waits for
    // its answer on the GUI thread (at most ten waits of a second).
    void initialize();
    // Writes one word while the link is open and sending is enabled.
    void onSendMessage(const char* message);
    // Waits for the next message and takes it; an unanswered wait switches
    // the link off.
    QString onGetMessage();

    QLocalSocket* socket = nullptr;  // no parent; lives as long as the program
    QString recvMessage;
    bool isEnableSend = true;        // false after "DisableNetwork"
    bool isWaiting = false;          // inside onGetMessage's waits

signals:
    void onSendRecvMessage(QString message);

public slots:
    void onRecvConnected();
    void onRecvDisconnected();
    void onRecvError(QLocalSocket::LocalSocketError error);
    void onRecvStateChanged(QLocalSocket::LocalSocketState state);
    void onRecvMessage();
};
