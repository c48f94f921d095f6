#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A peer written in Python (launcher_peer.py, update_service.py) run as a
// child process for one test.  It prints one line per event on its
// standard output; the test waits for lines and reads them.
class PythonPeer
{
public:
    PythonPeer() = default;
    ~PythonPeer();
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    // Starts the script of the tests folder with its arguments and waits
    // for its first line that starts with `ready`; returns that line.
    QString start(const char* script, const QStringList& arguments, const QString& ready);
    // Waits until a line starting with prefix has been printed.
    bool waitForLine(const QString& prefix, int timeoutMs);
    // Every line printed so far (the event loop keeps running meanwhile).
    QStringList lines();
    // Lines that start with prefix, without it.
    QStringList linesAfter(const QString& prefix);
    void stop();

    static QString scriptPath(const char* script);

private:
    void readAvailable();

    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};
