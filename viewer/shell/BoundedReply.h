#pragma once

// The body of a network reply, collected as it arrives and held to a size.
// Qt's reply keeps whatever the network thread reads until the reply ends,
// and on loopback that thread reads a hundred megabytes before an abort
// from the GUI thread gets through: a small read buffer holds the network
// back instead, and the body grows here, where its size is checked with
// every read.  The viewer's update client and the launcher both use it.

#include <QByteArray>
#include <QtGlobal>

#include <functional>

class QNetworkReply;

namespace BoundedReply {

// Collects the reply's body from now on.  A body that grows past limit
// bytes, or a reply that announces more, is aborted (the reply then ends
// with OperationCanceledError) after tooLarge has been called once.
void attach(QNetworkReply* reply, qint64 limit, const std::function<void(qint64 limit)>& tooLarge);

// Takes the whole body of a finished reply: what was collected and what is
// left.  A second call finds only what arrived after the first.
QByteArray body(QNetworkReply* reply);

}  // namespace BoundedReply
