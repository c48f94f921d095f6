#pragma once

// Memory figures of a running process as the kernel keeps them in
// /proc/PID/status, for tests that bound what a peer or a long run may
// cost.  Header-only: the viewer's and the launcher's tests both use it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace ProcStatus {

// A "Vm..." line of the status file in KiB; -1 when the process or the
// line is not there.
inline qint64 fieldKiB(qint64 pid, const char* field)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray want = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(want))
            return line.mid(want.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Resident set now (VmRSS), and its peak since the last resetPeak (VmHWM).
inline qint64 residentKiB(qint64 pid = 0) { return fieldKiB(pid, "VmRSS"); }
inline qint64 peakKiB(qint64 pid = 0) { return fieldKiB(pid, "VmHWM"); }

// Starts a new peak at the current resident set ("5" to clear_refs).
inline bool resetPeak(qint64 pid = 0)
{
    QFile refs(pid > 0 ? QStringLiteral("/proc/%1/clear_refs").arg(pid) : QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

}  // namespace ProcStatus
