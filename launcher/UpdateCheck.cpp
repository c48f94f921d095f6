// The connectivity check, the version query, the update download and the
// one slot where every network reply of the launcher ends.

#include "MainWindow.h"

#include "BoundedReply.h"
#include "DBG.h"
#include "FreeFileName.h"
#include "LauncherRules.h"
#include "LauncherSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

constexpr char kKindProperty[] = "launcherRequest";
constexpr char kConnectionProperty[] = "launcherConnection";
constexpr char kProgressProperty[] = "launcherProgress";

// Every 1001st tick of the 1 ms timer sends a progress word; after 121
// "wait" words without a saved download comes "fail".
constexpr int kTicksPerWord = 1000;
constexpr int kMaxWaits = 120;

// A request to the launcher's update service: redirects are followed
// unless they lead from HTTPS to HTTP, and silence ends the request.
QNetworkRequest serviceRequest(const QString& service, const char* path, const char* model)
{
    QUrl url(service);
    url.setPath(QLatin1String(path));
    url.setQuery(QStringLiteral("model=") + QLatin1String(model));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(LauncherSettings::kTransferTimeoutMs);
    return request;
}

}  // namespace

bool MainWindow::checkNetwork()
{
    const QString hosts[2] = {settingText(LauncherSettings::kCheckHost1Key, LauncherSettings::kDefaultCheckHost1),
                              settingText(LauncherSettings::kCheckHost2Key, LauncherSettings::kDefaultCheckHost2)};
    QTcpSocket socket;
    socket.connectToHost(hosts[0], LauncherSettings::kCheckPort, QIODevice::ReadWrite,
                         QAbstractSocket::AnyIPProtocol);
    socket.waitForConnected(LauncherSettings::kCheckWaitMs);
    bool connected = socket.state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        // A first attempt still looking up its name is left running; it
        // may still connect during the second wait.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            socket.connectToHost(hosts[1], LauncherSettings::kCheckPort, QIODevice::ReadWrite,
                                 QAbstractSocket::AnyIPProtocol);
        socket.waitForConnected(LauncherSettings::kCheckWaitMs);
        connected = socket.state() == QAbstractSocket::ConnectedState;
    }
    socket.abort();
    return connected;
}

void MainWindow::sendVersionQuery()
{
    requestType = VersionQuery;
    tagReply(manager->get(serviceRequest(
                 settingText(LauncherSettings::kUpdateServiceKey, LauncherSettings::kDefaultUpdateService),
                 "/api/firmware", LauncherSettings::kVersionModel)),
             VersionQuery);
}

void MainWindow::tagReply(QNetworkReply* reply, int kind)
{
    reply->setProperty(kKindProperty, kind);
    reply->setProperty(kConnectionProperty, connectionCount);
    if (kind != VersionQuery && kind != UpdateDownload)
        return;
    bool set = false;
    const qint64 stored = settingText(LauncherSettings::kMaxDownloadKey, "").toLongLong(&set);
    const qint64 limit = kind == VersionQuery ? LauncherSettings::kMaxAnswerBytes
                         : set && stored > 0  ? stored
                                              : LauncherSettings::kDefaultMaxDownloadBytes;
    // The transfer time-out notices only silence; an endless body is
    // stopped by its size, and the abort ends the reply as a failure.
    BoundedReply::attach(reply, limit, [](qint64 cap) {
        DBG::Output("error! the answer is larger than %lld bytes", static_cast<long long>(cap));
    });
}

bool MainWindow::checkNewVersion(const QString& current, const QString& newest)
{
    const int dots = current.count(QLatin1Char('.'));
    if (dots == 2)
        DBG::Output("current version format is [softVer].[majorVer].[minorVer]");
    else if (dots == 1)
        DBG::Output("current version format is [softVer].[minorVer]");
    return LauncherRules::isNewerVersion(current, newest);
}

void MainWindow::onDownloadFile(bool withProgress)
{
    if (withProgress) {
        downloadTimer = new QTimer(this);
        downloadTimer->setTimerType(Qt::PreciseTimer);
        connect(downloadTimer, &QTimer::timeout, this, &MainWindow::onDownloadTimer);
        downloadTimer->start(1);
        waitCount = 0;
        downloadFailed = false;
    }
    requestType = UpdateDownload;
    QNetworkReply* reply = manager->get(
        serviceRequest(settingText(LauncherSettings::kUpdateServiceKey, LauncherSettings::kDefaultUpdateService),
                       "/api/firmwareDownload", LauncherSettings::kDownloadModel));
    tagReply(reply, UpdateDownload);
    reply->setProperty(kProgressProperty, withProgress);
}

void MainWindow::onDownloadTimer()
{
    const int taken = downloadTicks++;
    if (taken < kTicksPerWord)
        return;
    if (downloadComplete) {
        disconnect(downloadTimer, &QTimer::timeout, this, &MainWindow::onDownloadTimer);
        DBG::Output("complete");
        downloadTimer->stop();
        sendToClient("complete");
        downloadComplete = false;
    } else {
        // A download that has failed ends at once, without more waiting.
        if (!downloadFailed) {
            sendToClient("wait");
            const int waits = waitCount++;
            downloadTicks = 0;
            if (waits < kMaxWaits)
                return;
        }
        disconnect(downloadTimer, &QTimer::timeout, this, &MainWindow::onDownloadTimer);
        DBG::Output("fail");
        downloadTimer->stop();
        sendToClient("fail");
        downloadComplete = false;
        downloadFailed = false;
        downloadTicks = 0;
        waitCount = 0;
    }
    QThread::msleep(100);
    // This runs inside the timer's own signal.
    downloadTimer->deleteLater();
    downloadTimer = nullptr;
}

void MainWindow::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const int kind = reply->property(kKindProperty).toInt();
    if (reply->property(kConnectionProperty).toInt() != connectionCount) {
        // Sent for a connection that a newer one has replaced.
        DBG::Output("reply of an earlier connection is ignored");
        return;
    }
    const bool withProgress = reply->property(kProgressProperty).toBool();

    QString failure;
    if (reply->error() != QNetworkReply::NoError) {
        const QString password = kind == LogUpload
            ? settingText(LauncherSettings::kUploadPasswordKey, LauncherSettings::kDefaultUploadPassword)
            : QString();
        failure = QStringLiteral("error! [%1]: %2")
                      .arg(static_cast<int>(reply->error()))
                      .arg(LauncherRules::withoutUserInfo(reply->errorString(), password));
    } else if (kind != LogUpload) {
        // Only a whole answer counts, not a redirect or an empty 204.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            failure = QStringLiteral("error! [HTTP %1]: the service did not answer 200").arg(status);
    }

    if (!failure.isEmpty()) {
        DBG::Output("%s", failure.toUtf8().constData());
        if (kind == VersionQuery || (kind == UpdateDownload && !withProgress)) {
            runProgram();
        } else if (kind == UpdateDownload) {
            downloadFailed = true;
            if (!downloadTimer)
                runProgram();
        } else if (kind == LogUpload) {
            if (uploadFile) {
                uploadFile->close();
                uploadFile->deleteLater();
                uploadFile = nullptr;
            }
            // After a crash the exit timer now ends the launcher.
            waitUpload = false;
        }
        return;
    }

    switch (kind) {
    case LogUpload:
        onUploadReply(reply);
        break;
    case UpdateDownload:
        onDownloadReply(reply, withProgress);
        break;
    case VersionQuery: {
        const QJsonObject answer = QJsonDocument::fromJson(BoundedReply::body(reply)).object();
        const QString ver = answer.value(QStringLiteral("ver")).toString();
        newVersion = LauncherRules::isVersionText(ver) ? ver : QString();
        if (newVersion != ver)
            DBG::Output("the version answer holds no version");
        fileName = answer.value(QStringLiteral("file")).toString();
        DBG::Output("file name: %s", fileName.toUtf8().constData());
        DBG::Output("file version: %s", newVersion.toUtf8().constData());
        DBG::Output("currentVersion: %s", currentVersion.toUtf8().constData());
        if (!currentVersion.isEmpty() && checkNewVersion(currentVersion, newVersion) && autoUpdate) {
            DBG::Output("Update is exist");
            existUpdate = true;
            onDownloadFile(false);
        } else {
            runProgram();
        }
        break;
    }
    default:
        break;
    }
}

void MainWindow::onDownloadReply(QNetworkReply* reply, bool withProgress)
{
    const bool saved = saveDownload(BoundedReply::body(reply));
    downloadComplete = saved;
    if (!saved)
        downloadFailed = true;
    // The start-up download, or one whose progress words have ended.
    if (!withProgress || !downloadTimer)
        runProgram();
}

bool MainWindow::saveDownload(const QByteArray& body)
{
    const QString name = LauncherRules::downloadSaveName(fileName);
    if (name.isEmpty()) {
        DBG::Output("error! the update has no usable file name: %s", fileName.toUtf8().constData());
        return false;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(folder);
    // Written whole under a hidden name first, then renamed to a name that
    // no other file has, so that no file is ever replaced or left half.
    QTemporaryFile part(folder + QStringLiteral("/.update-XXXXXX"));
    if (!part.open() || part.write(body) != body.size() || !part.flush()) {
        DBG::Output("error! cannot write the update into %s", QFile::encodeName(folder).constData());
        return false;
    }
    part.close();
    const QString stored = FreeFileName::store(part.fileName(), folder, name);
    if (stored.isEmpty()) {
        DBG::Output("error! cannot store the update as %s", name.toUtf8().constData());
        return false;
    }
    part.setAutoRemove(false);
    DBG::Output("%s", QFile::encodeName(stored).constData());
    return true;
}
