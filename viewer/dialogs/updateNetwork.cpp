#include "updateNetwork.h"

#include "DBG.h"
#include "SettingInfo.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

// No public update service exists for this build; a real installation sets
// "versionService" in the settings store.
constexpr char kDefaultVersionService[] = "http://update.nevko-dashcam.invalid";
constexpr char kDefaultCheckHost1[] = "www.google.com";
constexpr char kDefaultCheckHost2[] = "www.cloudflare.com";

QString setting(const char* key, const char* fallback)
{
    const QString def = QString::fromLatin1(fallback);
    if (!SettingInfo::programSetting)
        return def;
    const QString value = SettingInfo::programSetting->value(QString::fromLatin1(key), def).toString();
    return value.isEmpty() ? def : value;
}

}  // namespace

updateNetwork::updateNetwork()
    : QObject(nullptr)
{
    networkManager = new QNetworkAccessManager(this);
    connect(networkManager, &QNetworkAccessManager::finished, this, &updateNetwork::replyFinished);
}

updateNetwork::~updateNetwork()
{
    if (checkSocket.isOpen())
        checkSocket.close();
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
    checkSocket.abort();
    return connected;
}

void updateNetwork::checkVersion()
{
    DBG::OutputDebug("updateNetwork::checkVersion");
    QUrl url(setting(kVersionServiceKey, kDefaultVersionService));
    url.setPath(QStringLiteral("/api/firmware"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("model"), QString::fromLatin1(kModel));
    url.setQuery(query);
    networkManager->get(QNetworkRequest(url));
}

QString updateNetwork::archiveName(const QString& version)
{
    const QString name = QStringLiteral("NEVKO_DASH_CAM_MAC_") + version + QStringLiteral(".zip");
    return name.section(QLatin1Char('/'), -1);
}

void updateNetwork::replyFinished(QNetworkReply* reply)
{
    DBG::OutputDebug("updateNetwork::replyFinished");
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (downloadReply)
            disconnect(downloadReply, &QNetworkReply::downloadProgress, this, nullptr);
        emit onSendConnectResult(3);
        return;
    }
    if (newestVersion.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        const QJsonObject answer = doc.isObject() ? doc.object() : QJsonObject();
        const QJsonValue ver = answer.value(QStringLiteral("ver"));
        newestVersion = ver.isString() ? ver.toString() : QStringLiteral("");
        emit onSendConnectResult(0);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() <= kMinArchiveBytes)
        return;
    saveArchive(body);
}

void updateNetwork::saveArchive(const QByteArray& body)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(folder);
    QSaveFile file(folder + QLatin1Char('/') + archiveName(newestVersion));
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        DBG::OutputError("[updateNetwork]: Can not write the update archive.");
        return;
    }
    downloadReply = nullptr;
    emit onSendConnectResult(1);
}
