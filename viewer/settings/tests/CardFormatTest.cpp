// The card format on real mounted media: what survives, what goes, which
// targets are refused with nothing touched, and how a failed copy, a pulled
// card, an entry that cannot be deleted and an interruption end.

#include "ConfigAccess.h"
#include "FileFormatThread.h"
#include "FormatTarget.h"
#include "FormatTestSupport.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "TestVolumes.h"
#include "MainWindow.h"
#include "WaitAlertView.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SV = SettingInfo::SettingValue;
using namespace FormatTestSupport;

// The place where the format keeps its copy of the card's CONFIG folder while the card is wiped.
// It is worked out on each call because a test may change appDataPath.
QString backupFolder()
{
    return SettingInfo::appDataPath + QStringLiteral("/CONFIG");
}

// True only if the program started, ended within 20 seconds and returned 0. The tests use it for
// mount and umount, so false often just means that mounting is not permitted here.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Gives each test a card and a ConfigAccess of its own. The opened card, the note of an unrestored
// copy and the player state are static and outlive a test, so they are reset around each one.
class CardFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigAccess::closeCard();
        ConfigAccess::unrestoredBackup.clear();
        PlayerInterface::playInfo.state = PlayState::Idle;
        // A copy left by an earlier test would make the checks for a missing or fresh copy
        // meaningless.
        QDir(backupFolder()).removeRecursively();
        // The worker's pauses, which tests lengthen to act at a known point: the first lies
        // between the copy and the wipe, the second between the wipe and the return of CONFIG.
        // With zeros it runs straight through.
        access.formatPauses = {0, 0, 0};
    }
    void TearDown() override
    {
        ConfigAccess::closeCard();
        ConfigAccess::unrestoredBackup.clear();
        // The pattern takes in the normal copy and also the CONFIG-unrestored- folders that a
        // pulled card leaves behind.
        for (const QString& name : QDir(SettingInfo::appDataPath).entryList({QStringLiteral("CONFIG*")}, QDir::Dirs))
            QDir(SettingInfo::appDataPath + QLatin1Char('/') + name).removeRecursively();
    }

    // The card's usual contents: recordings in folders, hidden files, and a
    // CONFIG folder with a hidden file and a sub-folder.
    void fillCard()
    {
        // Needs the mounted card, so OPEN_CARD has to come first. A failing ASSERT leaves only
        // this helper, and the calling test goes on.
        const QString& c = card.card;
        ASSERT_TRUE(writeFile(c + QStringLiteral("/CONFIG/.hidden"), "camera's own"));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/CONFIG/sub/firmware.bin"), QByteArray(70000, 'f')));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/CONFIG/sub/deeper/x.txt"), "x"));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/DCIM/2024_0101_120000_INF_1.mp4"), QByteArray(5000, 'v')));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/DCIM/EVENT/a/b/deep.avi"), "deep"));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/.Trashes/501/gone"), "trash"));
        ASSERT_TRUE(writeFile(c + QStringLiteral("/root.txt"), "root"));
        ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("/empty")));
    }
    // Takes the root as a parameter so that a card can also be looked at through the folder that
    // backs it, after the card itself was unmounted.
    QMap<QString, QByteArray> configOf(const QString& root) const
    {
        return listing(root + QStringLiteral("/CONFIG"));
    }

    // Declared before access and therefore destroyed after it: a worker still running is joined by
    // access while the card object still exists.
    OpenedCard card;
    ConfigAccess access;
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would end
// the helper and not the test. The do-while makes it one statement that takes a semicolon.
#define OPEN_CARD()                                                       \
    do {                                                                  \
        if (card.open().isEmpty())                                        \
            GTEST_SKIP() << "cannot mount a card: " << card.why.toStdString(); \
    } while (0)

// The plain good case: one finished signal, no failed signal, no message to the user, and only
// CONFIG left on the card.
TEST_F(CardFormatTest, TheWipeKeepsConfigWithItsSubFoldersAndRemovesTheRest)
{
    OPEN_CARD();
    fillCard();
    const QMap<QString, QByteArray> config = configOf(card.card);
    ASSERT_EQ(config.size(), 6) << "config.bin, .hidden, sub/, firmware.bin, deeper/, x.txt";

    // The spies and Answers are set up before FileFormat so that they miss nothing it emits or
    // shows.
    QSignalSpy finished(&access, &ConfigAccess::onSendFileFormatFinished);
    QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
    Answers answers;
    // 0 means that the worker was started, not that the format succeeded; the outcome is known
    // only after waitForEnd. A refusal returns a fault code at once and starts no worker.
    ASSERT_EQ(access.FileFormat(nullptr), 0);
    ASSERT_TRUE(access.formatWorker);
    ASSERT_TRUE(waitForEnd(access));

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    // Hidden and System are asked for too, otherwise a left-over .Trashes would go unseen.
    EXPECT_EQ(QDir(card.card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("CONFIG")});
    EXPECT_EQ(configOf(card.card), config) << "byte for byte, sub-folders included";
    EXPECT_TRUE(QFileInfo(card.card).isDir()) << "the card's root stays";
    EXPECT_FALSE(QFileInfo::exists(backupFolder())) << "the copy is gone";
    EXPECT_EQ(access.formatWorker, nullptr);
    EXPECT_EQ(access.waitDialog, nullptr);
}

// A wipe that followed folderLink would delete files outside the card. The links point to a folder
// and to a file, and a third one lies within CONFIG, where it has to pass through copy and
// restore.
TEST_F(CardFormatTest, ALinkOutOfTheCardIsRemovedAsALinkAndItsTargetSurvives)
{
    OPEN_CARD();
    const QString outside = QDir::homePath() + QStringLiteral("/outside");
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/keep.txt"), "not the card's"));
    ASSERT_TRUE(writeFile(QDir::homePath() + QStringLiteral("/single.txt"), "mine"));
    ASSERT_TRUE(QFile::link(outside, card.card + QStringLiteral("/folderLink")));
    ASSERT_TRUE(QFile::link(QDir::homePath() + QStringLiteral("/single.txt"), card.card + QStringLiteral("/fileLink")));
    ASSERT_TRUE(QFile::link(outside, card.card + QStringLiteral("/CONFIG/configLink")));
    const QMap<QString, QByteArray> before = listing(outside);

    Answers answers;
    ASSERT_EQ(access.FileFormat(nullptr), 0);
    ASSERT_TRUE(waitForEnd(access));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.informative.join('|').toStdString();

    // Asks for the link itself. QFileInfo::exists() follows links and would say false for a link
    // whose target is gone, even if the link were still there.
    EXPECT_FALSE(QFileInfo(card.card + QStringLiteral("/folderLink")).isSymLink());
    EXPECT_FALSE(QFileInfo(card.card + QStringLiteral("/fileLink")).isSymLink());
    EXPECT_EQ(listing(outside), before);
    EXPECT_EQ(readFile(QDir::homePath() + QStringLiteral("/single.txt")), QByteArray("mine"));
    // A link inside CONFIG comes back as the same link, never as a copy of its folder.
    const QFileInfo kept(card.card + QStringLiteral("/CONFIG/configLink"));
    EXPECT_TRUE(kept.isSymLink());
    EXPECT_EQ(kept.symLinkTarget(), outside);
}

// For each target the test checks the precise fault from FormatTarget::check and then that
// FileFormat refuses it before any worker, dialog or copy exists. The folders are listed before
// and after to show that nothing in them changed.
TEST_F(CardFormatTest, TargetsOtherThanTheOpenedCardAreRefusedWithNothingTouched)
{
    OPEN_CARD();
    QString why;
    const QString other = card.volumes.mountTmpfs(QStringLiteral("OTHER"), 1024 * 1024, &why);
    ASSERT_FALSE(other.isEmpty()) << why.toStdString();
    ASSERT_TRUE(writeFile(other + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture(QStringLiteral("KM47AV"))));
    ASSERT_TRUE(writeFile(other + QStringLiteral("/rec.mp4"), "other card"));
    // The link sits within the volumes root, so its place alone does not refuse it; only its not
    // being the canonical path does.
    ASSERT_TRUE(QFile::link(card.card, card.volumes.root() + QStringLiteral("/LINK")));
    const QString plain = card.volumes.plainFolder(QStringLiteral("PLAIN"));
    ASSERT_TRUE(writeFile(plain + QStringLiteral("/CONFIG/config.bin"), readFile(card.config())));

    // The home and working folders hold a card's files too, so only their
    // place can refuse them.
    const QString home = QDir::homePath();
    const QString work = QDir::homePath() + QStringLiteral("/work");
    for (const QString& folder : {home, work}) {
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/CONFIG/config.bin"), readFile(card.config())));
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/document.txt"), "keep me"));
    }
    // The working folder belongs to the whole process, so it is put back once the cases are
    // through.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));

    // A copy, since the loop overwrites the static openedCard for each case and the last part of
    // the test needs the true one again.
    const ConfigAccess::OpenedCard opened = ConfigAccess::openedCard;
    // Makes a record that claims the given folder is the opened card, with matching root and
    // device number. A mismatch with the opened card therefore cannot cause the refusal, and the
    // check under test has to.
    auto openedAt = [&opened](const QString& root) {
        ConfigAccess::OpenedCard c = opened;
        c.root = root;
        struct stat st;
        if (::stat(QFile::encodeName(root).constData(), &st) == 0)
            c.device = quint64(st.st_dev);
        return c;
    };
    struct Case
    {
        const char* name;
        ConfigAccess::OpenedCard opened;
        QString requested;
        FormatTarget::Fault fault;
    };
    // Most cases request the very path that was recorded as opened. The one with .. leads back to
    // the card itself and is refused for its spelling alone, and the volumes root is refused
    // because a card must lie below it.
    const QList<Case> cases = {
        {"another mounted card", opened, other, FormatTarget::NotTheOpenedCard},
        {"empty path", opened, QString(), FormatTarget::NoCard},
        {"no card read", ConfigAccess::OpenedCard{}, card.card, FormatTarget::NoCard},
        {"the root folder", openedAt(QStringLiteral("/")), QStringLiteral("/"), FormatTarget::SystemVolume},
        {"the home folder", openedAt(home), home, FormatTarget::OutsideVolumes},
        {"the working folder", openedAt(QDir::currentPath()), QDir::currentPath(), FormatTarget::OutsideVolumes},
        {"a relative path", openedAt(QStringLiteral(".")), QStringLiteral("."), FormatTarget::NotAbsolute},
        {"the card through a link", openedAt(card.volumes.root() + QStringLiteral("/LINK")),
         card.volumes.root() + QStringLiteral("/LINK"), FormatTarget::NotCanonical},
        {"the card with ..", opened, card.card + QStringLiteral("/../CARD"), FormatTarget::NotCanonical},
        {"a folder that is no medium", openedAt(plain), plain, FormatTarget::NotMountPoint},
        {"the volumes root", openedAt(card.volumes.root()), card.volumes.root(), FormatTarget::OutsideVolumes},
    };
    const QMap<QString, QByteArray> cardBefore = listing(card.card);
    const QMap<QString, QByteArray> otherBefore = listing(other);
    const QMap<QString, QByteArray> homeBefore = listing(home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigAccess::openedCard = c.opened;
        SV::sdCardPath = c.requested;
        // Asked directly because FileFormat answers NotFormatted for every refusal and so does not
        // tell which rule applied. Without an opened card the expected target is an empty
        // FormatTarget.
        EXPECT_EQ(FormatTarget::check(c.requested, c.opened.open ? FormatTarget{c.opened.root, c.opened.device,
                                                                                 c.opened.head, QString()}
                                                                  : FormatTarget{},
                                      SettingInfo::appDataPath, nullptr),
                  c.fault);
        // Made anew in each round, so the count of 1 below belongs to this case alone.
        QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
        Answers answers;
        EXPECT_EQ(access.FileFormat(nullptr), FileFormatThread::NotFormatted);
        EXPECT_EQ(access.formatWorker, nullptr) << "no worker started";
        EXPECT_EQ(access.waitDialog, nullptr);
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(QFileInfo::exists(backupFolder()));
    }
    ASSERT_TRUE(QDir::setCurrent(cwd));
    EXPECT_EQ(listing(card.card), cardBefore);
    EXPECT_EQ(listing(other), otherBefore);
    EXPECT_EQ(listing(home), homeBefore);

    // The opened card itself after its header changed behind our back.
    ConfigAccess::openedCard = opened;
    SV::sdCardPath = card.card;
    QByteArray bytes = readFile(card.config());
    // Byte 70 lies in the 160-byte head, so the file no longer matches the head remembered when
    // the card was opened, though path and device still do.
    bytes[70] = char(bytes[70] ^ 0x20);
    ASSERT_TRUE(writeFile(card.config(), bytes));
    // Listed after the change, as this altered state is the one the refused format must leave
    // alone.
    const QMap<QString, QByteArray> changed = listing(card.card);
    Answers answers;
    EXPECT_EQ(access.FileFormat(nullptr), FileFormatThread::NotFormatted);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
    EXPECT_EQ(listing(card.card), changed);
}

// Here the target is accepted and the worker starts, but the copy fails. Since the copy comes
// before the wipe, the card must keep all it had.
TEST_F(CardFormatTest, ACopyThatCannotBeMadeStopsTheFormatBeforeTheWipe)
{
    struct Case
    {
        const char* name;
        bool readOnlyData;  // else a pipe in CONFIG
    };
    for (const Case c : {Case{"read-only application data", true}, Case{"a pipe in CONFIG", false}}) {
        SCOPED_TRACE(c.name);
        // Each round mounts a card of its own in place of the fixture's, so the pipe or mount of
        // one case does not reach the other.
        OpenedCard one;
        if (one.open().isEmpty())
            GTEST_SKIP() << one.why.toStdString();
        ASSERT_TRUE(writeFile(one.card + QStringLiteral("/DCIM/rec.mp4"), "recording"));
        const QString savedData = SettingInfo::appDataPath;
        QString why;
        if (c.readOnlyData) {
            // A read-only mount also stops root, whom permission bits would not, and the tests
            // need such rights for mounting anyway.
            const QString data = one.volumes.root() + QStringLiteral("/../data");
            QDir().mkpath(data);
            ASSERT_TRUE(run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                      QStringLiteral("-o"), QStringLiteral("ro,size=1m"),
                                                      QStringLiteral("tmpfs"), data}));
            // The path was built with .., so it is resolved to its plain form before the program
            // uses it as its data folder.
            SettingInfo::appDataPath = QFileInfo(data).canonicalFilePath();
        } else {
            // A pipe has no contents to copy, and opening one for reading blocks until somebody
            // writes. The copy has to fail on it and not hang.
            ASSERT_EQ(::mkfifo(QFile::encodeName(one.card + QStringLiteral("/CONFIG/pipe")).constData(), 0600), 0);
        }
        const QMap<QString, QByteArray> before = listing(one.card);

        ConfigAccess format;
        format.formatPauses = {0, 0, 0};
        QSignalSpy finished(&format, &ConfigAccess::onSendFileFormatFinished);
        QSignalSpy failed(&format, &ConfigAccess::onSendFileFormatFailed);
        Answers answers;
        ASSERT_EQ(format.FileFormat(nullptr), 0);
        ASSERT_TRUE(waitForEnd(format));
        EXPECT_EQ(finished.count(), 0);
        ASSERT_EQ(failed.count(), 1);
        // The failed signal carries the fault code as its first argument. BackupFailed means that
        // the format ended before the wipe.
        EXPECT_EQ(failed.at(0).at(0).toInt(), FileFormatThread::BackupFailed);
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
        EXPECT_TRUE(answers.informative.value(0).contains(QStringLiteral("Nothing on the card was changed.")));
        EXPECT_EQ(listing(one.card), before);

        // Unmount first: appDataPath still names the mounted folder here and is the only record of
        // its resolved path.
        if (c.readOnlyData) {
            run(QStringLiteral("umount"), {SettingInfo::appDataPath});
            SettingInfo::appDataPath = savedData;
        }
    }
}

// Covers the copy step on its own. Files of an earlier copy must not mix with the new one, or a
// restore would put foreign files on the card.
TEST_F(CardFormatTest, ALeftOverCopyIsReplacedAndAnEmptyFolderCopiesEmpty)
{
    OPEN_CARD();
    ASSERT_TRUE(writeFile(backupFolder() + QStringLiteral("/old.bin"), "from an earlier run"));
    ASSERT_TRUE(writeFile(backupFolder() + QStringLiteral("/oldsub/x"), "old"));
    // Taking config.bin away shows that the card is recognised by its contents at the time of the
    // format, not only by its path.
    ASSERT_TRUE(QFile::remove(card.config()));
    // Without config.bin the card is no longer the card that was read.
    {
        Answers answers;
        EXPECT_EQ(access.FileFormat(nullptr), FileFormatThread::NotFormatted);
    }
    ASSERT_TRUE(writeFile(card.config(), TestVolumes::fixture(QStringLiteral("KM47AV"))));
    ASSERT_TRUE(writeFile(card.card + QStringLiteral("/DCIM/rec.mp4"), "recording"));

    // The copy the worker makes replaces the old one completely.
    FileFormatThread worker(FormatTarget{}, {});
    // Called on the test's own thread; the worker is never started, so its empty target plays no
    // part. Equal listings prove that old.bin and oldsub are gone.
    ASSERT_TRUE(worker.copyRecursively(card.card + QStringLiteral("/CONFIG"), backupFolder()));
    EXPECT_EQ(listing(backupFolder()), configOf(card.card));

    ASSERT_TRUE(QFile::remove(card.config()));
    const QString empty = card.volumes.plainFolder(QStringLiteral("EMPTY"));
    // The earlier copy still lies in the backup folder, so an empty result shows that it was
    // cleared even though there was nothing to copy.
    ASSERT_TRUE(worker.copyRecursively(empty, backupFolder()));
    EXPECT_TRUE(listing(backupFolder()).isEmpty());
}

// A card mounted through a bind of a tmpfs that lives outside the volumes
// root: unmounting the card leaves its files where the test can see them,
// as a card pulled out and inserted again.
class PulledCard
{
public:
    // Mounts the tmpfs on store and binds it to card, in that order, since the bind shows whatever
    // store holds at that moment. The caller must check ok before using either path.
    explicit PulledCard(TestVolumes& volumes)
    {
        store = volumes.root() + QStringLiteral("/../store");
        card = volumes.root() + QStringLiteral("/PULLED");
        QDir().mkpath(store);
        QDir().mkpath(card);
        ok = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=4m"), QStringLiteral("tmpfs"), store})
            && run(QStringLiteral("mount"), {QStringLiteral("--bind"), store, card});
        storeMounted = ok;
        cardMounted = ok;
    }
    ~PulledCard()
    {
        // The bind goes first, then the tmpfs beneath it.
        pull();
        if (storeMounted)
            run(QStringLiteral("umount"), {store});
    }
    // Takes the card away as a reader being unplugged would. Returns true if the card is gone
    // because of this call, and false if it was not mounted or would not go.
    bool pull()
    {
        if (!cardMounted)
            return false;
        cardMounted = !run(QStringLiteral("umount"), {card});
        // A plain umount fails while a file on the card is open. The lazy one takes the card off
        // its path at once and lets open files finish.
        if (cardMounted)
            cardMounted = !run(QStringLiteral("umount"), {QStringLiteral("-l"), card});
        return !cardMounted;
    }

    // Puts the same card back. A bind of the same tmpfs keeps its device number and files, so the
    // card still counts as the one that was opened.
    bool rebind()
    {
        cardMounted = run(QStringLiteral("mount"), {QStringLiteral("--bind"), store, card});
        return cardMounted;
    }

    bool ok = false;
    QString store;
    QString card;

private:
    // Tracked apart from each other because the card comes and goes during a test while the store
    // stays until the end.
    bool storeMounted = false;
    bool cardMounted = false;
};

// Pulls the card at two points of the format. Before the wipe nothing is lost and the card stays
// as it was; after it, the copy in the application data is the only CONFIG left and must be kept.
TEST_F(CardFormatTest, ACardPulledOutEndsWithAMessageAndKeepsWhatCanBeKept)
{
    TestVolumes volumes;
    PulledCard pulled(volumes);
    if (!pulled.ok)
        GTEST_SKIP() << "cannot bind a card";
    ASSERT_TRUE(writeFile(pulled.card + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture(QStringLiteral("KM47AV"))));
    ASSERT_TRUE(writeFile(pulled.card + QStringLiteral("/CONFIG/sub/a.bin"), "a"));
    ASSERT_TRUE(writeFile(pulled.card + QStringLiteral("/DCIM/rec.mp4"), "recording"));
    // A temporary object is enough, since the opened card is recorded in a static member that
    // FileFormat reads later.
    ASSERT_EQ(ConfigAccess().readConfig(QDir(pulled.card)), ConfigAccess::ReadOk);
    SV::sdCardPath = pulled.card;
    // Read through the store, which stays reachable after the pull and shows the same files.
    const QMap<QString, QByteArray> before = listing(pulled.store);
    const QMap<QString, QByteArray> config = configOf(pulled.store);

    // Pulled after the copy, before the wipe: the card is as it was.
    {
        // The pull has to fall into this pause after the copy. The poll below sees config.bin
        // arrive, and the extra 200 ms let the rest of the small folder follow, well within the
        // 1500.
        access.formatPauses = {1500, 0, 0};
        Answers answers;
        QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
        ASSERT_EQ(access.FileFormat(nullptr), 0);
        for (int i = 0; i < 100 && !QFileInfo::exists(backupFolder() + QStringLiteral("/config.bin")); ++i)
            QTest::qWait(10);
        QTest::qWait(200);
        ASSERT_TRUE(pulled.pull());
        ASSERT_TRUE(waitForEnd(access));
        ASSERT_EQ(failed.count(), 1);
        // The copy itself was made, but the format stopped before the wipe, and that is reported
        // with the same code.
        EXPECT_EQ(failed.at(0).at(0).toInt(), FileFormatThread::BackupFailed);
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
        EXPECT_EQ(listing(pulled.store), before);
    }

    // Pulled after the wipe, before CONFIG went back: the copy is kept
    // under a name of its own, and the user is told where.
    ASSERT_TRUE(pulled.rebind());
    // Now the pause is after the wipe. The vanished DCIM folder tells that the wipe has run, and
    // three seconds leave time to pull the card before CONFIG goes back.
    access.formatPauses = {0, 3000, 0};
    Answers answers;
    QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
    ASSERT_EQ(access.FileFormat(nullptr), 0);
    for (int i = 0; i < 300 && QFileInfo::exists(pulled.card + QStringLiteral("/DCIM")); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(QFileInfo::exists(pulled.card + QStringLiteral("/DCIM"))) << "the wipe ran";
    ASSERT_TRUE(pulled.pull());
    ASSERT_TRUE(waitForEnd(access));
    ASSERT_EQ(failed.count(), 1);
    // CardGone, unlike BackupFailed, says that the card was already wiped when it went missing.
    EXPECT_EQ(failed.at(0).at(0).toInt(), FileFormatThread::CardGone);
    ASSERT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
    // The copy is looked up by pattern because the end of its name is chosen when it is set aside.
    const QStringList kept = QDir(SettingInfo::appDataPath).entryList({QStringLiteral("CONFIG-unrestored-*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = SettingInfo::appDataPath + QLatin1Char('/') + kept.first();
    // The user can only get the settings back if the message names the folder, so the full path
    // must be in it.
    EXPECT_TRUE(answers.informative.value(0).contains(keptPath)) << answers.informative.value(0).toStdString();
    EXPECT_EQ(listing(keptPath), config) << "the whole CONFIG folder, byte for byte";
    EXPECT_FALSE(QFileInfo::exists(backupFolder())) << "out of the exit clean-up's way";
}

// Pulled between the last look at the card and the making of its CONFIG
// folder again: the empty folder of the disk beneath the card's path gets
// nothing, and the copy stays in the application data.
TEST_F(CardFormatTest, ACardPulledJustBeforeTheRestoreGetsNothingMadeBeneathIt)
{
    TestVolumes volumes;
    QString store;
    QString why;
    // The store path shows the card's files after the pull, when the card's own path leads only to
    // the folder beneath the mount.
    const QString pulled = volumes.mountPullable(QStringLiteral("PULLEDLATE"), 4 * 1024 * 1024, &store, &why);
    if (pulled.isEmpty())
        GTEST_SKIP() << "cannot mount a card: " << why.toStdString();
    ASSERT_TRUE(writeFile(pulled + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture(QStringLiteral("KM47AV"))));
    ASSERT_TRUE(writeFile(pulled + QStringLiteral("/CONFIG/sub/a.bin"), "a"));
    ASSERT_TRUE(writeFile(pulled + QStringLiteral("/DCIM/rec.mp4"), "recording"));
    ASSERT_EQ(ConfigAccess().readConfig(QDir(pulled)), ConfigAccess::ReadOk);
    SV::sdCardPath = pulled;
    const QMap<QString, QByteArray> config = configOf(store);

    bool gone = false;
    // Pulls the card at the last moment before the restore, which no pause could hit reliably. The
    // hook is static and refers to local variables, so it must be cleared before this test
    // returns.
    FileFormatThread::beforeRestore = [&] { gone = volumes.pull(pulled); };
    Answers answers;
    QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
    ASSERT_EQ(access.FileFormat(nullptr), 0);
    // The result is kept and asserted only after the hook is cleared, because a failing ASSERT
    // would return at once and leave the hook with dangling references.
    const bool ended = waitForEnd(access);
    FileFormatThread::beforeRestore = nullptr;
    ASSERT_TRUE(ended);
    ASSERT_TRUE(gone);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toInt(), FileFormatThread::CardGone);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
    // With the card gone this path is an ordinary folder on the disk, and a restore that simply
    // made the path again would fill it.
    EXPECT_TRUE(QDir(pulled).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "made beneath the card: " << QDir(pulled).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_TRUE(listing(store).isEmpty()) << "the card was wiped and got nothing back";
    const QStringList kept = QDir(SettingInfo::appDataPath).entryList({QStringLiteral("CONFIG-unrestored-*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(listing(SettingInfo::appDataPath + QLatin1Char('/') + kept.first()), config);
}

// A partial wipe must be reported as a failure, yet the remaining steps still run: everything else
// is deleted and CONFIG goes back.
TEST_F(CardFormatTest, AnEntryThatCannotBeDeletedIsCountedAndTheFormatIsNotComplete)
{
    OPEN_CARD();
    ASSERT_TRUE(writeFile(card.card + QStringLiteral("/DCIM/rec.mp4"), "recording"));
    // Another medium mounted inside the card: not entered, not removable.
    QString why;
    // The mount point cannot be removed while something is mounted on it, not even by root, which
    // makes it a dependable undeletable entry.
    ASSERT_TRUE(QDir().mkpath(card.card + QStringLiteral("/inner")));
    ASSERT_TRUE(run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=1m"), QStringLiteral("tmpfs"),
                                              card.card + QStringLiteral("/inner")}));
    ASSERT_TRUE(writeFile(card.card + QStringLiteral("/inner/other.txt"), "another medium"));
    const QMap<QString, QByteArray> config = configOf(card.card);

    QSignalSpy finished(&access, &ConfigAccess::onSendFileFormatFinished);
    QSignalSpy failed(&access, &ConfigAccess::onSendFileFormatFailed);
    Answers answers;
    ASSERT_EQ(access.FileFormat(nullptr), 0);
    ASSERT_TRUE(waitForEnd(access));
    // Done before the assertions, since one of them could end the test and leave the inner mount
    // in the way of unmounting the card.
    run(QStringLiteral("umount"), {card.card + QStringLiteral("/inner")});

    EXPECT_EQ(finished.count(), 0) << "a partial wipe is not Complete";
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toInt(), FileFormatThread::NotFormatted);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
    // The count is 1 for the folder inner alone. Its other.txt belongs to another medium and is
    // neither touched nor counted.
    EXPECT_TRUE(answers.informative.value(0).startsWith(QStringLiteral("1 file(s) or folder(s) could not be deleted")))
        << answers.informative.value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(card.card + QStringLiteral("/DCIM")));
    EXPECT_EQ(configOf(card.card), config);
}

// Closing the program in the middle of a format must not leave a wiped card. The destructor has to
// wait until the worker has put CONFIG back.
TEST_F(CardFormatTest, DestroyingTheAccessDuringAFormatJoinsTheWorkerAfterConfigIsBack)
{
    OPEN_CARD();
    fillCard();
    const QMap<QString, QByteArray> config = configOf(card.card);
    // On the heap, so that the test can destroy it at a chosen moment.
    auto format = std::make_unique<ConfigAccess>();
    // A minute is far longer than the three seconds the poll below may take, so the destruction
    // falls between the wipe and the restore.
    format->formatPauses = {0, 60000, 0};
    ASSERT_EQ(format->FileFormat(nullptr), 0);
    // A QPointer turns null when its object is deleted, which shows below that neither the worker
    // nor the dialog outlived its owner.
    QPointer<FileFormatThread> worker = format->formatWorker;
    QPointer<WaitAlertView> wait = format->waitDialog;
    for (int i = 0; i < 300 && QFileInfo::exists(card.card + QStringLiteral("/DCIM")); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(QFileInfo::exists(card.card + QStringLiteral("/DCIM")));
    format.reset();  // in the long pause after the wipe
    EXPECT_TRUE(worker.isNull());
    EXPECT_TRUE(wait.isNull());
    EXPECT_EQ(configOf(card.card), config);
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
}

// An open recording would be deleted under the player, so the format is refused up front. Only the
// player state differs from the good case, which makes it the sole reason for the refusal.
TEST_F(CardFormatTest, PlaybackStillHoldingTheCardRefusesTheFormat)
{
    OPEN_CARD();
    const QMap<QString, QByteArray> before = listing(card.card);
    PlayerInterface::playInfo.state = PlayState::Playing;
    Answers answers;
    EXPECT_EQ(access.FileFormat(nullptr), FileFormatThread::NotFormatted);
    // Set back before the checks because the state is shared by the whole process.
    PlayerInterface::playInfo.state = PlayState::Idle;
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Fail to format SDCard!")});
    EXPECT_TRUE(answers.informative.value(0).startsWith(QStringLiteral("A recording is still playing.")));
    EXPECT_EQ(listing(card.card), before);
}

// Deleting the main window runs the exit clean-up, which normally removes the backup folder. It
// must spare that folder while unrestoredBackup names it, as it may then be the only copy.
TEST(CardFormatCleanUpTest, TheExitCleanUpKeepsACopyThatDidNotGoBack)
{
    WindowTestSupport::ExitHook hook;
    WindowTestSupport::resetShared();
    WindowTestSupport::resetStore();
    const QString backup = backupFolder();
    for (const bool unrestored : {true, false}) {
        SCOPED_TRACE(unrestored ? "not restored" : "restored");
        ASSERT_TRUE(writeFile(backup + QStringLiteral("/config.bin"), "the only copy"));
        // An empty path means that no copy is waiting, so in the second round the same folder is
        // fair to remove.
        ConfigAccess::unrestoredBackup = unrestored ? backup : QString();
        delete WindowTestSupport::makeWindow();
        EXPECT_EQ(QFileInfo::exists(backup + QStringLiteral("/config.bin")), unrestored);
    }
    // This test has no fixture to tidy up after it, and the static path would otherwise reach
    // later tests.
    ConfigAccess::unrestoredBackup.clear();
    QDir(backup).removeRecursively();
    WindowTestSupport::resetShared();
}

}  // namespace
