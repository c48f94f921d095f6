#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// The viewer's own client of the update service: the connectivity check,
// the version query and the download of the update archive into the
// user's downloads folder, each outcome reported as one number through
// onSendConnectResult:
//   0 version answer read, 1 archive saved, 2 not enough disk space,
//   3 network failure (or a download that could not be saved),
//   4 archive already present.
// Every request ends in a result: a transfer that stays silent for
// kTransferTimeoutMs is given up.  The service addresses and the two
// public web hosts of the connectivity check are settings (keys below).
class updateNetwork : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kVersionServiceKey = "versionService";
    static constexpr const char* kDownloadHostKey = "downloadHost";
    static constexpr const char* kCheckHost1Key = "checkHost1";
    static constexpr const char* kCheckHost2Key = "checkHost2";
    static constexpr const char* kModel = "NEVKO.Viewer.mac";
    static constexpr const char* kDownloadPath = "/download/NEVKO_DASH_CAM/viewer/mac/NEVKO_DASH_CAM_MAC.zip";
    // The file name of the download path: an archive under this name in the
    // downloads folder is taken as already present.
    static constexpr const char* kPresentArchive = "NEVKO_DASH_CAM_MAC.zip";
    static constexpr quint16 kCheckPort = 443;
    static constexpr int kCheckWaitMs = 1000;
    // A download body of this size or less is not an archive.
    static constexpr qint64 kMinArchiveBytes = 1024;
    // 350 MiB must be free on the downloads folder's volume.
    static constexpr qint64 kRequiredBytes = 350LL * 1048576;
    static constexpr qint64 kStallMs = 10000;
    // A version answer is a few dozen bytes; a larger one is no answer.
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;

    // No bytes for this long ends a request with result 3.  Tests shorten it.
    static int transferTimeoutMs;
    // A download that grows past this many bytes (or announces more) is
    // given up with result 3: the body is held in memory until it ends, so
    // a service that never stops sending would otherwise fill it.  An
    // archive larger than the free space asked for could not be saved
    // anyway.  Tests shorten it.
    static qint64 maxArchiveBytes;
    // Bytes available to the user on the volume that holds a folder (-1
    // when it cannot be asked).  Tests replace it.
    static std::function<qint64(const QString& folder)> availableBytes;

    updateNetwork();
    ~updateNetwork() override;

    // True when port 443 of the first, else of the second public web host
    // accepts a connection; blocks for up to about two seconds.
    bool connectCheck();
    // Sends the version query; the answer comes back as result 0 or 3.
    void checkVersion();
    // Reports 2 or 4 at once, or starts the download, which ends in 1 or 3.
    void fileDowndload();

    // The archive name for a version: always a plain file name.
    static QString archiveName(const QString& version);
    static QString downloadsFolder();
    static bool enoughSpace(qint64 available) { return available >= kRequiredBytes; }

    // The "ver" of the last version answer, when it had the form of a version.
    QString newestVersion = QStringLiteral("");
    QTcpSocket checkSocket;
    QNetworkAccessManager* networkManager = nullptr;
    QNetworkReply* downloadReply = nullptr;  // running download, not owned
    qint64 highestReceived = 0;
    QElapsedTimer stallTimer;
    // The archive in the downloads folder after result 1 (saved) or 4
    // (found); the update dialog names this file.
    QString archivePath;

signals:
    void onSendConnectResult(int statenum);

public slots:
    void replyFinished(QNetworkReply* reply);
    void downloadPercent(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    // Sends a GET that is aborted once its body passes limit bytes.
    QNetworkReply* get(const QUrl& url, qint64 limit);
    void readVersionAnswer(QNetworkReply* reply);
    void readArchive(QNetworkReply* reply);
    bool saveArchive(const QByteArray& body);
};
