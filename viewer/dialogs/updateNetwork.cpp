/*
 * Talks to the update service through one QNetworkAccessManager and turns what comes back into
 * result numbers. checkVersion and fileDowndload both send through get() without waiting; the
 * manager's finished signal later brings either reply to replyFinished, where a property set on
 * download replies decides which reader gets the body. A version answer fills newestVersion, and
 * saveArchive builds the file name from it, so the version query belongs before the download.
 * connectCheck stands apart: it blocks on its own socket and emits no result.
 */
#include "updateNetwork.h"

#include "BoundedReply.h"
#include "DBG.h"
#include "SettingInfo.h"
#include "VersionText.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

// No public update service exists for this build; a real installation sets
// "versionService" and "downloadHost" in the settings store.
constexpr char kDefaultVersionService[] = "http://update.nevko-dashcam.invalid";
constexpr char kDefaultDownloadHost[] = "https://download.nevko-dashcam.invalid";
constexpr char kDefaultCheckHost1[] = "www.google.com";
constexpr char kDefaultCheckHost2[] = "www.cloudflare.com";
// Marks the replies that carry the archive.
constexpr char kDownloadProperty[] = "updateDownload";

// A stored value that is empty counts as not set, so clearing a key brings the fallback back. The
// fallback also serves while no settings store has been created.
QString setting(const char* key, const char* fallback)
{
    const QString def = QString::fromLatin1(fallback);
    if (!SettingInfo::programSetting)
        return def;
    const QString value = SettingInfo::programSetting->value(QString::fromLatin1(key), def).toString();
    return value.isEmpty() ? def : value;
}

// The volume of a folder that may not exist yet is the one of its nearest
// existing parent.
qint64 measureAvailable(const QString& folder)
{
    QFileInfo at(folder);
    // Climbs one folder per turn and stops at the root at the latest. With only /Users/a present,
    // /Users/a/x/y is measured at /Users/a.
    while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
        at.setFile(at.absolutePath());
    const QStorageInfo volume(at.absoluteFilePath());
    // The -1 for an unknown volume fails enoughSpace, so a folder that cannot be measured ends in
    // result 2, not in a download.
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

qint64 measureTotal(const QString& folder)
{
    const QStorageInfo volume(folder);
    return volume.isValid() ? volume.bytesTotal() : -1;
}

}  // namespace

int updateNetwork::transferTimeoutMs = int(updateNetwork::kStallMs);
qint64 updateNetwork::maxArchiveBytes = updateNetwork::kRequiredBytes;
std::function<qint64(const QString&)> updateNetwork::availableBytes = measureAvailable;

updateNetwork::updateNetwork()
    : QObject(nullptr)
{
    networkManager = new QNetworkAccessManager(this);
    // One connection serves both kinds of request, so replyFinished has to tell them apart itself.
    connect(networkManager, &QNetworkAccessManager::finished, this, &updateNetwork::replyFinished);
}

updateNetwork::~updateNetwork()
{
    if (checkSocket.isOpen())
        checkSocket.close();
    // The manager is a child and is deleted by the QObject base only after this body. Cutting its
    // signals first keeps replyFinished from running on an object that is being torn down.
    disconnect(networkManager, &QNetworkAccessManager::finished, this, &updateNetwork::replyFinished);
    networkManager->clearConnectionCache();
    disconnect(networkManager, nullptr, nullptr, nullptr);
}

bool updateNetwork::connectCheck()
{
    DBG::OutputDebug("updateNetwork::connectCheck");
    const QString hosts[2] = {setting(kCheckHost1Key, kDefaultCheckHost1),
                              setting(kCheckHost2Key, kDefaultCheckHost2)};
    checkSocket.connectToHost(hosts[0], kCheckPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    checkSocket.waitForConnected(kCheckWaitMs);
    bool connected = checkSocket.state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        // A first attempt still under way (slow name lookup) is left running
        // and may still connect during the second wait.
        if (checkSocket.state() == QAbstractSocket::UnconnectedState)
            checkSocket.connectToHost(hosts[1], kCheckPort, QIODevice::ReadWrite,
                                      QAbstractSocket::AnyIPProtocol);
        checkSocket.waitForConnected(kCheckWaitMs);
        connected = checkSocket.state() == QAbstractSocket::ConnectedState;
    }
    // Leaves the socket unconnected whatever the outcome, so the next check can call connectToHost
    // again.
    checkSocket.abort();
    return connected;
}

QNetworkReply* updateNetwork::get(const QUrl& url, qint64 limit)
{
    QNetworkRequest request(url);
    // A redirect is followed, but never from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Read anew for each request, so a changed value applies from the next request on.
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = networkManager->get(request);
    // The transfer time-out only notices silence; a body that never ends
    // is stopped by its size.  The abort finishes the reply with result 3.
    BoundedReply::attach(reply, limit, [](qint64 cap) {
        DBG::OutputError("[updateNetwork]: The answer is larger than %lld bytes.", static_cast<long long>(cap));
    });
    return reply;
}

void updateNetwork::checkVersion()
{
    DBG::OutputDebug("updateNetwork::checkVersion");
    QUrl url(setting(kVersionServiceKey, kDefaultVersionService));
    // Path and query are replaced, so only the scheme, host and port of the configured address
    // take effect.
    url.setPath(QStringLiteral("/api/firmware"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("model"), QString::fromLatin1(kModel));
    url.setQuery(query);
    get(url, kMaxAnswerBytes);
}

QString updateNetwork::archiveName(const QString& version)
{
    const QString name = QStringLiteral("NEVKO_DASH_CAM_MAC_") + version + QStringLiteral(".zip");
    // Keeps what follows the last slash. A version "1.2" gives NEVKO_DASH_CAM_MAC_1.2.zip, while
    // "../../a" gives just a.zip, which cannot leave the downloads folder.
    return name.section(QLatin1Char('/'), -1);
}

QString updateNetwork::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void updateNetwork::fileDowndload()
{
    DBG::OutputDebug("updateNetwork::fileDowndload");
    const QString folder = downloadsFolder();
    const qint64 available = availableBytes(folder);
    qDebug() << "Free space:" << (available < 0 ? available : available / 1048576) << "MB";
    qDebug() << "Total space:" << measureTotal(folder) / 1073741824 << "GB";
    // Space is tested before the search for a present archive, so result 2 takes precedence over
    // 4. Exactly 367001600 free bytes still pass.
    if (!enoughSpace(available)) {
        emit onSendConnectResult(2);
        return;
    }
    const QString present = QString::fromLatin1(kPresentArchive);
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // The match is exact: an archive saved earlier under a name with a version in it does not
        // count as present.
        if (name == present) {
            archivePath = folder + QLatin1Char('/') + name;
            emit onSendConnectResult(4);
            return;
        }
    }

    QString host = setting(kDownloadHostKey, kDefaultDownloadHost);
    if (!host.contains(QLatin1String("://")))
        host.prepend(QLatin1String("https://"));
    QUrl url(host);
    url.setPath(QString::fromLatin1(kDownloadPath));
    // A bare host name was given https above, but an address typed with another scheme keeps it
    // and is refused here with result 3, before a request is sent.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        DBG::OutputError("[updateNetwork]: The download host is not an HTTPS address.");
        emit onSendConnectResult(3);
        return;
    }
    // Both stall values must start fresh: a byte count left from an earlier download would make
    // the new one look stalled until it had passed that count.
    highestReceived = 0;
    stallTimer.restart();
    downloadReply = get(url, maxArchiveBytes);
    // The mark is set before control returns to the event loop, so replyFinished finds it when the
    // reply ends.
    downloadReply->setProperty(kDownloadProperty, true);
    connect(downloadReply, &QNetworkReply::downloadProgress, this, &updateNetwork::downloadPercent);
}

// Runs only when the reply reports progress, so it catches a transfer that keeps signalling
// without growing; complete silence is left to the transfer time-out. Without a known total it
// returns early, and neither percentage nor stall is worked out. 50 of 200 bytes give 25 percent.
void updateNetwork::downloadPercent(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (bytesTotal <= 0)
        return;
    const double percent = double(bytesReceived) * 100.0 / double(bytesTotal);
    qDebug() << "Donwload progress : " << percent << "%";
    if (highestReceived < bytesReceived) {
        highestReceived = bytesReceived;
        stallTimer.restart();
    } else if (stallTimer.elapsed() > kStallMs) {
        // Given up here; the reply then finishes with its one result 3.
        qDebug() << "Download stalled, possible connection loss";
        // abort() makes the reply emit finished, which leads to replyFinished, so nothing of the
        // download is touched after it.
        if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
            reply->abort();
        return;
    }
    if (percent >= 100.0) {
        // Once all bytes are in, later progress signals could only look like a stall, so the slot
        // is taken off the reply.
        highestReceived = 0;
        if (downloadReply)
            disconnect(downloadReply, &QNetworkReply::downloadProgress, this, &updateNetwork::downloadPercent);
    }
}

void updateNetwork::replyFinished(QNetworkReply* reply)
{
    DBG::OutputDebug("updateNetwork::replyFinished");
    // The reply is still emitting its signal here, so it is deleted later from the event loop and
    // stays usable by the readers below.
    reply->deleteLater();
    const bool isDownload = reply->property(kDownloadProperty).toBool();
    if (isDownload) {
        disconnect(reply, &QNetworkReply::downloadProgress, this, &updateNetwork::downloadPercent);
        // Cleared only for the current download, so a late end of an earlier one does not drop the
        // pointer to its successor.
        if (reply == downloadReply)
            downloadReply = nullptr;
    }
    // A redirect that was not followed, or any answer but 200, is no answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the attribute is missing and status becomes 0, which fails here too.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        DBG::OutputError("[updateNetwork]: Request failed (HTTP %d, error %d).", status, int(reply->error()));
        emit onSendConnectResult(3);
        return;
    }
    if (isDownload)
        readArchive(reply);
    else
        readVersionAnswer(reply);
}

void updateNetwork::readVersionAnswer(QNetworkReply* reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(BoundedReply::body(reply));
    const QJsonObject answer = doc.isObject() ? doc.object() : QJsonObject();
    const QString ver = answer.value(QStringLiteral("ver")).toString().trimmed();
    // Result 0 is emitted in both branches, so a receiver must look at newestVersion: empty means
    // the service answered without a usable version. Broken JSON, a missing "ver" and one that is
    // not text all arrive here as an empty string.
    if (!VersionText::parse(ver).isEmpty()) {
        newestVersion = ver;
    } else {
        DBG::OutputError("[updateNetwork]: The version answer holds no version.");
        newestVersion = QStringLiteral("");
    }
    emit onSendConnectResult(0);
}

void updateNetwork::readArchive(QNetworkReply* reply)
{
    const QByteArray body = BoundedReply::body(reply);
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // A connection cut early can leave a short body, such as 4000 bytes of a declared 5000. An
    // answer without a declared length skips this test and has only the size test below.
    if (declared.isValid() && declared.toLongLong() != body.size()) {
        DBG::OutputError("[updateNetwork]: The archive arrived incomplete.");
        emit onSendConnectResult(3);
        return;
    }
    if (body.size() <= kMinArchiveBytes) {
        DBG::OutputError("[updateNetwork]: The download is too short for an archive.");
        emit onSendConnectResult(3);
        return;
    }
    // The file is saved before the signal goes out, so archivePath is already valid for receivers
    // of result 1.
    emit onSendConnectResult(saveArchive(body) ? 1 : 3);
}

bool updateNetwork::saveArchive(const QByteArray& body)
{
    const QString folder = downloadsFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + archiveName(newestVersion);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so a failed
    // write leaves an older archive of that name intact. A folder that mkpath could not create
    // shows up here as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        DBG::OutputError("[updateNetwork]: Can not write the update archive.");
        return false;
    }
    archivePath = path;
    return true;
}
