/*
 * Runs a Python script as a child process and turns its output into lines a test can wait for.
 * Bytes collect in m_pending, and readAvailable moves each finished line to m_lines, which the
 * waits and queries search. Lines stay until the next start, so a wait also finds one printed
 * before it began.
 */
#include "PythonPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

PythonPeer::~PythonPeer()
{
    stop();
}

QString PythonPeer::scriptPath(const char* script)
{
    return QStringLiteral(HMX_DIALOG_TEST_DIR "/") + QLatin1String(script);
}

QString PythonPeer::start(const char* script, const QStringList& arguments, const QString& ready)
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        python = QStringLiteral("/usr/bin/python3");
    // A peer started again begins with no lines of its last run.
    m_lines.clear();
    m_pending.clear();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -u Python does not buffer its output; otherwise a short line could stay in the child
    // until the wait runs out.
    m_process.start(python, QStringList{QStringLiteral("-u"), scriptPath(script)} + arguments);
    if (!m_process.waitForStarted(5000) || !waitForLine(ready, 10000))
        return QString();
    for (const QString& line : m_lines)
        if (line.startsWith(ready))
            return line;
    return QString();
}

void PythonPeer::readAvailable()
{
    m_pending += m_process.readAllStandardOutput();
    int end;
    // An unfinished line stays in m_pending: "por" followed by "t 80\n" gives one line, and no
    // UTF-8 character is decoded in halves.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

bool PythonPeer::waitForLine(const QString& prefix, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        readAvailable();
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                return true;
        // Checked after the search, so even a time-out of 0 looks once.
        if (clock.elapsed() > timeoutMs)
            return false;
        // Keep the caller's sockets served while the peer works.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_process.state() == QProcess::NotRunning) {
            // The peer may have printed its last lines just before it ended.
            readAvailable();
            for (const QString& line : m_lines)
                if (line.startsWith(prefix))
                    return true;
            return false;
        }
        m_process.waitForReadyRead(10);
    }
}

QStringList PythonPeer::lines()
{
    readAvailable();
    return m_lines;
}

QStringList PythonPeer::linesAfter(const QString& prefix)
{
    QStringList out;
    for (const QString& line : lines())
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    return out;
}

void PythonPeer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Output left in the pipe is collected, so lines can still be read after the stop.
    readAvailable();
}
