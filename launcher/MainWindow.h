#pragma once

#include "LinkSocket.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QNetworkReply>
#include <QObject>
#include <QProcess>
#include <QString>

class QFile;
class QLocalServer;
class QNetworkAccessManager;
class QSettings;
class QTimer;

// The launcher: one object without windows that checks for updates, starts
// the viewer from its own program folder, serves it over the local socket
// "RZ3CommService", and uploads the player status log after a crash.
// (A different class from the viewer's main window of the same name.)
// Start and supervision live in MainWindow.cpp, the link's words in
// CommandServer.cpp, updates in UpdateCheck.cpp, the log in LogUpload.cpp.
class MainWindow : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kServiceName = LinkSocket::kServiceName;
    // Exit code of a launcher that could not start the viewer.
    static constexpr int kCannotStartViewer = 1;

    // Where the link listens: "RZ3CommService" in the user's runtime
    // folder (XDG_RUNTIME_DIR), which only that user may enter; the viewer
    // connects to the same path.  Empty when there is no such folder.
    static QString linkPath();

    explicit MainWindow(QObject* parent = nullptr);
    ~MainWindow() override;

    bool checkNetwork();
    void runProgram();
    void onStopServer();
    void onZipFile();
    void onSendFileFTP();
    bool checkNewVersion(const QString& current, const QString& newest);
    void onDownloadFile(bool withProgress);

public slots:
    void onCheckStatus(QProcess::ProcessState state);
    void onCheckError(QProcess::ProcessError error);
    void onCheckFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onReadData();
    void onTimer();
    void onDownloadTimer();
    void replyFinished(QNetworkReply* reply);
    void onRecvNewConnection();
    void onRecvNetworkError(QNetworkReply::NetworkError error);

private:
    enum RequestType { NoRequest = 0, VersionQuery = 1, UpdateDownload = 2, LogUpload = 3 };

    QSettings* setting = nullptr;
    QNetworkAccessManager* manager = nullptr;
    QNetworkAccessManager* ftpManager = nullptr;
    QLocalServer* server = nullptr;
    QLocalSocket* client = nullptr;     // newest connection, owned by the server
    QString newVersion;
    QString fileName;
    QString currentVersion;
    int requestType = NoRequest;        // kind of the request sent last
    QString clientID;
    QString zipFileName;
    QFile* uploadFile = nullptr;
    QProcess* process = nullptr;
    QString clientPath;
    QTimer* exitTimer = nullptr;
    QTimer* downloadTimer = nullptr;
    bool autoUpdate = false;
    bool sendReport = false;
    bool existUpdate = false;
    bool closeToUpdate = false;
    bool endProgram = false;
    bool isNetwork = false;
    bool downloadComplete = false;
    int exitTicks = 0;
    int downloadTicks = 0;
    int waitCount = 0;

    // A failed download or save: the progress words end in "fail".
    bool downloadFailed = false;
    // After a crash: the log upload is under way and the exit timer waits
    // for it, at most kUploadWaitMs.
    bool waitUpload = false;
    QElapsedTimer uploadClock;
    // Counts accepted connections; a reply sent for an earlier one is
    // ignored when it arrives.
    int connectionCount = 0;

    QString settingText(const char* key, const char* fallback);
    // Re-reads "agreement" from the store (after syncing it with the disk).
    void readAgreement();
    bool listenOnLink();
    void sendToClient(const QByteArray& word);
    QByteArray versionAnswer() const;
    void sendVersionQuery();
    // Marks a reply with its kind and the connection it was sent for.
    void tagReply(QNetworkReply* reply, int kind);
    void onDownloadReply(QNetworkReply* reply, bool withProgress);
    void onUploadReply(QNetworkReply* reply);
    bool saveDownload(const QByteArray& body);
    // Ends the launcher now with the given code, without unwinding main.
    [[noreturn]] void endLauncher(int code);
};
