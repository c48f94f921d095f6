#include "MainWindow.h"

#include "DBG.h"
#include "LinkSocket.h"
#include "LauncherRules.h"
#include "LauncherSettings.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdlib>

namespace {

const char* onOff(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

MainWindow::MainWindow(QObject* parent)
    : QObject(parent)
{
    DBG::Output("%s", QByteArray(80, '=').constData());

    setting = new QSettings(QString::fromLatin1(ProgramIdentity::kStoreOrganization),
                            QString::fromLatin1(ProgramIdentity::kStoreApplication));
    currentVersion = setting->value(QStringLiteral("version")).toString();
    clientID = setting->value(QStringLiteral("id")).toString();
    readAgreement();

    isNetwork = checkNetwork();

    // Both clients exist even without network: "Download" and "Report" may
    // still be asked for and then fail as a transfer, not as a null pointer.
    manager = new QNetworkAccessManager(this);
    ftpManager = new QNetworkAccessManager(this);
    connect(manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(replyFinished(QNetworkReply*)));
    connect(ftpManager, SIGNAL(finished(QNetworkReply*)), this, SLOT(replyFinished(QNetworkReply*)));

    process = new QProcess(this);
    server = new QLocalServer();
    connect(process, &QProcess::stateChanged, this, &MainWindow::onCheckStatus);
    connect(process, &QProcess::errorOccurred, this, &MainWindow::onCheckError);
    connect(process, SIGNAL(finished(int, QProcess::ExitStatus)), this,
            SLOT(onCheckFinished(int, QProcess::ExitStatus)));
    connect(server, SIGNAL(newConnection()), this, SLOT(onRecvNewConnection()));

    if (isNetwork) {
        DBG::Output("Network is enable");
        downloadComplete = false;
        sendVersionQuery();
    } else {
        DBG::Output("Network is disable");
        DBG::Output("Network is disable! so run program here");
        runProgram();
    }
}

MainWindow::~MainWindow()
{
    onStopServer();
    if (exitTimer)
        disconnect(exitTimer, &QTimer::timeout, this, &MainWindow::onTimer);
    QThread::msleep(100);
    delete exitTimer;
    exitTimer = nullptr;
    QCoreApplication::quit();
    if (setting)
        setting->sync();
    delete setting;
    delete server;
}

QString MainWindow::settingText(const char* key, const char* fallback)
{
    const QString value = setting->value(QString::fromLatin1(key)).toString();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

void MainWindow::readAgreement()
{
    // The viewer writes "agreement" from its own process: read the disk.
    setting->sync();
    const LauncherRules::Agreement a =
        LauncherRules::parseAgreement(setting->value(QStringLiteral("agreement")).toString());
    autoUpdate = a.autoUpdate;
    sendReport = a.sendReport;
    DBG::Output("Automatic update: %s", onOff(autoUpdate));
    DBG::Output("Send report: %s", onOff(sendReport));
}

void MainWindow::runProgram()
{
    // A late download reply comes here again while the viewer runs.
    if (process->state() != QProcess::NotRunning) {
        DBG::Output("viewer is already running");
        return;
    }

    if (clientID.isEmpty()) {
        DBG::Output("client ID is not exist!");
        QString id = QUuid::createUuid().toString();
        if (id.contains(QLatin1Char('{')) && id.contains(QLatin1Char('}')))
            id = id.mid(1, id.size() - 2);
        clientID = id;
    } else {
        DBG::Output("clientID is exist");
    }
    DBG::Output("clientID: %s", clientID.toUtf8().constData());
    setting->setValue(QStringLiteral("id"), clientID);
    setting->sync();

    clientPath = QCoreApplication::applicationDirPath();
    QDir::setCurrent(clientPath);
    DBG::Output("clientPath: %s", clientPath.toUtf8().constData());
    process->setWorkingDirectory(clientPath);

    // The viewer connects while its main window is built: listen first.
    if (!server->isListening())
        listenOnLink();

    // The viewer's own output goes where the launcher's goes; nobody reads
    // it, and kept in pipes it would only fill memory.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QString program = clientPath + QLatin1Char('/') + QLatin1String(ProgramIdentity::kApplicationName);
    process->start(program, QStringList(), QIODevice::ReadWrite);
    if (!process->waitForStarted(30000)) {
        DBG::Output("the viewer cannot be started: %s. launcher will be exit",
                    QFile::encodeName(program).constData());
        onStopServer();
        // The constructor may run this before the event loop does.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kCannotStartViewer); });
    }
}

QString MainWindow::linkPath()
{
    return LinkSocket::path();
}

bool MainWindow::listenOnLink()
{
    const QString path = linkPath();
    if (path.isEmpty()) {
        DBG::Output("Unable to listen on socket %s", "no private runtime folder");
        return false;
    }
    // A socket file left by a crashed launcher blocks listen; one that
    // still answers belongs to a launcher that runs and is left alone
    // (listening with access options would replace even a live one).
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool live = probe.waitForConnected(200);
    probe.abort();
    if (live) {
        DBG::Output("Unable to listen on socket %s", "another launcher is listening");
        return false;
    }
    QLocalServer::removeServer(path);

    server->setMaxPendingConnections(2);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(path)) {
        DBG::Output("Socket is listening now!");
        return true;
    }
    DBG::Output("Unable to listen on socket %s", server->errorString().toUtf8().constData());
    return false;
}

void MainWindow::onCheckStatus(QProcess::ProcessState state)
{
    switch (state) {
    case QProcess::Starting:
        DBG::Output("Process Started");
        process->setReadChannel(QProcess::StandardOutput);
        break;
    case QProcess::Running:
        DBG::Output("Process Ready to read and write!");
        break;
    case QProcess::NotRunning:
        break;
    }
}

void MainWindow::onCheckError(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        DBG::Output("Failed to start server");
        DBG::Output("%s", process->errorString().toUtf8().constData());
        break;
    case QProcess::Crashed:
        DBG::Output("Process is Crashed");
        // Asked after the finished notification has run, so that a log
        // upload that the crash path starts can keep the loop.
        QTimer::singleShot(0, this, [this] {
            if (!waitUpload)
                QCoreApplication::quit();
        });
        break;
    case QProcess::Timedout:
        DBG::Output("The waitFor...() is timed out. pcrocess's state is not changed. you can call again "
                    "waitFor...()");
        break;
    case QProcess::ReadError:
        DBG::Output("Can not read data from process. Is the process running now?");
        break;
    case QProcess::WriteError:
        DBG::Output("failed to write process. The process could close to write channel or finish running "
                    "status");
        break;
    case QProcess::UnknownError:
        DBG::Output("Unknown error is occured.");
        QCoreApplication::quit();
        break;
    }
}

void MainWindow::onCheckFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode);
    if (exitStatus == QProcess::NormalExit) {
        qDebug("process is finished normal");
        endLauncher(0);
    }
    if (exitStatus != QProcess::CrashExit)
        return;

    exitTimer = new QTimer(this);
    exitTimer->setTimerType(Qt::PreciseTimer);
    connect(exitTimer, &QTimer::timeout, this, &MainWindow::onTimer);
    exitTimer->start(3);

    if (closeToUpdate) {
        DBG::Output("process is finished to update program");
        return;
    }
    DBG::Output("process is finished cause it Crashed");
    onStopServer();
    // The user may have changed the consent since the launcher started.
    readAgreement();
    if (sendReport) {
        endProgram = false;
        onZipFile();
        onSendFileFTP();
        if (requestType == LogUpload && uploadFile) {
            // The exit timer ends the launcher when the upload is over.
            waitUpload = true;
            uploadClock.start();
            return;
        }
    }
    disconnect(exitTimer, &QTimer::timeout, this, &MainWindow::onTimer);
    exitTimer = nullptr;
    QCoreApplication::quit();
}

void MainWindow::onTimer()
{
    const int taken = exitTicks++;
    if (endProgram) {
        DBG::Output("endProgram is set. launcher will be exit");
        endLauncher(0);
    }
    if (waitUpload) {
        if (uploadClock.elapsed() < LauncherSettings::kUploadWaitMs)
            return;
        DBG::Output("upload is not finished in time. launcher will be exit");
        endLauncher(0);
    }
    if (taken > 0) {
        DBG::Output("timer is end. launcher will be exit");
        endLauncher(0);
    }
}

void MainWindow::onStopServer()
{
    qDebug("server stop!");
    client = nullptr;
    if (!server)
        return;
    // Only our own socket file: another launcher's must stay.
    const QString ours = server->isListening() ? server->fullServerName() : QString();
    server->close();
    if (!ours.isEmpty())
        QLocalServer::removeServer(ours);
}

void MainWindow::onRecvNetworkError(QNetworkReply::NetworkError error)
{
    DBG::Output("error: %d", static_cast<int>(error));
}

void MainWindow::endLauncher(int code)
{
    if (server && server->isListening())
        onStopServer();
    setting->sync();
    std::_Exit(code);
}
