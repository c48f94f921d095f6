/*
 * Works out the local socket's path and checks who is at the other end, both against the effective
 * user id.
 */
#include "LinkSocket.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

QString LinkSocket::path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    struct stat info = {};
    // The mask 077 covers all group and other bits: mode 0700 passes, while 0750 leaves 050 and
    // gives an empty path.
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0
        || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return QString();
    return folder + QLatin1Char('/') + QLatin1String(kServiceName);
}

bool LinkSocket::peerIsSameUser(qintptr descriptor)
{
    struct ucred peer = {};
    socklen_t size = sizeof(peer);
    // A failed query counts as a different user.
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
}
