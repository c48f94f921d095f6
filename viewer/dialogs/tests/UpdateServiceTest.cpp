// The update client against a real update service and download host on the
// loopback: a Python HTTP(S) server answering as each case needs.

#include "ProcStatus.h"
#include "PythonPeer.h"
#include "SettingInfo.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using namespace WindowTestSupport;

// Two self-signed certificates for 127.0.0.1, made with openssl for the
// run: the first is trusted by this process, the second is not.
class Certificates
{
public:
    // Each certificate signs itself, so it can serve as its own authority. Both files must exist
    // before any of them is added to the trusted ones.
    Certificates()
    {
        for (const char* name : {"trusted", "stranger"}) {
            const QString base = dir.path() + QLatin1Char('/') + QLatin1String(name);
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                           QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                           QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                           QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                           base + QStringLiteral(".pem")});
            // The old value of ok is part of the condition, so a failure with the first name is
            // not hidden by success with the second. waitForFinished is also false when openssl
            // could not be started.
            ok = openssl.waitForFinished(30000) && openssl.exitCode() == 0 && ok;
        }
        if (!ok)
            return;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // Changes the default configuration of the whole process, which later connections start
        // from. Only "trusted" is added; a server showing "stranger" must fail the handshake.
        conf.addCaCertificates(path("trusted", ".pem"));
        QSslConfiguration::setDefaultConfiguration(conf);
    }

    // Builds the same names the constructor wrote: path("trusted", ".pem") is trusted.pem in the
    // temporary folder.
    QString path(const char* name, const char* suffix) const
    {
        return dir.path() + QLatin1Char('/') + QLatin1String(name) + QLatin1String(suffix);
    }

    // Removes the keys and certificates when the object is destroyed, so it has to live as long as
    // services are started from them.
    QTemporaryDir dir;
    bool ok = true;
};

// One pair of certificates serves the whole suite, made before its first test and deleted after
// its last.
Certificates* g_certs = nullptr;

class UpdateServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { g_certs = new Certificates; }
    static void TearDownTestSuite()
    {
        delete g_certs;
        g_certs = nullptr;
    }

    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test uses missing
        // certificates.
        ASSERT_TRUE(g_certs && g_certs->ok) << "openssl could not make the test certificates";
        resetStore();
        QDir(updateNetwork::downloadsFolder()).removeRecursively();
        // A short limit lets the cases that hang or stall end after about 1.5 seconds. The waits
        // in the tests are longer than this, so a stall shows up as a result and not as an empty
        // list.
        updateNetwork::transferTimeoutMs = 1500;
        // Tests replace this function with their own; the copy lets TearDown, and tests that need
        // the real measure, put it back.
        savedSpace = updateNetwork::availableBytes;
    }
    void TearDown() override
    {
        // These are static members shared by all clients, so a value left changed would reach the
        // following tests.
        updateNetwork::transferTimeoutMs = int(updateNetwork::kStallMs);
        updateNetwork::maxArchiveBytes = updateNetwork::kRequiredBytes;
        updateNetwork::availableBytes = savedSpace;
        resetStore();
    }

    // Starts the service with its options and points the client's
    // settings at it; tls: HTTPS with the given certificate.
    QString startService(PythonPeer& service, QStringList options, const char* tls = nullptr)
    {
        if (tls)
            options << QStringLiteral("--tls") << g_certs->path(tls, ".pem") << g_certs->path(tls, ".key");
        // "port " is five characters long, so mid(5) of "port 41234" leaves "41234". The service
        // is ready once this line has been printed.
        const QString ready = service.start("update_service.py", options, QStringLiteral("port "));
        const QString port = ready.mid(5);
        const QString address = QLatin1String(tls ? "https" : "http") + QStringLiteral("://127.0.0.1:") + port;
        // Both settings name the same service, so one peer answers version queries and downloads.
        // When two services are started, the client talks to the one started last.
        SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kVersionServiceKey), address);
        SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kDownloadHostKey), address);
        return port;
    }

    // Waits for the first result, then a little more to see that no second comes.
    static QList<int> results(QSignalSpy& spy, int timeoutMs)
    {
        // QSignalSpy::wait returns early only for a new signal. A result already emitted inside
        // the call would otherwise cost the full time-out.
        if (spy.isEmpty())
            spy.wait(timeoutMs);
        QTest::qWait(300);
        QList<int> out;
        for (const QList<QVariant>& args : spy)
            out << args.at(0).toInt();
        return out;
    }

    // One download with a fresh client that knows the version.
    struct Outcome
    {
        QList<int> results;
        int insideCall = 0;  // results emitted before fileDowndload returned
        QString archivePath;
        bool replyCleared = false;
    };
    static Outcome download(const QString& version, int timeoutMs)
    {
        // The client ends with this function, so whatever the tests look at is copied into the
        // Outcome.
        updateNetwork client;
        client.newestVersion = version;
        QSignalSpy spy(&client, &updateNetwork::onSendConnectResult);
        client.fileDowndload();
        Outcome out;
        // Counted before the event loop runs again, so only results emitted by the call itself are
        // included. A refusal without any network traffic gives 1, a started transfer 0.
        out.insideCall = spy.count();
        out.results = results(spy, timeoutMs);
        out.archivePath = client.archivePath;
        out.replyCleared = client.downloadReply == nullptr;
        return out;
    }

    static QStringList downloadedFiles()
    {
        // Hidden files are listed too, so a leftover under a dotted name would also be noticed. A
        // folder that does not exist gives an empty list.
        return QDir(updateNetwork::downloadsFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    std::function<qint64(const QString&)> savedSpace;
};

// Result 0 means that the service answered, not that a newer version exists: an answer that is no
// JSON, or whose version is malformed, also gives 0 and leaves newestVersion empty. A failed
// transfer gives 3.
TEST_F(UpdateServiceTest, VersionQueryOutcomes)
{
    struct Case
    {
        const char* name;
        QStringList options;
        QList<int> results;
        const char* newest;
        // Requests the service saw; a followed redirect makes it 2.
        int requests;
    };
    const QString newer = QStringLiteral(R"({"ver": "1.0.9", "file": "NEVKO_1.0.9.zip"})");
    // In the last case the body has 43 bytes but 200 are announced, so the transfer counts as
    // failed although the JSON itself arrived whole.
    const Case cases[] = {
        {"new version", {QStringLiteral("--body"), newer}, {0}, "1.0.9", 1},
        {"same version", {QStringLiteral("--body"), QStringLiteral(R"({"ver": "1.0.8"})")}, {0}, "1.0.8", 1},
        {"not found", {QStringLiteral("--status"), QStringLiteral("404"), QStringLiteral("--body"), newer}, {3}, "", 1},
        {"redirect", {QStringLiteral("--redirect"), QStringLiteral("/moved"), QStringLiteral("--body"), newer}, {0},
         "1.0.9", 2},
        {"not json", {QStringLiteral("--body"), QStringLiteral("<html>busy</html>")}, {0}, "", 1},
        {"ver of no version form", {QStringLiteral("--body"), QStringLiteral(R"({"ver": "../1.0.9"})")}, {0}, "", 1},
        {"hang after the headers", {QStringLiteral("--hang"), QStringLiteral("--body"), newer}, {3}, "", 1},
        {"short body", {QStringLiteral("--declare"), QStringLiteral("200"), QStringLiteral("--body"), newer}, {3}, "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PythonPeer service;
        startService(service, c.options);
        updateNetwork client;
        QSignalSpy spy(&client, &updateNetwork::onSendConnectResult);
        client.checkVersion();
        EXPECT_EQ(results(spy, 5000), c.results);
        EXPECT_EQ(client.newestVersion, QString::fromLatin1(c.newest));
        const QStringList requests = service.linesAfter(QStringLiteral("request "));
        // Must stop the test on a mismatch, since first() below needs a list that is not empty.
        ASSERT_EQ(requests.size(), c.requests);
        // Holds for the redirect as well: the first request goes to the normal address and the
        // second to the new one.
        EXPECT_EQ(requests.first(), QStringLiteral("GET /api/firmware?model=NEVKO.Viewer.mac"));
    }
}

// A client that already knows a version asks again. The answer has to replace 1.0.8 with 1.0.9 and
// must not be taken for an archive, so the downloads folder stays empty.
TEST_F(UpdateServiceTest, SecondVersionQueryIsStillAVersionAnswer)
{
    PythonPeer service;
    startService(service, {QStringLiteral("--body"), QStringLiteral(R"({"ver": "1.0.9"})")});
    updateNetwork client;
    client.newestVersion = QStringLiteral("1.0.8");
    QSignalSpy spy(&client, &updateNetwork::onSendConnectResult);
    client.checkVersion();
    EXPECT_EQ(results(spy, 5000), QList<int>{0});
    EXPECT_EQ(client.newestVersion, QStringLiteral("1.0.9"));
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

// Result 1 means a saved archive and 3 a failed transfer. After either, the client must have let
// go of its reply, and a failure must leave no file at all, not even a partial one.
TEST_F(UpdateServiceTest, DownloadOutcomes)
{
    const QString archive = QStringLiteral("NEVKO_DASH_CAM_MAC_1.0.9.zip");
    struct Case
    {
        const char* name;
        QStringList options;
        const char* cert;
        int result;
        int bytes;  // saved archive size; 0: nothing saved
    };
    const QString size = QStringLiteral("--size");
    // The first two cases mark the limit: 1025 bytes are saved, 1024 are refused as too small. The
    // slow body comes in 4096 / 512 = 8 pieces with gaps of 150, far below the limit of 1500, and
    // is saved. The stalled one pauses for 3000 after its first 2048 bytes and fails.
    const Case cases[] = {
        {"1025 bytes", {size, QStringLiteral("1025")}, "trusted", 1, 1025},
        {"1024 bytes", {size, QStringLiteral("1024")}, "trusted", 3, 0},
        {"not found", {size, QStringLiteral("4096"), QStringLiteral("--status"), QStringLiteral("404")}, "trusted", 3,
         0},
        {"redirect", {size, QStringLiteral("4096"), QStringLiteral("--redirect"), QStringLiteral("/mirror/a.zip")},
         "trusted", 1, 4096},
        {"slow body", {size, QStringLiteral("4096"), QStringLiteral("--chunk"), QStringLiteral("512"),
                       QStringLiteral("--gap"), QStringLiteral("150")},
         "trusted", 1, 4096},
        {"stalled body", {size, QStringLiteral("4096"), QStringLiteral("--chunk"), QStringLiteral("2048"),
                          QStringLiteral("--gap"), QStringLiteral("3000")},
         "trusted", 3, 0},
        {"short body", {size, QStringLiteral("2048"), QStringLiteral("--declare"), QStringLiteral("4096")}, "trusted",
         3, 0},
        {"hang after the headers", {size, QStringLiteral("4096"), QStringLiteral("--hang")}, "trusted", 3, 0},
        {"certificate not trusted", {size, QStringLiteral("4096")}, "stranger", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An archive saved by the case before would break the check for an empty folder.
        QDir(updateNetwork::downloadsFolder()).removeRecursively();
        PythonPeer service;
        startService(service, c.options, c.cert);
        const Outcome out = download(QStringLiteral("1.0.9"), 8000);
        EXPECT_EQ(out.results, QList<int>{c.result});
        EXPECT_TRUE(out.replyCleared);
        if (c.bytes == 0) {
            EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(QLatin1Char(' ')).toStdString();
            continue;
        }
        EXPECT_EQ(downloadedFiles(), QStringList{archive});
        QFile saved(updateNetwork::downloadsFolder() + QLatin1Char('/') + archive);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The service fills its archives with 'z', so one comparison covers both length and
        // content.
        EXPECT_EQ(saved.readAll(), QByteArray(c.bytes, 'z'));
        EXPECT_EQ(out.archivePath, saved.fileName());
        // The address asked for carries no version; the client adds it to the name of the saved
        // file.
        EXPECT_EQ(service.linesAfter(QStringLiteral("request ")).first(),
                  QStringLiteral("GET /download/NEVKO_DASH_CAM/viewer/mac/NEVKO_DASH_CAM_MAC.zip"));
    }
}

// A downloads folder that fills up while the archive arrives (its free
// space was asked first), and one that is full from the start: the result
// says so, nothing half-written stays and what was there is whole.
TEST_F(UpdateServiceTest, FullDownloadsFolderKeepsWhatItHeld)
{
    const struct
    {
        const char* name;
        bool spaceAskedFirst;  // the free-space check passed, the disk filled later
        int result;
    } cases[] = {
        {"fills up during the download", true, 3},
        {"full before it starts", false, 2},
    };
    const QString folder = updateNetwork::downloadsFolder();
    // The first file has the very name the new download would get, so a failed download must not
    // have replaced or emptied it.
    const QMap<QString, QByteArray> before = {
        {QStringLiteral("NEVKO_DASH_CAM_MAC_1.0.9.zip"), QByteArray("an earlier download of this version")},
        {QStringLiteral("holiday.jpg"), QByteArray(20000, 'j')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestVolumes volumes;
        QString why;
        // The volume holds 65536 bytes. The two files take about 20000 of them, so the archive of
        // 200000 bytes cannot fit.
        if (volumes.mountTmpfsAt(folder, 64 * 1024, &why).isEmpty())
            GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            ASSERT_TRUE(TestVolumes::writeFile(folder + QLatin1Char('/') + file.key(), file.value()));
        updateNetwork::availableBytes = savedSpace;
        // Reports 4294967296 free bytes, more than the client asks for, so the download starts and
        // fails only when writing.
        if (c.spaceAskedFirst)
            updateNetwork::availableBytes = [](const QString&) { return qint64(1) << 32; };
        PythonPeer service;
        startService(service, {QStringLiteral("--size"), QStringLiteral("200000")}, "trusted");
        const Outcome out = download(QStringLiteral("1.0.9"), 8000);
        EXPECT_EQ(out.results, QList<int>{c.result});
        EXPECT_TRUE(out.archivePath.isEmpty());
        QStringList left = downloadedFiles();
        left.sort();
        // QMap returns its keys in sorted order, which is why the file list is sorted first.
        EXPECT_EQ(left, before.keys());
        for (auto file = before.cbegin(); file != before.cend(); ++file) {
            QFile kept(folder + QLatin1Char('/') + file.key());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // Compared inside EXPECT_TRUE so that a failure prints the file name and not 20000
            // bytes.
            EXPECT_TRUE(kept.readAll() == file.value()) << file.key().toStdString();
        }
    }
}

// The order matters: the plain service starts first because its port goes into the redirect, and
// the secure one second because the settings must point at it when the download begins.
TEST_F(UpdateServiceTest, RedirectFromHttpsDownToHttpIsNotFollowed)
{
    PythonPeer plain;
    const QString plainPort = startService(plain, {QStringLiteral("--size"), QStringLiteral("4096")});
    PythonPeer secure;
    startService(secure,
                 {QStringLiteral("--size"), QStringLiteral("4096"), QStringLiteral("--redirect"),
                  QStringLiteral("http://127.0.0.1:") + plainPort + QStringLiteral("/a.zip")},
                 "trusted");
    EXPECT_EQ(download(QStringLiteral("1.0.9"), 5000).results, QList<int>{3});
    // Result 3 alone could also come from a failed second request; the empty list shows that none
    // was sent.
    EXPECT_TRUE(plain.linesAfter(QStringLiteral("request ")).isEmpty());
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

// Without a certificate the download host is set to an http address. The client reports 3 without
// sending a request, though the service is running and could answer.
TEST_F(UpdateServiceTest, DownloadHostMustBeHttps)
{
    PythonPeer service;
    startService(service, {QStringLiteral("--size"), QStringLiteral("4096")});  // plain HTTP
    EXPECT_EQ(download(QStringLiteral("1.0.9"), 2000).results, QList<int>{3});
    EXPECT_TRUE(service.linesAfter(QStringLiteral("request ")).isEmpty());
}

TEST_F(UpdateServiceTest, FreeSpaceOfTheDownloadsVolumeDecides)
{
    struct Case
    {
        qint64 available;
        bool starts;
    };
    // 367001600 bytes are 350 MiB. Exactly that much is enough and one byte less is not; zero and
    // a negative answer are refused as well.
    const Case cases[] = {{367001600, true}, {367001599, false}, {0, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        PythonPeer service;
        startService(service, {QStringLiteral("--size"), QStringLiteral("2000")}, "trusted");
        QStringList asked;
        // The list lives for one round only and is captured by reference. The next round installs
        // a new function before it downloads again.
        updateNetwork::availableBytes = [&asked, c](const QString& folder) {
            asked << folder;
            return c.available;
        };
        const Outcome out = download(QStringLiteral("1.0.9"), 5000);
        // Too little space is reported as result 2 from within the call, before any request; with
        // enough space the result comes later.
        EXPECT_EQ(out.insideCall, c.starts ? 0 : 1);
        EXPECT_EQ(out.results, QList<int>{c.starts ? 1 : 2});
        EXPECT_EQ(service.linesAfter(QStringLiteral("request ")).size(), c.starts ? 1 : 0);
        // The space is asked for exactly once, and for the downloads folder itself.
        EXPECT_EQ(asked, QStringList{updateNetwork::downloadsFolder()});
    }
    // The real measure asks the volume of the nearest existing folder.
    updateNetwork::availableBytes = savedSpace;
    // With the folder gone, neither it nor "not/yet" below it exists, so a positive answer must
    // come from a folder further up.
    QDir(updateNetwork::downloadsFolder()).removeRecursively();
    EXPECT_GT(updateNetwork::availableBytes(updateNetwork::downloadsFolder() + QStringLiteral("/not/yet")), 0);
}

// Only a regular file with the exact name without version counts as present. It gives result 4 and
// its path, with no request. In the other cases the archive is fetched and saved under its
// versioned name, even where a file of that name was already there.
TEST_F(UpdateServiceTest, ArchiveAlreadyPresentIsNamedAndNotFetched)
{
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList folders;
        bool present;
    };
    const Case cases[] = {
        {"only file", {QStringLiteral("NEVKO_DASH_CAM_MAC.zip")}, {}, true},
        {"last of several", {QStringLiteral("a.txt"), QStringLiteral("b.zip"), QStringLiteral("NEVKO_DASH_CAM_MAC.zip")},
         {}, true},
        {"saved earlier under its version", {QStringLiteral("NEVKO_DASH_CAM_MAC_1.0.9.zip")}, {}, false},
        {"other case", {QStringLiteral("nevko_dash_cam_mac.zip")}, {}, false},
        {"a folder of that name", {}, {QStringLiteral("NEVKO_DASH_CAM_MAC.zip")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString downloads = updateNetwork::downloadsFolder();
        QDir(downloads).removeRecursively();
        QDir().mkpath(downloads);
        for (const QString& f : c.files) {
            QFile file(downloads + QLatin1Char('/') + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Filled with 'p', unlike the 'z' of the service.
            file.write(QByteArray(2000, 'p'));
        }
        for (const QString& f : c.folders)
            QDir().mkpath(downloads + QLatin1Char('/') + f);
        PythonPeer service;
        startService(service, {QStringLiteral("--size"), QStringLiteral("2000")}, "trusted");
        const Outcome out = download(QStringLiteral("1.0.9"), 5000);
        if (c.present) {
            // The find is reported inside the call, as no transfer is needed.
            EXPECT_EQ(out.insideCall, 1);
            EXPECT_EQ(out.results, QList<int>{4});
            EXPECT_EQ(out.archivePath, downloads + QStringLiteral("/NEVKO_DASH_CAM_MAC.zip"));
            EXPECT_TRUE(service.linesAfter(QStringLiteral("request ")).isEmpty());
        } else {
            EXPECT_EQ(out.results, QList<int>{1});
            EXPECT_EQ(out.archivePath, downloads + QStringLiteral("/NEVKO_DASH_CAM_MAC_1.0.9.zip"));
        }
    }
}

// A version holding path parts must not lead out of the folder. Only what follows the last slash
// is kept, so "../../outside/1.1.0" is saved as "1.1.0.zip", without the usual name in front.
TEST_F(UpdateServiceTest, ArchiveNameStaysInsideTheDownloadsFolder)
{
    PythonPeer service;
    startService(service, {QStringLiteral("--size"), QStringLiteral("4096")}, "trusted");
    EXPECT_EQ(download(QStringLiteral("../../outside/1.1.0"), 5000).results, QList<int>{1});
    EXPECT_EQ(downloadedFiles(), QStringList{QStringLiteral("1.1.0.zip")});
    EXPECT_FALSE(QFile::exists(QDir::cleanPath(updateNetwork::downloadsFolder() + QStringLiteral("/../../outside"))));
}

// Services that misbehave on purpose: each request ends with result 3 (or
// with what the announced length holds) within the transfer time-out, the
// body held in memory never passes its cap, and the same client then reads
// a good version answer.
TEST_F(UpdateServiceTest, HostileServicesEndInBoundedTimeAndMemory)
{
    // 4 MiB, far below the normal limit, so that an endless body reaches the cap quickly. TearDown
    // restores the limit.
    constexpr qint64 kCap = 4 * 1048576;
    updateNetwork::maxArchiveBytes = kCap;
    const QString answer = QStringLiteral(R"({"ver": "1.0.9"})");
    struct Case
    {
        const char* name;
        QStringList options;
        bool download;
        int result;
        int savedBytes;  // download: the archive's size; 0: nothing saved
    };
    const QString size = QStringLiteral("--size"), body = QStringLiteral("--body");
    const QString declare = QStringLiteral("--declare"), endless = QStringLiteral("--endless");
    const QString linger = QStringLiteral("--linger");
    // The answer has 16 bytes; an announced length of 9 leaves {"ver": " of it, which is an answer
    // without a version, hence result 0. For the archive, 2048 of 8192 bytes are announced, which
    // is above the minimum size, so those 2048 are saved with result 1.
    const Case cases[] = {
        {"version: hang after the headers", {QStringLiteral("--hang"), body, answer}, false, 3, 0},
        {"version: endless body without length", {endless}, false, 3, 0},
        {"version: endless body, 10 GB announced", {endless, declare, QStringLiteral("10000000000")}, false, 3, 0},
        {"version: length longer than the body, line kept open",
         {body, answer, declare, QStringLiteral("400"), linger, QStringLiteral("6000")}, false, 3, 0},
        // The announced length ends the answer: what it cuts off is no JSON.
        {"version: length shorter than the body", {body, answer, declare, QStringLiteral("9")}, false, 0, 0},
        {"download: hang after the headers", {QStringLiteral("--hang"), size, QStringLiteral("4096")}, true, 3, 0},
        {"download: endless body without length", {endless}, true, 3, 0},
        {"download: endless body, 10 GB announced", {endless, declare, QStringLiteral("10000000000")}, true, 3, 0},
        {"download: length longer than the body, line kept open",
         {size, QStringLiteral("2048"), declare, QStringLiteral("4096"), linger, QStringLiteral("6000")}, true, 3, 0},
        {"download: length longer than the body, line closed", {size, QStringLiteral("2048"), declare,
                                                                 QStringLiteral("4096")},
         true, 3, 0},
        {"download: length shorter than the body", {size, QStringLiteral("8192"), declare, QStringLiteral("2048")},
         true, 1, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(updateNetwork::downloadsFolder()).removeRecursively();
        // Declared outside the inner block because the same client has to work again after the bad
        // service is gone.
        updateNetwork client;
        {
            PythonPeer service;
            startService(service, c.options, c.download ? "trusted" : nullptr);
            QSignalSpy spy(&client, &updateNetwork::onSendConnectResult);
            // The peak is reset and the present size noted before the request, so the difference
            // covers what was used from here on.
            ASSERT_TRUE(ProcStatus::resetPeak());
            const qint64 before = ProcStatus::residentKiB();
            QElapsedTimer clock;
            clock.start();
            if (c.download) {
                client.newestVersion = QStringLiteral("1.0.9");
                client.fileDowndload();
            } else {
                client.checkVersion();
            }
            spy.wait(10000);
            // Read before results() adds its 300 ms of waiting for a second signal.
            const qint64 ms = clock.elapsed();
            const qint64 grownKiB = ProcStatus::peakKiB() - before;
            std::cout << "[ figures  ] " << c.name << ": " << ms << " ms, peak +" << grownKiB << " KiB" << std::endl;
            // The waiting was done above; this call only watches for a second result.
            EXPECT_EQ(results(spy, 0), QList<int>{c.result});
            // The wait above lasts up to 10000 ms, so a client that never answers fails here too.
            EXPECT_LT(ms, 8000) << "no result within the transfer time-out";
            // The bound is 4 + 32 = 36 MiB: the cap for the body, and room for whatever else the
            // process allocates meanwhile.
            EXPECT_LT(grownKiB * 1024, kCap + 32 * 1048576) << "the body grew past its cap";
            if (c.savedBytes > 0) {
                QFile saved(updateNetwork::downloadsFolder() + QStringLiteral("/NEVKO_DASH_CAM_MAC_1.0.9.zip"));
                ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
                EXPECT_EQ(saved.readAll(), QByteArray(c.savedBytes, 'z'));
            } else {
                EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(QLatin1Char(' ')).toStdString();
            }
        }
        // The block above has ended and its service is stopped; startService now points the same
        // client at a good one.
        PythonPeer good;
        startService(good, {body, answer});
        QSignalSpy spy(&client, &updateNetwork::onSendConnectResult);
        // Download cases set 1.0.9 by hand, so it is cleared to make sure that the value checked
        // below comes from the new answer.
        client.newestVersion.clear();
        client.checkVersion();
        EXPECT_EQ(results(spy, 5000), QList<int>{0}) << "the client does not work on";
        EXPECT_EQ(client.newestVersion, QStringLiteral("1.0.9"));
    }
}

}  // namespace
