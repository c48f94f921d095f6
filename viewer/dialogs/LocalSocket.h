#pragma once

#include "LinkSocket.h"

#include <QLocalSocket>
#include <QObject>
#include <QString>

// The viewer's client of the launcher link, the local socket
// "RZ3CommService".  A message is one bare ASCII word per write, without
// length or terminator; a read may carry several words, which are handed
// on one by one.  The viewer runs on without a launcher: the link then
// stays off for the whole run.
//
// The socket lives in the user's private runtime folder (serverPath), and
// a launcher that runs as another user is not talked to.
class LocalSocket : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kServiceName = LinkSocket::kServiceName;
    static constexpr int kGreetingWaits = 10;
    static constexpr int kWaitMs = 1000;

    LocalSocket();

    // Where the launcher listens: "RZ3CommService" inside the user's
    // runtime folder (XDG_RUNTIME_DIR, a folder only its user can enter);
    // empty when there is no such folder.  The launcher uses the same path.
    static QString serverPath();
    // The process at the other end of a connected socket runs as this user.
    static bool peerIsSameUser(qintptr descriptor);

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
