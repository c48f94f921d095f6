#include "BoundedReply.h"

#include <QNetworkReply>
#include <QObject>

#include <utility>

namespace {

// What the network may read ahead of us.
constexpr qint64 kReadAheadBytes = 256 * 1024;
constexpr char kBodyName[] = "boundedReplyBody";

// Lives as the reply's child, so the body goes with the reply.
class Body : public QObject
{
public:
    explicit Body(QNetworkReply* reply)
        : QObject(reply)
    {
        setObjectName(QLatin1String(kBodyName));
    }
    QByteArray bytes;
    bool aborted = false;
};

Body* bodyOf(QNetworkReply* reply)
{
    return static_cast<Body*>(reply->findChild<QObject*>(QLatin1String(kBodyName), Qt::FindDirectChildrenOnly));
}

}  // namespace

namespace BoundedReply {

void attach(QNetworkReply* reply, qint64 limit, const std::function<void(qint64)>& tooLarge)
{
    Body* body = new Body(reply);
    reply->setReadBufferSize(kReadAheadBytes);
    auto giveUp = [reply, body, limit, tooLarge] {
        if (body->aborted)
            return;
        body->aborted = true;
        tooLarge(limit);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, body, [reply, body, limit, giveUp] {
        if (body->aborted)
            return;
        body->bytes += reply->read(limit + 1 - body->bytes.size());
        if (body->bytes.size() > limit)
            giveUp();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, body, [limit, giveUp](qint64, qint64 total) {
        if (total > limit)
            giveUp();
    });
}

QByteArray body(QNetworkReply* reply)
{
    Body* collected = bodyOf(reply);
    if (!collected)
        return reply->readAll();
    // Moved out, not copied: an archive may be hundreds of megabytes.
    QByteArray out = std::move(collected->bytes);
    out += reply->readAll();
    return out;
}

}  // namespace BoundedReply
