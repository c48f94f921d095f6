#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QThread>

// A stand-in for the launcher's end of the local socket, on its own thread
// (the viewer's greeting blocks the test's thread).  It records every read
// and answers the greeting and "Version" as configured.
class LauncherStub : public QThread
{
    Q_OBJECT

public:
    struct Script
    {
        QByteArray greeting;     // empty: no answer
        int greetingDelayMs = 0;
        QByteArray version;      // answer to "Version"; empty: none
    };

    explicit LauncherStub(Script script);
    ~LauncherStub() override;

    // Waits until the server listens.
    bool waitListening();
    QList<QByteArray> received() const;

protected:
    void run() override;

private:
    Script script;
    mutable QMutex mutex;
    QList<QByteArray> reads;
    bool listening = false;
};
