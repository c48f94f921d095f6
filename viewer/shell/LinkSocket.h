#pragma once

// Where the viewer and the launcher meet, and who may take part: both
// programs build this file, so they agree on the place and the rule.

#include <QString>
#include <QtGlobal>

namespace LinkSocket {

constexpr char kServiceName[] = "RZ3CommService";
// What either end keeps of a peer's bytes before it has read them: words
// are a few bytes, and a muted link, or a connection no longer read, leaves
// what arrives in the socket's buffer.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// The socket in the user's private runtime folder (XDG_RUNTIME_DIR, or Qt's
// own under the temporary folder); empty when that folder is not owned by
// this user or is open to anyone else.
QString path();

// True when the peer of a connected local socket runs as this user.
bool peerIsSameUser(qintptr descriptor);

}  // namespace LinkSocket
