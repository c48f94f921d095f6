#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

class QNetworkAccessManager;
class QNetworkReply;

// The viewer's own client of the update service: the connectivity check,
// the version query and saving the update archive, each outcome reported
// as one number through onSendConnectResult:
//   0 version answer read, 1 archive saved, 2 not enough disk space,
//   3 network failure, 4 archive already present.
// The service address and the two public web hosts of the connectivity
// check are settings (keys below).
class updateNetwork : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kVersionServiceKey = "versionService";
    static constexpr const char* kCheckHost1Key = "checkHost1";
    static constexpr const char* kCheckHost2Key = "checkHost2";
    static constexpr const char* kModel = "NEVKO.Viewer.mac";
    static constexpr quint16 kCheckPort = 443;
    static constexpr int kCheckWaitMs = 1000;
    // A download body of this size or less is not an archive.
    static constexpr qint64 kMinArchiveBytes = 1024;

    updateNetwork();
    ~updateNetwork() override;

    // True when port 443 of the first, else of the second public web host
    // accepts a connection; blocks for up to about two seconds.
    bool connectCheck();
    // Sends the version query; the answer comes back as result 0 or 3.
    void checkVersion();

    // The archive name for a version: always a plain file name.
    static QString archiveName(const QString& version);

    // While empty, the next finished reply is the version answer; otherwise
    // it is the download.
    QString newestVersion = QStringLiteral("");
    QTcpSocket checkSocket;
    QNetworkAccessManager* networkManager = nullptr;
    QNetworkReply* downloadReply = nullptr;  // running download, not owned

signals:
    void onSendConnectResult(int statenum);

public slots:
    void replyFinished(QNetworkReply* reply);

private:
    void saveArchive(const QByteArray& body);
};
