// The built launcher as a subprocess beside a stand-in viewer: start and
// supervision, the link's words, updates from an HTTP server and the log
// upload to an FTP server, all on loopback.

#include "LauncherHome.h"
#include "ProcStatus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <csignal>
#include <functional>
#include <random>
#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kUuidPattern = QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// An update service from a table of routes.
struct UpdateService
{
    UpdateService(LauncherHome& home, const QJsonObject& routes)
    {
        QFile config(home.root() + QStringLiteral("/routes.json"));
        config.open(QIODevice::WriteOnly);
        config.write(QJsonDocument(routes).toJson());
        config.close();
        requests = home.root() + QStringLiteral("/requests.log");
        server = std::make_unique<PythonServer>(
            "http_server.py", QStringList{home.loopback(), config.fileName(), requests});
        if (server->ok())
            home.useServices(server->readyWords().value(1).toInt());
    }
    bool ok() const { return server->ok(); }
    QStringList received() const
    {
        QFile f(requests);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    std::unique_ptr<PythonServer> server;
    QString requests;
};

QJsonObject route(int status, const QString& body, double delay = 0)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), body},
                       {QStringLiteral("delay"), delay}};
}

QJsonObject versionRoute(const char* ver, const char* file)
{
    const QJsonObject answer{{QStringLiteral("ver"), QLatin1String(ver)}, {QStringLiteral("file"), QLatin1String(file)}};
    return route(200, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

QJsonObject sizedRoute(int size, double delay = 0)
{
    return QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("size"), size},
                       {QStringLiteral("delay"), delay}};
}

QByteArray pattern(int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 7 + 3) % 256);
    return out;
}

// The upload server: a real FTP server whose root is a folder of the home.
struct UploadServer
{
    UploadServer(LauncherHome& home, const QString& password)
        : root(home.root() + QStringLiteral("/ftp-root"))
    {
        QDir().mkpath(root);
        server = std::make_unique<PythonServer>(
            "ftp_server.py", QStringList{home.loopback(), QStringLiteral("4422"), QStringLiteral("trelvis"), password, root});
    }
    bool ok() const { return server->ok(); }
    QStringList files() const { return filesIn(root); }
    QString root;
    std::unique_ptr<PythonServer> server;
};

// Polls a condition for up to 5 s.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Ends a stand-in viewer that outlived its launcher, by its process id.
void endStandIn(const LauncherHome& home)
{
    QFile f(home.transcriptPath() + QStringLiteral(".pid"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const pid_t pid = f.readAll().toInt();
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

// Port 443 takes root (or a lowered unprivileged port start).
#define OPEN_NETWORK(home)                                                  \
    do {                                                                    \
        if (!(home).openNetwork()) {                                        \
            if (::geteuid() != 0)                                           \
                GTEST_SKIP() << "cannot listen on port 443 as this user";   \
            FAIL() << "cannot listen on port 443 of " << (home).loopback().toStdString(); \
        }                                                                   \
    } while (0)

#define EXPECT_IN_ORDER(lines, ...)                                  \
    do {                                                             \
        QString missing_;                                            \
        EXPECT_TRUE(inOrder(lines, __VA_ARGS__, &missing_))          \
            << "missing or out of order: " << missing_.toStdString(); \
    } while (0)

}  // namespace

TEST(LauncherRunTest, NormalViewerEndEndsTheLauncherWithZero)
{
    LauncherHome home;
    ASSERT_TRUE(home.ok());
    home.preset({{"agreement", QStringLiteral("7")}});
    const auto r = home.run(QStringLiteral("talk:HelloLauncher;exit:3"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.code, 0);

    // Started from its own folder, without platform arguments, and able to
    // greet at once: the launcher listened before it started the viewer.
    const QStringList seen = home.transcript();
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.at(0), QStringLiteral("start args=0 cwd=") + home.prog());
    EXPECT_EQ(seen.at(1), QStringLiteral("connected"));
    EXPECT_EQ(seen.at(2), QStringLiteral("HelloLauncher -> DisableNetwork"));

    const QStringList log = home.logMessages();
    EXPECT_IN_ORDER(log, {QString(80, QLatin1Char('=')), QStringLiteral("Automatic update: true"),
                          QStringLiteral("Send report: true"), QStringLiteral("Network is disable"),
                          QStringLiteral("Network is disable! so run program here"),
                          QStringLiteral("client ID is not exist!"), QStringLiteral("Socket is listening now!"),
                          QStringLiteral("Process Started"), QStringLiteral("Process Ready to read and write!"),
                          QStringLiteral("recieve new connection!"), QStringLiteral("HelloLauncher")});
    EXPECT_FALSE(log.contains(QStringLiteral("process is finished cause it Crashed")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + kUuidPattern + QStringLiteral("$"))
                    .match(home.stored("id").toString())
                    .hasMatch())
        << home.stored("id").toString().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("clientID: ") + home.stored("id").toString()));
    EXPECT_EQ(filesIn(home.appData()), QStringList{QStringLiteral("playerStatus.txt")});
    EXPECT_FALSE(QFileInfo::exists(home.socketPath()));
}

TEST(LauncherRunTest, StoredIdentifierIsWrittenBackUnchanged)
{
    const char* ids[] = {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "not-a-uuid"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        LauncherHome home;
        home.preset({{"id", QLatin1String(id)}, {"agreement", QStringLiteral("1")}});
        const auto r = home.run(QStringLiteral("exit:0"));
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(home.stored("id").toString(), QLatin1String(id));
        EXPECT_TRUE(home.logMessages().contains(QStringLiteral("clientID is exist")));
    }
}

TEST(LauncherRunTest, CrashWithoutConsentStopsTheServerAndSendsNothing)
{
    LauncherHome home;
    home.preset({{"agreement", QStringLiteral("3")}});
    UploadServer upload(home, QStringLiteral("unused"));
    ASSERT_TRUE(upload.ok());
    const auto r = home.run(QStringLiteral("talk:HelloLauncher;crash"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_IN_ORDER(home.logMessages(), {QStringLiteral("Process is Crashed"),
                                         QStringLiteral("process is finished cause it Crashed")});
    EXPECT_FALSE(home.logMessages().contains(QStringLiteral("ready to send file to ftp")));
    EXPECT_EQ(filesIn(home.appData()), QStringList{QStringLiteral("playerStatus.txt")});
    EXPECT_TRUE(upload.files().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.socketPath()));
}

TEST(LauncherRunTest, CrashWithConsentUploadsTheLogAsGzipUnderItsName)
{
    LauncherHome home;
    const QString password = QStringLiteral("Zq7:p@ss/w!");
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    home.preset({{"agreement", QStringLiteral("5")}, {"id", id}, {"logUploadPassword", password}});
    UploadServer upload(home, password);
    ASSERT_TRUE(upload.ok());

    const auto r = home.run(QStringLiteral("talk:HelloLauncher;crash"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_LT(r.ms, 15000);

    const QStringList sent = upload.files();
    ASSERT_EQ(sent.size(), 1) << home.log().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}_") + id + QStringLiteral("_log\\.zip$"))
                    .match(sent.at(0))
                    .hasMatch())
        << sent.at(0).toStdString();

    // The archive holds the log as it was up to the line that opened it.
    const QByteArray inside = gunzip(upload.root + QLatin1Char('/') + sent.at(0));
    const QByteArray log = home.log();
    ASSERT_FALSE(inside.isEmpty());
    EXPECT_EQ(log.left(inside.size()), inside);
    const QByteArray opened = "open File : " + QFile::encodeName(home.logPath()) + "\n";
    EXPECT_TRUE(inside.endsWith(opened)) << inside.right(200).toStdString();

    EXPECT_IN_ORDER(home.logMessages(),
                    {QStringLiteral("process is finished cause it Crashed"), QStringLiteral("zip File is not exist."),
                     QStringLiteral("file open complete"), QStringLiteral("gzopen complete"),
                     QStringLiteral("Complete zip!"), QStringLiteral("ready to send file to ftp"),
                     QStringLiteral("file upload complete to ftp"), QStringLiteral("Send_Complete"),
                     QStringLiteral("endProgram is set. launcher will be exit")});
    // Sent, then gone; the log itself stays.
    EXPECT_EQ(filesIn(home.appData()), QStringList{QStringLiteral("playerStatus.txt")});
    EXPECT_FALSE(log.contains(password.toUtf8()));
    EXPECT_FALSE(log.contains(QUrl::toPercentEncoding(password)));
}

TEST(LauncherRunTest, RefusedUploadKeepsTheArchiveAndNeverLogsThePassword)
{
    LauncherHome home;
    const QString password = QStringLiteral("wrong:pass@1");
    home.preset({{"agreement", QStringLiteral("5")}, {"logUploadPassword", password}});
    UploadServer upload(home, QStringLiteral("the-right-one"));
    ASSERT_TRUE(upload.ok());
    const auto r = home.run(QStringLiteral("crash"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_LT(r.ms, 15000);  // ends when the upload fails, not after the bound
    EXPECT_TRUE(upload.files().isEmpty());
    const QByteArray log = home.log();
    EXPECT_TRUE(log.contains("error! [")) << log.toStdString();
    EXPECT_FALSE(log.contains(password.toUtf8())) << log.toStdString();
    EXPECT_FALSE(log.contains(QUrl::toPercentEncoding(password)));
    EXPECT_FALSE(log.contains("Send_Complete"));
    const QStringList kept = filesIn(home.appData()).filter(QStringLiteral("_log.zip"));
    EXPECT_EQ(kept.size(), 1);
}

TEST(LauncherRunTest, SilentUploadServerIsWaitedForABoundedTime)
{
    LauncherHome home;
    home.preset({{"agreement", QStringLiteral("5")}});
    PythonServer silent("ftp_server.py", {home.loopback(), QStringLiteral("4422"), QStringLiteral("--silent")});
    ASSERT_TRUE(silent.ok());
    const auto r = home.run(QStringLiteral("crash"), 60000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(r.ms, 19000);
    EXPECT_LT(r.ms, 40000);
    EXPECT_TRUE(home.logMessages().contains(QStringLiteral("upload is not finished in time. launcher will be exit")));
}

TEST(LauncherRunTest, IdentifierThatIsNoUuidNamesNoFile)
{
    LauncherHome home;
    home.preset({{"agreement", QStringLiteral("5")}, {"id", QStringLiteral("../../escape")}});
    UploadServer upload(home, QStringLiteral("trelvis#442"));
    ASSERT_TRUE(upload.ok());
    const auto r = home.run(QStringLiteral("crash"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(home.logMessages().contains(QStringLiteral("error! client ID is not a UUID, no log archive")));
    EXPECT_TRUE(home.logMessages().contains(QStringLiteral("no file!")));
    EXPECT_TRUE(upload.files().isEmpty());
    EXPECT_EQ(filesIn(home.appData()), QStringList{QStringLiteral("playerStatus.txt")});
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("/escape_log.zip")));
}

TEST(LauncherRunTest, WordsOfTheLinkWithoutNetwork)
{
    LauncherHome home;
    home.preset({{"agreement", QStringLiteral("1")}});
    // Each word waits 700 ms for its answer; the bad ones get none.
    const QString script = QStringLiteral(
        "talk:HelloLauncher;talk:Version;talk:ExistUpdate;talk:hellolauncher;talk:HelloLauncherVersion;"
        "talk:Report;talk:updateAgreement;talk:HelloLauncher;exit:0");
    QProcess launcher;
    QProcessEnvironment env = home.environment(script);
    env.insert(QStringLiteral("FAKE_VIEWER_WAIT_MS"), QStringLiteral("700"));
    launcher.setProcessEnvironment(env);
    launcher.start(home.prog() + QStringLiteral("/launcher"), QStringList());
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 0);
    const QStringList expected = {
        QStringLiteral("HelloLauncher -> DisableNetwork"),
        QStringLiteral("Version -> "),  // no version answer: nothing at all
        QStringLiteral("ExistUpdate -> NoUpdate"),
        QStringLiteral("hellolauncher -> "),
        QStringLiteral("HelloLauncherVersion -> "),
        QStringLiteral("Report -> "),  // no consent to send
        QStringLiteral("updateAgreement -> "),
        QStringLiteral("HelloLauncher -> DisableNetwork"),
    };
    EXPECT_EQ(home.transcript().mid(2, expected.size()), expected);
    EXPECT_TRUE(home.logMessages().contains(QStringLiteral("Send report is not allowed by the user")));
    EXPECT_EQ(filesIn(home.appData()), QStringList{QStringLiteral("playerStatus.txt")});
}

TEST(LauncherRunTest, ReportAfterConsentGivenByTheViewerUploadsAndAnswers)
{
    LauncherHome home;
    home.preset({{"agreement", QStringLiteral("1")}});
    UploadServer upload(home, QStringLiteral("trelvis#442"));
    ASSERT_TRUE(upload.ok());
    // Another process (the viewer) changes the store, then says so.
    QProcess launcher;
    home.start(launcher, QStringLiteral("talk:HelloLauncher;wait"));
    home.waitForTranscript(3);
    home.preset({{"agreement", QStringLiteral("5")}});

    QLocalSocket link;
    link.connectToServer(home.socketPath());
    ASSERT_TRUE(link.waitForConnected(2000));
    link.write("updateAgreement");
    link.flush();
    // One word per read: the next goes out once this one has been read.
    ASSERT_TRUE(waitFor([&home] { return home.logMessages().contains(QStringLiteral("updateAgreement")); }));
    link.write("Report");
    link.flush();
    QByteArray answer;
    while (answer.isEmpty() && link.waitForReadyRead(10000))
        answer += link.readAll();
    EXPECT_EQ(answer, QByteArray("Send_Complete"));
    EXPECT_EQ(upload.files().size(), 1);
    // The archive goes right after the answer.
    EXPECT_TRUE(waitFor([&home] { return filesIn(home.appData()) == QStringList{QStringLiteral("playerStatus.txt")}; }))
        << filesIn(home.appData()).join(QLatin1Char(',')).toStdString();

    // The viewer's answer in turn: a crash now uploads too.
    link.write("closeToDoNot");
    link.flush();
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_IN_ORDER(home.logMessages(), {QStringLiteral("Automatic update: false"), QStringLiteral("Send report: true"),
                                         QStringLiteral("Send_Complete"), QStringLiteral("Process is Crashed"),
                                         QStringLiteral("process is finished to update program")});
    // The update kill sends nothing.
    EXPECT_EQ(upload.files().size(), 1);
}

TEST(LauncherRunTest, ANewerConnectionTakesOverTheLink)
{
    LauncherHome home;
    QProcess launcher;
    QProcessEnvironment env = home.environment(QStringLiteral("talk:HelloLauncher;sleep:1500;talk:HelloLauncher;wait"));
    env.insert(QStringLiteral("FAKE_VIEWER_WAIT_MS"), QStringLiteral("700"));
    launcher.setProcessEnvironment(env);
    launcher.start(home.prog() + QStringLiteral("/launcher"), QStringList());
    home.waitForTranscript(3);

    QLocalSocket second;
    second.connectToServer(home.socketPath());
    ASSERT_TRUE(second.waitForConnected(2000));
    second.write("HelloLauncher");
    second.flush();
    ASSERT_TRUE(second.waitForReadyRead(3000));
    EXPECT_EQ(second.readAll(), QByteArray("DisableNetwork"));

    // The first connection's word makes the launcher read the newest one,
    // which holds nothing: no answer for either.
    home.waitForTranscript(4);
    EXPECT_EQ(home.transcript().value(3), QStringLiteral("HelloLauncher -> "));
    EXPECT_FALSE(second.waitForReadyRead(300));
    launcher.kill();
    launcher.waitForFinished(5000);
    endStandIn(home);
}

TEST(LauncherRunTest, GoodbyeEndsTheLauncherAndLeavesTheViewerRunning)
{
    LauncherHome home;
    const auto r = home.run(QStringLiteral("talk:GoodbyeLauncher;wait"), 15000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(QFileInfo::exists(home.socketPath()));
    QThread::msleep(300);
    EXPECT_EQ(home.transcript().value(3), QStringLiteral("waiting"));
    // The stand-in is an orphan now: end it.
    endStandIn(home);
}

TEST(LauncherRunTest, ALauncherThatCannotStartTheViewerExitsNonZero)
{
    LauncherHome home(LauncherHome::NoViewer);
    const auto r = home.run(QString(), 40000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.code, 1);
    EXPECT_IN_ORDER(home.logMessages(), {QStringLiteral("Socket is listening now!"), QStringLiteral("Failed to start server")});
    EXPECT_FALSE(QFileInfo::exists(home.socketPath()));
}

TEST(LauncherRunTest, StaleSocketIsRemovedButALiveOneIsLeftAlone)
{
    {
        LauncherHome home;
        QFile stale(home.socketPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        home.run(QStringLiteral("talk:HelloLauncher;exit:0"));
        EXPECT_TRUE(home.logMessages().contains(QStringLiteral("Socket is listening now!")));
        EXPECT_EQ(home.transcript().value(2), QStringLiteral("HelloLauncher -> DisableNetwork"));
    }
    {
        LauncherHome home;
        QLocalServer other;
        ASSERT_TRUE(other.listen(home.socketPath()));
        home.run(QStringLiteral("exit:0"));
        const QStringList log = home.logMessages();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
            return l.startsWith(QLatin1String("Unable to listen on socket "));
        }));
        EXPECT_TRUE(QFileInfo::exists(home.socketPath()));
    }
}

TEST(LauncherRunTest, ARuntimeFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the folder to someone else";
    LauncherHome home;
    ASSERT_EQ(::chown(QFile::encodeName(home.runtime()).constData(), 65534, 65534), 0);
    QProcess launcher;
    home.start(launcher, QStringLiteral("talk:HelloLauncher;wait"));
    home.waitForTranscript(3);
    // Qt falls back to a private folder of its own in the temporary folder.
    EXPECT_EQ(home.transcript().value(2), QStringLiteral("HelloLauncher -> DisableNetwork"));
    EXPECT_FALSE(QFileInfo::exists(home.socketPath()));
    const QStringList own = QDir(home.tmp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(own.size(), 1);
    const QString folder = home.tmp() + QLatin1Char('/') + own.at(0);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/RZ3CommService")));
    launcher.kill();
    launcher.waitForFinished(5000);
    endStandIn(home);
}

TEST(LauncherRunTest, SocketAdmitsItsOwnUserOnly)
{
    LauncherHome home;
    QProcess launcher;
    home.start(launcher, QStringLiteral("talk:HelloLauncher;wait"));
    home.waitForTranscript(3);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.socketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;

    if (::geteuid() == 0) {
        // Someone else, even with the file opened up for them, gets no answer.
        for (const QString& d : {home.root(), home.runtime()})
            ::chmod(QFile::encodeName(d).constData(), 0755);
        ::chmod(QFile::encodeName(home.socketPath()).constData(), 0777);
        QProcess other;
        other.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import os,socket,sys\n"
                                    "os.setgid(65534); os.setuid(65534)\n"
                                    "s=socket.socket(socket.AF_UNIX); s.settimeout(1.5)\n"
                                    "try:\n"
                                    "  s.connect(sys.argv[1])\n"
                                    "  s.sendall(b'HelloLauncher'); print(s.recv(64).decode() or 'closed')\n"
                                    "except socket.timeout: print('silent')\n"
                                    "except (ConnectionResetError, BrokenPipeError): print('closed')\n"
                                    "except PermissionError: print('unreachable')\n"),
                     home.socketPath()});
        ASSERT_TRUE(other.waitForFinished(10000));
        const QString out = QString::fromUtf8(other.readAllStandardOutput() + other.readAllStandardError()).trimmed();
        // A checkout below a private folder keeps the other user from the
        // socket before the launcher can look at it.
        if (out == QLatin1String("unreachable")) {
            std::cout << "the folders above the test home keep other users out: peer check not reached\n";
        } else {
            EXPECT_TRUE(out == QLatin1String("closed") || out == QLatin1String("silent")) << out.toStdString();
            EXPECT_TRUE(home.logMessages().contains(QStringLiteral("connection of another user is refused")));
        }
    }
    launcher.kill();
    launcher.waitForFinished(5000);
    endStandIn(home);
}

TEST(LauncherRunTest, NewerVersionIsDownloadedBeforeTheViewerStarts)
{
    LauncherHome home;
    OPEN_NETWORK(home);
    home.preset({{"agreement", QStringLiteral("3")}, {"version", QStringLiteral("1.0.8")}});
    // A file of the same name is already there and must stay as it is.
    QFile mine(home.downloads() + QStringLiteral("/NEVKO_1.0.9.zip"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own file");
    mine.close();
    UpdateService service(home, {{QStringLiteral("/api/firmware"), versionRoute("1.0.9", "../up/NEVKO_1.0.9.zip")},
                                 {QStringLiteral("/api/firmwareDownload"), sizedRoute(300000, 0.5)}});
    ASSERT_TRUE(service.ok());

    const auto r = home.run(QStringLiteral("talk:HelloLauncher;talk:Version;talk:ExistUpdate;exit:0"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(service.received(), (QStringList{QStringLiteral("/api/firmware?model=orvilo3.trelvis.win"),
                                               QStringLiteral("/api/firmwareDownload?model=orvilo3.trelvis.mac")}));
    EXPECT_EQ(home.transcript().mid(2, 3),
              (QStringList{QStringLiteral("HelloLauncher -> HelloClient"), QStringLiteral("Version -> 1.0.9"),
                           QStringLiteral("ExistUpdate -> 1.0.9")}));
    const QString saved = home.downloads() + QStringLiteral("/NEVKO_1.0.9 (1).zip");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << home.log().toStdString();
    EXPECT_EQ(f.readAll(), pattern(300000));
    EXPECT_EQ(filesIn(home.downloads()).size(), 2);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("my own file"));
    EXPECT_IN_ORDER(home.logMessages(),
                    {QStringLiteral("Network is enable"), QStringLiteral("file name: ../up/NEVKO_1.0.9.zip"),
                     QStringLiteral("file version: 1.0.9"), QStringLiteral("currentVersion: 1.0.8"),
                     QStringLiteral("current version format is [softVer].[majorVer].[minorVer]"),
                     QStringLiteral("Update is exist"), QString::fromUtf8(QFile::encodeName(saved)),
                     QStringLiteral("Socket is listening now!"), QStringLiteral("Process Started")});
}

TEST(LauncherRunTest, StartUpVersionAnswersThatDownloadNothing)
{
    struct Case
    {
        const char* name;
        const char* agreement;
        const char* installed;
        QJsonObject version;
    };
    const Case cases[] = {
        {"automatic download off", "1", "1.0.8", versionRoute("1.0.9", "u.zip")},
        {"older release", "3", "2.0.5", versionRoute("1.1.0", "u.zip")},
        {"same release", "3", "1.0.9", versionRoute("1.0.9", "u.zip")},
        {"nothing installed", "3", "", versionRoute("1.0.9", "u.zip")},
        {"service error", "3", "1.0.8", route(500, QStringLiteral("{}"))},
        {"not JSON", "3", "1.0.8", route(200, QStringLiteral("<html>"))},
        {"moved away", "3", "1.0.8", route(302, QStringLiteral(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherHome home;
        OPEN_NETWORK(home);
        home.preset({{"agreement", QLatin1String(c.agreement)}, {"version", QLatin1String(c.installed)}});
        UpdateService service(home, {{QStringLiteral("/api/firmware"), c.version},
                                     {QStringLiteral("/api/firmwareDownload"), sizedRoute(5000)}});
        ASSERT_TRUE(service.ok());
        const auto r = home.run(QStringLiteral("talk:HelloLauncher;talk:ExistUpdate;exit:0"));
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(home.transcript().mid(2, 2), (QStringList{QStringLiteral("HelloLauncher -> HelloClient"),
                                                            QStringLiteral("ExistUpdate -> NoUpdate")}));
        EXPECT_EQ(service.received().filter(QStringLiteral("firmwareDownload")).size(), 0);
        EXPECT_TRUE(filesIn(home.downloads()).isEmpty());
    }
}

TEST(LauncherRunTest, RequestedDownloadPacesItsProgressWords)
{
    struct Case
    {
        const char* name;
        const char* file;
        QJsonObject download;
        const char* words;
        bool saved;
    };
    const Case cases[] = {
        {"saved after 2.5 s", "NEVKO_up.zip", sizedRoute(4000, 2.5), "wait|...|complete", true},
        {"not found", "NEVKO_up.zip", route(404, QStringLiteral("gone")), "fail", false},
        {"no file name", "dir/", sizedRoute(4000), "fail", false},
        {"empty answer", "NEVKO_up.zip", route(204, QString()), "fail", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherHome home;
        OPEN_NETWORK(home);
        home.preset({{"agreement", QStringLiteral("1")}, {"version", QStringLiteral("1.0.8")}});
        UpdateService service(home, {{QStringLiteral("/api/firmware"), versionRoute("1.0.9", c.file)},
                                     {QStringLiteral("/api/firmwareDownload"), c.download}});
        ASSERT_TRUE(service.ok());
        QProcess launcher;
        QProcessEnvironment env = home.environment(QStringLiteral("talk:Download;exit:0"));
        env.insert(QStringLiteral("FAKE_VIEWER_WAIT_MS"), QStringLiteral("4500"));
        launcher.setProcessEnvironment(env);
        launcher.start(home.prog() + QStringLiteral("/launcher"), QStringList());
        ASSERT_TRUE(launcher.waitForFinished(30000));
        // A loaded machine may run the one-second steps late, so a slow
        // download may give one "wait" fewer; it never ends without one.
        const QString said = home.transcript().value(2);
        if (c.saved)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^Download -> (wait\\|)+complete$")).match(said).hasMatch())
                << said.toStdString();
        else
            EXPECT_EQ(said, QStringLiteral("Download -> ") + QLatin1String(c.words));
        EXPECT_EQ(filesIn(home.downloads()).size(), c.saved ? 1 : 0)
            << filesIn(home.downloads()).join(QLatin1Char(',')).toStdString();
    }
}

namespace {

// A folder of the home as a small tmpfs of its own, for a full disk; empty
// path when it cannot be mounted (not root).
class SmallDisk
{
public:
    SmallDisk(const QString& folder, int kib)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0)
            return;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), folder});
        if (mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
            m_path = folder;
    }
    ~SmallDisk()
    {
        if (!m_path.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Bytes that do not compress; no zero byte, which would end the log's text.
QByteArray noise(int size)
{
    std::mt19937 random(28);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(1 + random() % 255);
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A raw connection to the link, so that a test can write without Qt's
// buffer in between and see how much the launcher takes.
int connectRaw(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Writes up to `bytes` of "x" without blocking, giving up once the other
// end has taken nothing for quietMs; returns what it took.
qint64 floodRaw(int fd, qint64 bytes, int quietMs)
{
    const std::vector<char> chunk(65536, 'x');
    qint64 sent = 0;
    QElapsedTimer idle;
    idle.start();
    while (sent < bytes && idle.elapsed() < quietMs) {
        const ssize_t n = ::send(fd, chunk.data(), size_t(std::min<qint64>(qint64(chunk.size()), bytes - sent)),
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            idle.restart();
        } else {
            QThread::msleep(5);
        }
    }
    return sent;
}

// The greeting of a good peer after a hostile one: its answer, or empty.
QByteArray greetingAnswer(const QString& path)
{
    QLocalSocket good;
    good.connectToServer(path);
    if (!good.waitForConnected(2000))
        return {};
    good.write("HelloLauncher");
    good.flush();
    QByteArray answer;
    while (answer.size() < 14 && good.waitForReadyRead(3000))
        answer += good.readAll();
    return answer;
}

}  // namespace

// The archive of a log that does not fit beside it: no cut archive is
// left or sent, and the log and the folder's other files stay as they were.
TEST(LauncherRunTest, LogArchiveOnAFullDiskIsNeitherLeftNorSent)
{
    LauncherHome home;
    SmallDisk disk(home.appData(), 256);
    if (disk.path().isEmpty())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString password = QStringLiteral("Zq7:p@ss/w!");
    home.preset({{"agreement", QStringLiteral("5")}, {"logUploadPassword", password}});
    // Random bytes do not compress: the archive needs as much room again.
    const QByteArray earlierLog = noise(180 * 1024) + "\n";
    const QByteArray other = "a file of the viewer's\n";
    ASSERT_TRUE(writeBytes(home.logPath(), earlierLog));
    ASSERT_TRUE(writeBytes(home.appData() + QStringLiteral("/other.txt"), other));
    UploadServer upload(home, password);
    ASSERT_TRUE(upload.ok());

    const auto r = home.run(QStringLiteral("talk:HelloLauncher;crash"));
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(upload.files().isEmpty()) << "a cut archive was sent";
    EXPECT_EQ(filesIn(home.appData()), (QStringList{QStringLiteral("other.txt"), QStringLiteral("playerStatus.txt")}));
    EXPECT_EQ(bytesOf(home.appData() + QStringLiteral("/other.txt")), other);
    const QByteArray log = home.log();
    EXPECT_TRUE(log.startsWith(earlierLog)) << "the log lost what it held";
    const QStringList lines = home.logMessages();
    EXPECT_IN_ORDER(lines, {QStringLiteral("gzopen complete"), QStringLiteral("ready to send file to ftp"),
                            QStringLiteral("no file!")});
    EXPECT_FALSE(lines.filter(QStringLiteral("error!")).isEmpty()) << log.right(2000).toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Complete zip!")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Send_Complete")));
}

// An update that does not fit into the downloads folder: the viewer hears
// "fail", nothing half-written stays and the files there before are whole.
TEST(LauncherRunTest, UpdateDownloadOnAFullDiskFailsAndKeepsTheFolder)
{
    const struct
    {
        const char* name;
        const char* agreement;
        const char* script;
        const char* word;  // the viewer's line that tells the failure; empty: none
    } cases[] = {
        {"asked for by the viewer", "1", "talk:Download;exit:0", "Download -> fail"},
        {"at start-up", "3", "talk:HelloLauncher;exit:0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherHome home;
        OPEN_NETWORK(home);
        SmallDisk disk(home.downloads(), 128);
        if (disk.path().isEmpty())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        home.preset({{"agreement", QLatin1String(c.agreement)}, {"version", QStringLiteral("1.0.8")}});
        const QByteArray mine = "my own file";
        ASSERT_TRUE(writeBytes(home.downloads() + QStringLiteral("/NEVKO_up.zip"), mine));
        UpdateService service(home, {{QStringLiteral("/api/firmware"), versionRoute("1.0.9", "NEVKO_up.zip")},
                                     {QStringLiteral("/api/firmwareDownload"), sizedRoute(400000)}});
        ASSERT_TRUE(service.ok());
        QProcess launcher;
        QProcessEnvironment env = home.environment(QLatin1String(c.script));
        env.insert(QStringLiteral("FAKE_VIEWER_WAIT_MS"), QStringLiteral("3000"));
        launcher.setProcessEnvironment(env);
        launcher.start(home.prog() + QStringLiteral("/launcher"), QStringList());
        ASSERT_TRUE(launcher.waitForFinished(30000));
        EXPECT_TRUE(service.received().join(QLatin1Char(' ')).contains(QLatin1String("/api/firmwareDownload")));
        if (*c.word) {
            EXPECT_TRUE(home.transcript().contains(QLatin1String(c.word)))
                << home.transcript().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(filesIn(home.downloads()), QStringList{QStringLiteral("NEVKO_up.zip")});
        EXPECT_EQ(bytesOf(home.downloads() + QStringLiteral("/NEVKO_up.zip")), mine);
        EXPECT_TRUE(home.logMessages().filter(QStringLiteral("error! cannot write the update")).size() == 1)
            << home.log().toStdString();
    }
}

// Peers of the link that send nothing, junk, half a word, or flood a
// connection the launcher no longer reads: none of it costs more than a
// socket buffer, and the next good peer is answered at once.
TEST(LauncherRunTest, HostileLinkPeersLeaveTheLinkToTheNextPeer)
{
    constexpr qint64 kMiB = 1048576;
    LauncherHome home;
    QProcess launcher;
    home.start(launcher, QStringLiteral("talk:HelloLauncher;wait"));
    ASSERT_TRUE(launcher.waitForStarted(5000));
    home.waitForTranscript(3);
    ASSERT_EQ(home.transcript().value(2), QStringLiteral("HelloLauncher -> DisableNetwork"));
    const qint64 pid = launcher.processId();

    struct Case
    {
        const char* name;
        qint64 offered;   // bytes the peer tries to send
        bool halfWord;    // sends "HelloLaun" and closes
        bool superseded;  // a newer connection is made before it sends
        qint64 maxTaken;  // at most this much is taken from it; 0: no bound
    };
    const Case cases[] = {
        {"connects and sends nothing", 0, false, false, 0},
        {"1 MB without a known word", kMiB, false, false, 0},
        {"closes mid-word", 0, true, false, 0},
        // Not read any more: only the socket buffers take anything.
        {"floods 64 MB after a newer connection took over", 64 * kMiB, false, true, 4 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ProcStatus::resetPeak(pid));
        const qint64 before = ProcStatus::residentKiB(pid);
        QElapsedTimer clock;
        clock.start();
        const int hostile = connectRaw(home.socketPath());
        ASSERT_GE(hostile, 0);
        QLocalSocket newer;
        if (c.superseded) {
            newer.connectToServer(home.socketPath());
            ASSERT_TRUE(newer.waitForConnected(2000));
            QThread::msleep(200);
        }
        qint64 taken = 0;
        if (c.offered > 0)
            taken = floodRaw(hostile, c.offered, 2000);
        if (c.halfWord) {
            ::send(hostile, "HelloLaun", 9, MSG_NOSIGNAL);
            ::close(hostile);
        }
        QThread::msleep(300);
        const QByteArray answer = greetingAnswer(home.socketPath());
        const qint64 ms = clock.elapsed();
        const qint64 grownKiB = ProcStatus::peakKiB(pid) - before;
        std::cout << "[ figures  ] " << c.name << ": " << ms << " ms, launcher peak +" << grownKiB << " KiB, took "
                  << taken << " of " << c.offered << " bytes" << std::endl;
        EXPECT_EQ(answer, QByteArray("DisableNetwork"));
        EXPECT_LT(grownKiB, 16 * 1024) << "the peer's bytes piled up in the launcher";
        if (c.maxTaken > 0)
            EXPECT_LT(taken, c.maxTaken) << "nothing held the peer back";
        else if (c.offered > 0)
            EXPECT_EQ(taken, c.offered);
        if (!c.halfWord)
            ::close(hostile);
        EXPECT_FALSE(launcher.waitForFinished(0)) << "the launcher ended";
    }
    launcher.kill();
    launcher.waitForFinished(5000);
    endStandIn(home);
}

namespace {

// One start-up road with the automatic download against an update service
// whose two routes are given: how long until the viewer is greeted, the
// launcher's peak memory, and what lies in the downloads folder.
struct HostileRoad
{
    qint64 ms = -1;
    qint64 peakKiB = -1;
    QStringList downloads;
    QStringList log;
    QStringList requests;
    bool greeted = false;
};

HostileRoad runAgainst(const QJsonObject& version, const QJsonObject& download, qint64 cap)
{
    HostileRoad out;
    LauncherHome home;
    if (!home.openNetwork())
        return out;
    home.preset({{"agreement", QStringLiteral("3")}, {"version", QStringLiteral("1.0.8")},
                 {"launcherMaxDownloadBytes", QString::number(cap)}});
    UpdateService service(home, {{QStringLiteral("/api/firmware"), version},
                                 {QStringLiteral("/api/firmwareDownload"), download}});
    if (!service.ok())
        return out;
    QProcess launcher;
    QElapsedTimer clock;
    clock.start();
    home.start(launcher, QStringLiteral("talk:HelloLauncher;wait"));
    const qint64 pid = launcher.processId();
    while (home.transcript().size() < 3 && clock.elapsed() < 60000) {
        const qint64 peak = ProcStatus::peakKiB(pid);
        out.peakKiB = std::max(out.peakKiB, peak);
        QThread::msleep(20);
    }
    out.ms = clock.elapsed();
    out.peakKiB = std::max(out.peakKiB, ProcStatus::peakKiB(pid));
    out.greeted = home.transcript().value(2) == QLatin1String("HelloLauncher -> HelloClient");
    out.downloads = filesIn(home.downloads());
    out.log = home.logMessages();
    out.requests = service.received();
    launcher.kill();
    launcher.waitForFinished(5000);
    endStandIn(home);
    return out;
}

QJsonObject hostileRoute(std::initializer_list<std::pair<const char*, QJsonValue>> fields)
{
    QJsonObject out{{QStringLiteral("status"), 200}, {QStringLiteral("size"), 300000}};
    for (const auto& f : fields)
        out.insert(QLatin1String(f.first), f.second);
    return out;
}

struct HostileCase
{
    const char* name;
    QJsonObject version;
    QJsonObject download;
    int savedBytes;  // the saved update's size; 0: nothing saved
};

void checkHostileRoads(const HostileCase* begin, const HostileCase* end)
{
    constexpr qint64 kCap = 4 * 1048576;
    // The same road against a good service: what the launcher needs anyway.
    const HostileRoad base = runAgainst(versionRoute("1.0.9", "u.zip"), sizedRoute(300000), kCap);
    for (const HostileCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        const HostileRoad r = runAgainst(c->version, c->download, kCap);
        if (r.ms < 0) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "cannot listen on port 443 as this user";
            FAIL() << "no network or service on loopback";
        }
        std::cout << "[ figures  ] " << c->name << ": viewer greeted after " << r.ms << " ms, launcher peak "
                  << r.peakKiB << " KiB (" << base.peakKiB << " KiB with a good service)" << std::endl;
        EXPECT_TRUE(r.greeted) << "the viewer was not started";
        EXPECT_LT((r.peakKiB - base.peakKiB) * 1024, kCap + 32 * 1048576) << "the body grew past its cap";
        if (c->savedBytes > 0) {
            EXPECT_EQ(r.downloads, QStringList{QStringLiteral("u.zip")});
        } else {
            EXPECT_TRUE(r.downloads.isEmpty()) << r.downloads.join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(r.log.filter(QStringLiteral("error! [")).isEmpty()) << "the failure was not logged";
        }
    }
}

}  // namespace

// Services that never stop sending or announce a wrong length: the reply
// ends at its cap or its length, the viewer starts, and no half update is
// left in the downloads folder.
TEST(LauncherRunTest, EndlessOrMislabelledAnswersEndTheStartUpRoad)
{
    const QJsonObject good = versionRoute("1.0.9", "u.zip");
    const QJsonObject fine = sizedRoute(300000);
    const HostileCase cases[] = {
        {"version: endless body without length", hostileRoute({{"endless", true}}), fine, 0},
        {"version: endless body, 10 GB announced",
         hostileRoute({{"endless", true}, {"declare", 10000000000.0}}), fine, 0},
        {"download: endless body without length", good, hostileRoute({{"endless", true}}), 0},
        {"download: endless body, 10 GB announced", good,
         hostileRoute({{"endless", true}, {"declare", 10000000000.0}}), 0},
        {"download: length longer than the body, line closed", good, hostileRoute({{"declare", 600000}}), 0},
        {"download: length shorter than the body", good, hostileRoute({{"declare", 2048}}), 2048},
    };
    checkHostileRoads(std::begin(cases), std::end(cases));
}

// Slow: a silent service is given up after the 30 s transfer time-out.
TEST(LauncherRunTest, SilentServiceIsGivenUpAndTheViewerStarts)
{
    const QJsonObject good = versionRoute("1.0.9", "u.zip");
    const HostileCase cases[] = {
        {"download: hang after the headers", good, hostileRoute({{"hang", 60}}), 0},
        {"download: length longer than the body, line kept open", good,
         hostileRoute({{"declare", 600000}, {"linger", 60}}), 0},
    };
    checkHostileRoads(std::begin(cases), std::end(cases));
}
