// The launcher link against a real peer: a Python program listening on the
// link's socket plays the launcher (greeting, every word, glued words,
// silence, a peer that goes away mid-word, a peer of another user).

#include "DBG.h"
#include "LauncherStub.h"
#include "LinkWords.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "ProcStatus.h"
#include "PythonPeer.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace WindowTestSupport;

// These helpers each build one step of the peer's script, as a JSON object with a single key. A
// test lists them in the order the launcher should act. This one makes the peer take one read from
// the link.
QJsonObject recv()
{
    return QJsonObject{{"recv", true}};
}
// The text travels inside JSON, where control characters are escaped, so a test can also send a
// NUL this way.
QJsonObject send(const QString& text)
{
    return QJsonObject{{"send", text}};
}
// Pauses keep two sends from arriving as one read. Inside this namespace the name hides the
// argumentless pause() of unistd.h.
QJsonObject pause(int ms)
{
    return QJsonObject{{"sleep", ms}};
}
QJsonObject flood(int bytes)
{
    return QJsonObject{{"flood", bytes}};
}
QJsonObject closeLink()
{
    return QJsonObject{{"close", true}};
}

// Each test gets a new LocalSocket, which LocalNetwork::localSocket also points to. Tests that
// need the Python peer call greet(). The others start a LauncherStub, or nothing at all.
class LauncherLinkTest : public ::testing::Test
{
protected:
    // The link flag and the log outlive a single test, so both are reset before the new client can
    // change or write them.
    void SetUp() override
    {
        LocalNetwork::isEnableComm = false;
        ViewerTestEnv::clearLog();
        client = new LocalSocket();
        LocalNetwork::localSocket = client;
    }
    void TearDown() override
    {
        // The peer goes first, so that it no longer acts on a link that is being taken down. The
        // socket is deleted before the client because its pointer is read from the client.
        peer.stop();
        delete client->socket;
        delete client;
        LocalNetwork::localSocket = nullptr;
        LocalNetwork::isEnableComm = false;
    }

    // Starts the peer with its steps and greets it.
    void greet(const QJsonArray& steps)
    {
        // The path comes from the client's own lookup, so both ends meet at the same socket
        // wherever the runtime folder lies.
        const QString path = LocalSocket::serverPath();
        ASSERT_FALSE(path.isEmpty());
        // Waits for the peer's "listening" line before the client connects. An earlier connect
        // would find no server and leave the link off. The steps go over as one compact JSON
        // argument.
        ASSERT_FALSE(peer.start("launcher_peer.py",
                                {path, QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact))},
                                QStringLiteral("listening"))
                         .isEmpty());
        // The greeting has run to its end when this returns, so tests may check the link state
        // straight after greet().
        client->initialize();
    }

    // What the peer read, one entry per read.
    QList<QByteArray> reads()
    {
        // The peer prints each read as hex after "read ", which keeps empty reads and unprintable
        // bytes intact on a text line.
        QList<QByteArray> out;
        for (const QString& hex : peer.linesAfter(QStringLiteral("read ")))
            out << QByteArray::fromHex(hex.toLatin1());
        return out;
    }

    QList<LogLine> log() { return parseLog(ViewerTestEnv::logLines()); }

    PythonPeer peer;
    LocalSocket* client = nullptr;
};

// The same fixture for the tests against the in-process launcher stand-in.
using LocalSocketTest = LauncherLinkTest;

TEST_F(LocalSocketTest, WithoutALauncherTheLinkStaysOffAndNothingIsSent)
{
    client->initialize();
    EXPECT_FALSE(LocalNetwork::isEnableComm);
    client->onSendMessage("Version");
    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    EXPECT_EQ(countLines(log, QStringLiteral("N: Error = ServerNotFoundError")), 1);
    EXPECT_EQ(countLines(log, QStringLiteral("Wait... ")), 0);
    for (const LogLine& line : log)
        EXPECT_FALSE(line.message.startsWith(QStringLiteral("Send Message: "))) << line.message.toStdString();
}

// Two flags come out of the greeting. isEnableComm tells whether a known word answered, and
// isEnableSend whether the client may send. DisableNetwork sets the first and clears the second,
// while an unknown word leaves the link off with isEnableSend still true.
TEST_F(LocalSocketTest, GreetingAnswerDecidesTheLinkState)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        int delayMs;
        bool comm;
        bool send;
        // Expected number of one-second waits. An answer after 2500 ms falls into the third wait,
        // so 3 are logged, and "Hello" is no answer, so all 10 run out.
        int waits;
        const char* taken;
    };
    // A read that holds no word of the launcher is no answer.
    const Case cases[] = {
        {"network reachable", "HelloClient", 0, true, true, 1, "HelloClient"},
        {"launcher offline", "DisableNetwork", 0, true, false, 1, "DisableNetwork"},
        {"slow launcher", "HelloClient", 2500, true, true, 3, "HelloClient"},
        {"unknown word", "Hello", 0, false, true, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Renews client and log by hand for each case, so the counts below cover one greeting
        // only. The first round drops the client made by the framework's SetUp, and the last
        // round's client is left to its TearDown.
        TearDown();
        SetUp();
        LauncherStub launcher({c.answer, c.delayMs, QByteArray()});
        launcher.start();
        ASSERT_TRUE(launcher.waitListening());
        client->initialize();
        EXPECT_EQ(LocalNetwork::isEnableComm, c.comm);
        EXPECT_EQ(client->isEnableSend, c.send);
        EXPECT_EQ(launcher.received(), QList<QByteArray>{"HelloLauncher"});
        const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
        EXPECT_EQ(countLines(log, QStringLiteral("Wait... ")), c.waits);
        // For the unknown word, taken is empty, so the last line expected is the bare prefix with
        // no word after it.
        EXPECT_TRUE(inOrder(log, {QStringLiteral("connected localSocket!"),
                                  QStringLiteral("Send Message: HelloLauncher"), QStringLiteral("Wait... "),
                                  QStringLiteral("GetMessage Complete! Message is : ")
                                      + QString::fromLatin1(c.taken)}));
    }
}

TEST_F(LocalSocketTest, UnansweredGreetingSwitchesTheLinkOffAfterTenWaits)
{
    LauncherStub launcher({QByteArray(), 0, QByteArray()});
    launcher.start();
    ASSERT_TRUE(launcher.waitListening());
    client->initialize();
    EXPECT_FALSE(LocalNetwork::isEnableComm);
    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    EXPECT_EQ(countLines(log, QStringLiteral("Wait... ")), 10);
    EXPECT_TRUE(inOrder(log, {QStringLiteral("Comm is not work!"),
                              QStringLiteral("GetMessage Complete! Message is : ")}));
    // An off link sends nothing more.
    client->onSendMessage("Version");
    QTest::qWait(100);
    EXPECT_EQ(launcher.received(), QList<QByteArray>{"HelloLauncher"});
}

TEST_F(LocalSocketTest, OpenLinkSendsBareWordsAndCutsAnswersAtTheirNul)
{
    // The length is given because a plain literal would end at the NUL: 5 bytes of version, the
    // NUL and 8 bytes of "trailing" make 14. The third value is the reply to the message after the
    // greeting.
    LauncherStub launcher({"HelloClient", 0, QByteArray("1.0.9\0trailing", 14)});
    launcher.start();
    ASSERT_TRUE(launcher.waitListening());
    client->initialize();
    ASSERT_TRUE(LocalNetwork::isEnableComm);
    // The spy has to exist before the request goes out, or a quick answer could be missed.
    QSignalSpy answers(client, &LocalSocket::onSendRecvMessage);
    client->onSendMessage("Version");
    ASSERT_TRUE(answers.wait(3000));
    EXPECT_EQ(answers.takeFirst().at(0).toString(), QStringLiteral("1.0.9"));
    EXPECT_EQ(launcher.received(), (QList<QByteArray>{"HelloLauncher", "Version"}));
}

// A muted link is still open: isEnableComm stays set and only isEnableSend is off. GoodbyeLauncher
// is the word that gets through, and it turns sending on again.
TEST_F(LocalSocketTest, MutedLinkSendsNothingUntilGoodbye)
{
    LauncherStub launcher({"DisableNetwork", 0, QByteArray()});
    launcher.start();
    ASSERT_TRUE(launcher.waitListening());
    client->initialize();
    ASSERT_FALSE(client->isEnableSend);
    client->onSendMessage("Version");
    QTest::qWait(200);
    EXPECT_EQ(launcher.received(), QList<QByteArray>{"HelloLauncher"});
    client->onSendMessage("GoodbyeLauncher");
    EXPECT_TRUE(client->isEnableSend);
    // Polls for at most 100 times 20 ms, about 2 seconds. Each qWait also runs the event loop,
    // which lets the pending write go out.
    for (int i = 0; i < 100 && launcher.received().size() < 2; ++i)
        QTest::qWait(20);
    EXPECT_EQ(launcher.received(), (QList<QByteArray>{"HelloLauncher", "GoodbyeLauncher"}));
}

// The folder must belong to the effective user and have mode exactly 0700, since whoever can enter
// it could reach the socket. The mask 0777 leaves out the file type bits that stat also returns.
TEST_F(LauncherLinkTest, SocketLivesInTheUsersPrivateFolder)
{
    const QString path = LocalSocket::serverPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("RZ3CommService"));
    struct stat folder = {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))).absolutePath());
}

TEST_F(LauncherLinkTest, RuntimeFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString foreign = ViewerTestEnv::rootPath() + QStringLiteral("/foreign-runtime");
    ASSERT_TRUE(QDir().mkpath(foreign));
    // Mode 0700 is what the client wants of its folder, so the owner is the only thing left that
    // can make it refuse this one.
    ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(foreign));
    const QString path = LocalSocket::serverPath();
    // Restored before the checks, so a failing one can't leave the foreign folder set for the
    // tests that follow.
    qputenv("XDG_RUNTIME_DIR", saved);
    // Either no path at all or one in a folder of this user's own.
    if (path.isEmpty())
        return;
    EXPECT_FALSE(path.startsWith(foreign)) << path.toStdString();
    struct stat folder = {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    // No bit for group or others may be set in the fallback folder. Unlike the normal folder, its
    // owner bits are not fixed here.
    EXPECT_EQ(folder.st_mode & 077, 0u);
}

// The launcher's whole vocabulary goes over an open link, and each word must come out once, in
// order. HelloClient and DisableNetwork are included because after the greeting they are handed on
// like any other word.
TEST_F(LauncherLinkTest, GreetingThenEveryWordOfTheLauncherArrivesAlone)
{
    const QStringList words = {QStringLiteral("1.0.9"),    QStringLiteral("NoUpdate"), QStringLiteral("Send_Complete"),
                               QStringLiteral("wait"),     QStringLiteral("complete"), QStringLiteral("fail"),
                               QStringLiteral("HelloClient"), QStringLiteral("DisableNetwork")};
    // The second recv waits for "Version", so no word is sent before the spy below is in place.
    QJsonArray steps{recv(), send(QStringLiteral("HelloClient")), recv()};
    for (const QString& word : words)
        steps << pause(150) << send(word);
    steps << recv() << recv();
    greet(steps);
    ASSERT_TRUE(LocalNetwork::isEnableComm);
    EXPECT_TRUE(client->isEnableSend);

    QSignalSpy heard(client, &LocalSocket::onSendRecvMessage);
    client->onSendMessage("Version");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.count() >= words.size(); }, 10000));
    QStringList got;
    for (const QList<QVariant>& args : heard)
        got << args.at(0).toString();
    EXPECT_EQ(got, words);

    // DisableNetwork has been heard by now, yet this message must still reach the peer. Only as
    // the answer to the greeting does that word mute the link.
    client->onSendMessage("updateAgreement");
    // Pushes the bytes out now instead of at the next turn of the event loop.
    client->socket->flush();
    QTest::qWait(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads().size() >= 3; }, 5000));
    // Each word leaves as its bare bytes in a write of its own.
    const QList<QByteArray> r = reads();
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r.at(0), QByteArray("HelloLauncher"));
    EXPECT_EQ(r.at(1), QByteArray("Version"));
    EXPECT_EQ(r.at(2), QByteArray("updateAgreement"));
}

// A read may hold several words, a word between unknown bytes, or no word. The words must come out
// in order, and unknown bytes must neither stop them nor switch the link off.
TEST_F(LauncherLinkTest, GluedWordsAreSplitAndJunkIsLoggedAndDropped)
{
    struct Read
    {
        QString bytes;
        QStringList words;
    };
    // Together these reads give nine words: 2, 3, 2, 0, 1 and 1.
    const Read readsSent[] = {
        {QStringLiteral("waitfail"), {QStringLiteral("wait"), QStringLiteral("fail")}},
        {QStringLiteral("waitwaitcomplete"), {QStringLiteral("wait"), QStringLiteral("wait"), QStringLiteral("complete")}},
        {QStringLiteral("1.0.9NoUpdate"), {QStringLiteral("1.0.9"), QStringLiteral("NoUpdate")}},
        {QStringLiteral("garbage"), {}},
        {QStringLiteral("xxSend_Completeyy"), {QStringLiteral("Send_Complete")}},
        // Last: a read glued to it would be cut off at its NUL.
        {QString::fromLatin1("1.0.10\0trailing", 15), {QStringLiteral("1.0.10")}},
    };
    QJsonArray steps{recv(), send(QStringLiteral("HelloClient"))};
    for (const Read& r : readsSent)
        steps << pause(250) << send(r.bytes);
    steps << recv();
    greet(steps);
    ASSERT_TRUE(LocalNetwork::isEnableComm);

    QStringList expected;
    for (const Read& r : readsSent)
        expected << r.words;
    // Signals for the later reads come only once the event loop runs in qWaitFor, so a spy made
    // after the greeting still hears the first word.
    QSignalSpy heard(client, &LocalSocket::onSendRecvMessage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.count() >= expected.size(); }, 10000));
    // Gives surplus words time to arrive, so that a word reported twice fails the comparison
    // instead of coming too late for it.
    QTest::qWait(300);
    QStringList got;
    for (const QList<QVariant>& args : heard)
        got << args.at(0).toString();
    EXPECT_EQ(got, expected);
    const QList<LogLine> lines = log();
    // Reads glued by a busy machine still log their junk, maybe on one line.
    QString junk;
    for (const LogLine& line : lines)
        if (line.message.startsWith(QStringLiteral("N: Unknown bytes ignored: ")))
            junk += line.message;
    EXPECT_TRUE(junk.contains(QStringLiteral("garbage"))) << junk.toStdString();
    // The log quotes the read with the word still in it, although Send_Complete was recognised and
    // handed on.
    EXPECT_TRUE(junk.contains(QStringLiteral("xxSend_Completeyy"))) << junk.toStdString();
    EXPECT_FALSE(junk.contains(QStringLiteral("trailing"))) << "bytes after a NUL are not read";
    EXPECT_TRUE(LocalNetwork::isEnableComm);
}

// Tests the splitter alone, without a socket. Words are case-sensitive, so "Wait" is 4 skipped
// bytes.
TEST(LinkWordsTest, SplitsReadsIntoKnownWordsAndVersions)
{
    struct Case
    {
        QByteArray read;
        QStringList words;
        // Bytes that belong to no word. A malformed version is skipped whole: "1.0." costs 4 and
        // "1.0.8.9.9wait" costs 9 before the word is found. Bytes from a NUL onwards are not
        // counted, so "fail\0wait" skips 0.
        int skipped;
    };
    const Case cases[] = {
        {"HelloClient", {QStringLiteral("HelloClient")}, 0},
        {"waitfail", {QStringLiteral("wait"), QStringLiteral("fail")}, 0},
        {"completewait", {QStringLiteral("complete"), QStringLiteral("wait")}, 0},
        {"1.0.9", {QStringLiteral("1.0.9")}, 0},
        {"2.10", {QStringLiteral("2.10")}, 0},
        {"2", {QStringLiteral("2")}, 0},
        {"1.", {}, 2},
        {"1.0.", {}, 4},
        {"1.0.8.9.9wait", {QStringLiteral("wait")}, 9},
        {"x1.0.9", {QStringLiteral("1.0.9")}, 1},
        {"Wait", {}, 4},
        {QByteArray("fail\0wait", 9), {QStringLiteral("fail")}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read.toStdString());
        const LinkWords::Split split = LinkWords::split(c.read);
        EXPECT_EQ(split.words, c.words);
        EXPECT_EQ(split.skipped, c.skipped);
    }
    // The control byte and the backslash both become hex escapes. Escaping the backslash too keeps
    // a real one apart from the start of an escape in the log.
    EXPECT_EQ(LinkWords::printable(QByteArray("a\x01\\b", 4)), QByteArray("a\\x01\\x5cb"));
}

// "HelloCl" is only the beginning of a word, so it counts as unknown bytes and not as an answer.
// The greeting fails as if nobody had answered.
TEST_F(LauncherLinkTest, PeerThatClosesMidWordLeavesTheLinkOff)
{
    greet({recv(), send(QStringLiteral("HelloCl")), closeLink()});
    EXPECT_FALSE(LocalNetwork::isEnableComm);
    const QList<LogLine> lines = log();
    EXPECT_EQ(countLines(lines, QStringLiteral("Comm is not work!")), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("onRecvMessage")), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("N: Unknown bytes ignored: HelloCl")), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("GetMessage Complete! Message is : ")), 1);
    // Only an upper bound, because the number of waits depends on when the close is noticed.
    EXPECT_LE(countLines(lines, QStringLiteral("Wait... ")), 10);
}

TEST_F(LauncherLinkTest, PeerThatClosesAfterHalfAWordSendsNothingMore)
{
    greet({recv(), send(QStringLiteral("HelloClient")), recv(), send(QStringLiteral("comp")), closeLink()});
    ASSERT_TRUE(LocalNetwork::isEnableComm);
    QSignalSpy heard(client, &LocalSocket::onSendRecvMessage);
    client->onSendMessage("Version");
    // The peer's close, not the half word, switches the link off, and the client notices it only
    // while the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return !LocalNetwork::isEnableComm; }, 5000));
    EXPECT_EQ(heard.count(), 0);
    // The first "Version" was logged as sent, so the log is emptied to leave only what the second
    // call writes.
    ViewerTestEnv::clearLog();
    client->onSendMessage("Version");
    for (const LogLine& line : log())
        EXPECT_FALSE(line.message.startsWith(QStringLiteral("Send Message: ")));
}

// The client must check who runs the peer before it reports a connection or sends the greeting, so
// neither line may appear in the log.
TEST_F(LauncherLinkTest, PeerOfAnotherUserIsNotTalkedTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the peer as another user";
    greet({QJsonObject{{"as_user", 65534}}, recv()});
    EXPECT_FALSE(LocalNetwork::isEnableComm);
    const QList<LogLine> lines = log();
    EXPECT_EQ(countLines(lines, QStringLiteral("N: Error = the launcher link's peer runs as another user")), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("connected localSocket!")), 0);
    EXPECT_EQ(countLines(lines, QStringLiteral("Send Message: HelloLauncher")), 0);
    // The peer's list of reads is complete only once it is done. An empty read is fine, as that is
    // how a closed connection shows up.
    peer.waitForLine(QStringLiteral("done"), 5000);
    for (const QByteArray& r : reads())
        EXPECT_TRUE(r.isEmpty()) << r.toStdString();
}

// Slow: the greeting's ten waits of a second.
TEST_F(LauncherLinkTest, SilentLauncherSwitchesTheLinkOffAfterTenWaits)
{
    // The peer stays silent for longer than the ten seconds of waiting, so the waits run out
    // before it can end the link.
    greet({recv(), pause(11500)});
    EXPECT_FALSE(LocalNetwork::isEnableComm);
    const QList<LogLine> lines = log();
    EXPECT_EQ(countLines(lines, QStringLiteral("Wait... ")), 10);
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Send Message: HelloLauncher"), QStringLiteral("Comm is not work!"),
                                QStringLiteral("GetMessage Complete! Message is : ")}));
}

// Slow: an answer inside the tenth wait is still taken.
TEST_F(LauncherLinkTest, GreetingAnswerAfterNineAndAHalfSecondsIsTaken)
{
    // 9500 ms lies between the ninth and the tenth second. All ten waits are therefore logged, but
    // the answer comes before the greeting gives up.
    greet({recv(), pause(9500), send(QStringLiteral("HelloClient"))});
    EXPECT_TRUE(LocalNetwork::isEnableComm);
    EXPECT_TRUE(client->isEnableSend);
    const QList<LogLine> lines = log();
    EXPECT_EQ(countLines(lines, QStringLiteral("Wait... ")), 10);
    EXPECT_EQ(countLines(lines, QStringLiteral("Comm is not work!")), 0);
    EXPECT_EQ(countLines(lines, QStringLiteral("GetMessage Complete! Message is : HelloClient")), 1);
}

// Launchers that flood the link with bytes that are no word: the greeting
// gives up after its ten reads, an open link keeps the words it finds, and a
// muted link, which reads nothing, keeps no more than its buffer while the
// peer is held back.
TEST_F(LauncherLinkTest, FloodingLaunchersCostBoundedTimeAndMemory)
{
    constexpr int kMiB = 1048576;
    struct Case
    {
        const char* name;
        QJsonArray steps;
        bool open;            // the link afterwards
        QStringList heard;    // words handed on after the greeting
        qint64 maxSentBytes;  // what the peer gets rid of; 0: no bound
    };
    const Case cases[] = {
        {"1 MB of no word as the greeting's answer", {recv(), flood(kMiB)}, false, {}, 0},
        {"1 MB of no word on an open link, then a word",
         {recv(), send(QStringLiteral("HelloClient")), pause(200), flood(kMiB), send(QStringLiteral("wait"))}, true,
         {QStringLiteral("wait")}, 0},
        // 64 MB offered; the socket buffers of both ends take a few hundred KB.
        {"64 MB on a muted link", {recv(), send(QStringLiteral("DisableNetwork")), pause(200), flood(64 * kMiB)},
         true, {}, 4 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerTestEnv::clearLog();
        // Sets the peak back to the present size, so that the peak less the size read next is what
        // this case alone added.
        ASSERT_TRUE(ProcStatus::resetPeak());
        const qint64 before = ProcStatus::residentKiB();
        QElapsedTimer clock;
        clock.start();
        greet(c.steps);
        QSignalSpy heard(client, &LocalSocket::onSendRecvMessage);
        // The peer prints this line with the byte count when its flood ends, also when it could
        // not get rid of everything. Waiting for it bounds the time a case may take.
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("flooded "), 20000)) << "the peer still floods";
        // The result isn't checked here, since a missing word shows up in the comparison with
        // c.heard below.
        if (!c.heard.isEmpty())
            QTest::qWaitFor([&] { return heard.count() >= c.heard.size(); }, 5000);
        QTest::qWait(300);
        const qint64 ms = clock.elapsed();
        const qint64 grownKiB = ProcStatus::peakKiB() - before;
        const qint64 sent = peer.linesAfter(QStringLiteral("flooded ")).value(0).toLongLong();
        std::cout << "[ figures  ] " << c.name << ": " << ms << " ms, peak +" << grownKiB << " KiB, peer sent "
                  << sent << " bytes" << std::endl;
        EXPECT_EQ(LocalNetwork::isEnableComm, c.open);
        QStringList got;
        for (const QList<QVariant>& args : heard)
            got << args.at(0).toString();
        EXPECT_EQ(got, c.heard);
        // The limit is 16 MiB. Had the client stored the 64 MiB of the muted case, it would be far
        // above that.
        EXPECT_LT(grownKiB, 16 * 1024) << "the flood piled up in the viewer";
        // 4 MiB out of 64 offered: a client that kept reading would let the peer send far more.
        // The other two cases set 0, because there the whole flood may be taken.
        if (c.maxSentBytes > 0)
            EXPECT_LT(sent, c.maxSentBytes) << "nothing held the peer back";
        if (!c.open)
            EXPECT_EQ(countLines(log(), QStringLiteral("Comm is not work!")), 1);
        // Clears up in the order of TearDown and makes a new client as SetUp does. The last round
        // thus also leaves a valid client for TearDown to delete.
        peer.stop();
        delete client->socket;
        delete client;
        client = new LocalSocket();
        LocalNetwork::localSocket = client;
        LocalNetwork::isEnableComm = false;
    }
}

}  // namespace
