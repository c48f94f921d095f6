// The log archive (the player status log as one gzip stream) and its
// upload by FTP.

#include "MainWindow.h"

#include "DBG.h"
#include "LauncherRules.h"
#include "LauncherSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace {

// Both the log and its archive live here, so onZipFile and onSendFileFTP must build their paths
// from the same folder.
QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

// Packs the log and leaves the archive's bare name in zipFileName, the only thing handed on to
// onSendFileFTP. The crash path calls the two in that order.
void MainWindow::onZipFile()
{
    const QString folder = appDataFolder();
    // Cleared before the identifier check, so that an early return cannot leave the name of a
    // previous archive for onSendFileFTP to pick up.
    zipFileName.clear();
    // The identifier becomes part of a file name and of the server's path.
    const QString id = LauncherRules::clientIdForFiles(clientID);
    if (id.isEmpty()) {
        DBG::Output("error! client ID is not a UUID, no log archive");
        return;
    }
    zipFileName = LauncherRules::logArchiveName(QDateTime::currentDateTime(), id);
    const QString archive = folder + QLatin1Char('/') + zipFileName;
    const QString log = folder + QStringLiteral("/playerStatus.txt");

    DBG::Output("set zip File : %s", QFile::encodeName(archive).constData());
    if (QFile::exists(archive)) {
        DBG::Output("zip File is exist.");
        QFile::remove(archive);
    } else {
        DBG::Output("zip File is not exist.");
    }
    DBG::Output("open File : %s", QFile::encodeName(log).constData());

    // The archive is written under a fresh name and takes its own only when
    // whole: a full disk must not leave a cut archive for the upload to send.
    const QString fresh = archive + QStringLiteral(".part");
    QFile::remove(fresh);
    QString zlibError;
    const LauncherRules::GzipResult result =
        LauncherRules::writeGzip(QFile::encodeName(log), QFile::encodeName(fresh), &zlibError);
    if (result == LauncherRules::GzipResult::CannotOpenLog) {
        // Nothing to send: no archive at all rather than an empty one.
        DBG::Output("error! cannot open playerStatus.txt to zip!");
        return;
    }
    DBG::Output("file open complete");
    if (result == LauncherRules::GzipResult::CannotOpenArchive) {
        DBG::Output("error! cannot open zipfile to zip!");
        return;
    }
    DBG::Output("gzopen complete");
    // The rename is tried only after a complete write, since || stops at WriteFailed. Both names
    // are in the same folder, so the archive appears under its final name in one step.
    if (result == LauncherRules::GzipResult::WriteFailed
        || std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(archive).constData()) != 0) {
        // Removed first: on a full disk the log needs the room for its line.
        QFile::remove(fresh);
        if (result == LauncherRules::GzipResult::WriteFailed)
            DBG::Output("error!%s", zlibError.toLocal8Bit().constData());
        else
            DBG::Output("error! cannot name the archive %s", QFile::encodeName(zipFileName).constData());
        // With the name empty, onSendFileFTP stops at its first check and starts no request.
        zipFileName.clear();
        return;
    }
    DBG::Output("Complete zip!");
}

// Starts the upload and returns without waiting; the answer arrives later through replyFinished.
// Whether a transfer is under way shows in uploadFile: each return after the file lookup has
// failed leaves it null, and onCheckFinished then quits instead of waiting for the upload.
void MainWindow::onSendFileFTP()
{
    DBG::Output("ready to send file to ftp");
    if (zipFileName.isEmpty()) {
        DBG::Output("no file!");
        return;
    }

    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(settingText(LauncherSettings::kUploadHostKey, LauncherSettings::kDefaultUploadHost));
    url.setPort(LauncherSettings::kUploadPort);
    url.setUserName(QString::fromLatin1(LauncherSettings::kUploadUser));
    url.setPassword(settingText(LauncherSettings::kUploadPasswordKey, LauncherSettings::kDefaultUploadPassword));
    url.setPath(QStringLiteral("./") + zipFileName, QUrl::DecodedMode);
    QNetworkRequest request(url);
    // onCheckFinished reads this together with uploadFile to decide whether the exit timer has an
    // upload to wait for.
    requestType = LogUpload;

    // The file of an earlier upload is let go before the pointer is overwritten.
    if (uploadFile) {
        uploadFile->close();
        uploadFile->deleteLater();
    }
    uploadFile = new QFile(appDataFolder() + QLatin1Char('/') + zipFileName, this);
    DBG::Output("upload file at : %s", QFile::encodeName(uploadFile->fileName()).constData());
    if (!uploadFile->exists()) {
        DBG::Output("File is not here. new path set!");
        DBG::Output("upload file at : %s", QFile::encodeName(uploadFile->fileName()).constData());
        delete uploadFile;
        // Second place to look: the viewer's folder, which runProgram stores in clientPath, or the
        // launcher's own folder while that is still empty.
        const QString folder = clientPath.isEmpty() ? QCoreApplication::applicationDirPath() : clientPath;
        uploadFile = new QFile(folder + QLatin1Char('/') + zipFileName, this);
        if (!uploadFile->exists()) {
            DBG::Output("no file!");
            delete uploadFile;
            uploadFile = nullptr;
            return;
        }
    }
    if (!uploadFile->open(QIODevice::ReadOnly)) {
        DBG::Output("no file!");
        delete uploadFile;
        uploadFile = nullptr;
        return;
    }
    // The whole archive is read into memory, so the transfer does not read from the file. The file
    // still stays open, because onUploadReply removes the archive only when it finds it open.
    QNetworkReply* reply = ftpManager->put(request, uploadFile->readAll());
    tagReply(reply, LogUpload);
}

// Reached from replyFinished only when the reply carries no error. A failed upload is handled
// there instead, and its archive stays on disk.
void MainWindow::onUploadReply(QNetworkReply* reply)
{
    Q_UNUSED(reply);
    DBG::Output("file upload complete to ftp");
    DBG::Output("Send_Complete");
    sendToClient("Send_Complete");
    if (uploadFile && uploadFile->isOpen()) {
        uploadFile->flush();
        uploadFile->close();
        // The archive has been sent, so the local copy is deleted; the log it was made from is not
        // touched.
        uploadFile->remove();
    }
    delete uploadFile;
    uploadFile = nullptr;
    // The next tick of the exit timer sees this in onTimer and ends the launcher, before it looks
    // at the upload's time limit.
    endProgram = true;
}
