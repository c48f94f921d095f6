// The volumes layer, the collection of a card's recordings and the card
// watch, on real mounts below a test root of their own.

#include "CardRecordings.h"
#include "CheckSDThread.h"
#include "SDCardView.h"
#include "SettingInfo.h"
#include "TestVolumes.h"
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Checks three layers from the bottom up: the mountinfo parser with the look-ups built on it, the
// collection of recordings from a card folder, and the thread that reports a vanished card. Tests
// that need a real medium mount a tmpfs through TestVolumes and skip themselves when that fails;
// the parser and collection tests run on text and temporary folders. The environment and the card
// path in SettingInfo are shared by the whole process, so SavedEnvironment puts the variables back
// and the watch fixture clears the path after each test.
TEST(VolumesTest, MountInfoLinesGiveMountPointTypeAndDevice)
{
    // Four good lines, then four to be dropped: plain words, a device whose major is a letter, a
    // line that ends at the dash with no type after it, and an empty one. The good lines carry
    // one, two or no optional fields before the dash, so the type cannot be read from a fixed
    // column. The doubled backslash keeps \040 as four characters in the text; a single one would
    // put a real blank there and split the mount point.
    const QByteArray text =
        "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "50 22 0:44 / /media/u/MY\\040CARD rw,nosuid master:3 shared:7 - vfat /dev/sdb1 rw\n"
        "51 22 0:45 / /media/u/share rw - cifs //nas/share rw\n"
        "52 22 0:46 / /media/u/fat rw - fuse.fusefat fusefat rw\n"
        "garbage line\n"
        "53 22 x:1 / /bad rw - tmpfs tmpfs rw\n"
        "54 22 0:47 / /no-type rw -\n"
        "\n";
    const QList<Volumes::Mount> mounts = Volumes::parseMountInfo(text);
    // Must stop the test on failure, because the lines below index up to mounts[3].
    ASSERT_EQ(mounts.size(), 4);
    EXPECT_EQ(mounts[0].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(mounts[0].fsType, QStringLiteral("ext4"));
    EXPECT_EQ(mounts[0].device, quint64(makedev(254, 1)));
    EXPECT_EQ(mounts[1].id, 50);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/u/MY CARD")) << "\\040 is a blank";
    EXPECT_EQ(mounts[1].fsType, QStringLiteral("vfat")) << "optional fields skipped";
    EXPECT_EQ(mounts[2].fsType, QStringLiteral("cifs"));
    EXPECT_EQ(mounts[3].fsType, QStringLiteral("fuse.fusefat"));
}

TEST(VolumesTest, NetworkSharesAreKnownByType)
{
    for (const char* type : {"smbfs", "cifs", "smb3", "nfs", "nfs4", "fuse.sshfs", "9p"})
        EXPECT_TRUE(Volumes::isNetworkFileSystem(QLatin1String(type))) << type;
    // fuse.fusefat is local while fuse.sshfs above is a share, so the "fuse" prefix alone cannot
    // decide; the part after the dot has to count.
    for (const char* type : {"tmpfs", "vfat", "exfat", "fuse.fusefat", "ext4", "fuseblk"})
        EXPECT_FALSE(Volumes::isNetworkFileSystem(QLatin1String(type))) << type;
}

TEST(VolumesTest, RootComesFromTheEnvironmentWhenSet)
{
    TestVolumes volumes;
    // The comparison is by text, hence the cleaned path on the expected side.
    EXPECT_EQ(Volumes::roots(), QStringList{QDir::cleanPath(volumes.root())});
    // The second call must see the new value, so roots() may not keep its first answer.
    qputenv("HMX_VOLUMES_ROOT", "/nonexistent/volumes");
    EXPECT_TRUE(Volumes::roots().isEmpty()) << "a missing folder is no root";
}

// Keeps the variables a test changes and puts them back.
class SavedEnvironment
{
public:
    SavedEnvironment()
    {
        // The set flag is stored apart from the value because an unset variable and an empty one
        // both read as empty text.
        for (const char* name : kNames)
            saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    // Runs on every way out of a test, also after a failed ASSERT or a skip. A variable that did
    // not exist before is removed again, not left behind as an empty one.
    ~SavedEnvironment()
    {
        for (const Saved& s : saved)
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
    }

private:
    // A variable that a test changes has to be named here, or its change leaks into the tests that
    // run later in the same process.
    static constexpr const char* kNames[] = {"USER", "LOGNAME", "HMX_VOLUMES_ROOT"};
    struct Saved
    {
        // Points at a literal of kNames, so it stays valid without a copy.
        const char* name;
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
};

// Asks the account database by real user id, independent of the environment, so it can serve as
// the expected value. Empty when the id has no entry; callers assert against that first.
QString systemAccount()
{
    const struct passwd* account = ::getpwuid(::getuid());
    // The entry lies in storage that a later getpwuid call may overwrite, so the name is copied
    // out at once.
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

TEST(VolumesTest, AccountNameFallsBackToTheSystemsWhenUserIsUnset)
{
    SavedEnvironment keep;
    const QString system = systemAccount();
    ASSERT_FALSE(system.isEmpty());
    // USER counts only when it holds text: "alice" is taken, while an empty or missing USER gives
    // the system account. LOGNAME must have no say, neither "bob" beside a set USER nor
    // "someone-else" when USER is missing.
    struct Case
    {
        const char* name;
        const char* user;     // nullptr: unset
        const char* logname;  // nullptr: unset
        QString expected;
    } cases[] = {
        {"USER set", "alice", "bob", QStringLiteral("alice")},
        {"USER empty", "", nullptr, system},
        {"USER unset", nullptr, nullptr, system},
        {"USER unset, a stale LOGNAME", nullptr, "someone-else", system},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or removed for each row, so nothing of the row before remains.
        c.user ? qputenv("USER", c.user) : qunsetenv("USER");
        c.logname ? qputenv("LOGNAME", c.logname) : qunsetenv("LOGNAME");
        EXPECT_EQ(Volumes::accountName(), c.expected);
    }
}

// Without $USER the cards below /run/media/<account> are still found.
TEST(VolumesTest, RootsWithoutUserAreTheAccountsOwn)
{
    SavedEnvironment keep;
    const QString account = systemAccount();
    ASSERT_FALSE(account.isEmpty());
    const QString own = QStringLiteral("/run/media/") + account;
    // Made here when missing, and only what was made is removed again.
    QStringList made;
    // The parent comes first because mkdir makes one level only. Prepending turns the order round
    // for the removal: with both made, the list is the account's folder, then /run/media, and
    // rmdir takes only empty folders.
    for (const QString& folder : {QStringLiteral("/run/media"), own})
        if (!QFileInfo::exists(folder) && QDir().mkdir(folder))
            made.prepend(folder);
    // Noted now, since the folder may be removed again before the skip is decided.
    const bool present = QFileInfo(own).isDir();
    // With this variable set, roots() would answer with the test folder instead of the system's
    // places.
    qunsetenv("HMX_VOLUMES_ROOT");
    qunsetenv("USER");
    qunsetenv("LOGNAME");
    // Asked before the clean-up, because roots() names existing folders only.
    const QStringList roots = Volumes::roots();
    for (const QString& folder : made)
        QDir().rmdir(folder);
    // The skip comes after the clean-up, so leaving here leaves no folder behind.
    if (!present)
        GTEST_SKIP() << "cannot make " << own.toStdString();
    // Contains, not equals: other folders of the account may exist on the machine too.
    EXPECT_TRUE(roots.contains(own)) << roots.join(QLatin1Char(' ')).toStdString();
}

TEST(VolumesTest, OnlyAMountedMediumIsAMount)
{
    TestVolumes volumes;
    QString why;
    const QString card = volumes.mountTmpfs(QStringLiteral("CARD"), 1 << 20, &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
    const std::optional<Volumes::Mount> mount = Volumes::mountAt(card);
    ASSERT_TRUE(mount);
    EXPECT_EQ(mount->fsType, QStringLiteral("tmpfs"));
    // deviceOf() gives an optional, and an empty one equals no number, so a failed look-up fails
    // here as well.
    EXPECT_EQ(Volumes::deviceOf(card), mount->device);
    // The folder exists beside the card under the same root; only the missing mount tells them
    // apart.
    EXPECT_FALSE(Volumes::mountAt(volumes.plainFolder(QStringLiteral("folder"))));
    EXPECT_FALSE(Volumes::mountAt(card + QStringLiteral("/missing")));
    // Asserted because the next line dereferences the result.
    ASSERT_TRUE(Volumes::systemVolume());
    EXPECT_NE(Volumes::systemVolume()->device, mount->device);
}

TEST(SizeTextTest, DecimalGigabytesInFixedNotation)
{
    // A gigabyte is 10^9 bytes here: 31914983424 gives 31.9, where 2^30 would give 29.7. The
    // difference, 19569304512, rounds up to 19.6.
    const qint64 total = 31914983424;
    const qint64 free = 12345678912;
    EXPECT_EQ(SDCardView::sizeText(total, 1), QStringLiteral("31.9GB"));
    EXPECT_EQ(SDCardView::sizeText(total - free, 1), QStringLiteral("19.6GB"));
    EXPECT_EQ(SDCardView::sizeText(free, 2), QStringLiteral("12.35GB"));
    EXPECT_EQ(SDCardView::sizeText(0, 2), QStringLiteral("0.00GB"));
    // Rounding carries to 1000.0 and the unit stays GB, without an exponent or a larger unit.
    EXPECT_EQ(SDCardView::sizeText(999999999999, 1), QStringLiteral("1000.0GB"));
}

// --- the card's recordings --------------------------------------------------------

class CardRecordingsTest : public ::testing::Test
{
protected:
    // The content is no video, so a file can only be collected by its name and place. A failed
    // ASSERT leaves put() alone; the calling test is marked failed but runs on.
    void put(const QString& relative) { ASSERT_TRUE(TestVolumes::writeFile(card.path() + '/' + relative, "x")); }

    // Cuts the card's path and the slash after it from each result and keeps the order, so the
    // expected lists check the sorting as well.
    QStringList collect(bool channelOne = false)
    {
        QStringList relative;
        for (const QString& path : CardRecordings::collect(card.path(), channelOne)) {
            EXPECT_TRUE(path.startsWith(card.path() + '/')) << path.toStdString();
            relative << path.mid(card.path().size() + 1);
        }
        return relative;
    }

    QTemporaryDir card;
    // A second folder beside the card, as the target of links that lead out of it.
    QTemporaryDir outside;
};

TEST_F(CardRecordingsTest, RootAndTopFoldersExceptConfig)
{
    put(QStringLiteral("20200101_120000_INF_1.avi"));     // the root itself
    put(QStringLiteral("20200101_120000_INF_1.AVI"));     // extension test has case
    put(QStringLiteral("._20200101_120000_INF_1.avi"));   // hidden
    put(QStringLiteral("Event/20200102_080000_EVT_2.mp4"));
    put(QStringLiteral("Event/20200102_070000_evt_2.mp4"));  // not the grammar
    put(QStringLiteral("Event/notes.txt"));
    put(QStringLiteral("DCIM/20200103_101010_PRK_1.avi"));
    put(QStringLiteral("DCIM/20200101_000000_USR_1.MP4"));
    put(QStringLiteral("DCIM/deeper/20200103_111111_INF_1.avi"));  // one level only
    // The name itself is well formed; only the folder keeps it out.
    put(QStringLiteral("CONFIG/20200103_121212_INF_1.avi"));
    put(QStringLiteral("CONFIG/config.bin"));
    put(QStringLiteral("20200104_090000_INF_3.mp4"));
    // Files of the root come first, then the folders by name, each sorted inside: DCIM precedes
    // Event although it was written later.
    EXPECT_EQ(collect(), (QStringList{QStringLiteral("20200101_120000_INF_1.avi"),
                                      QStringLiteral("20200104_090000_INF_3.mp4"),
                                      QStringLiteral("DCIM/20200103_101010_PRK_1.avi"),
                                      QStringLiteral("Event/20200102_080000_EVT_2.mp4")}));
}

TEST_F(CardRecordingsTest, LinksOutOfTheCardAreNotFollowed)
{
    // Both outside names fit the grammar, so only their place can exclude them.
    ASSERT_TRUE(TestVolumes::writeFile(outside.path() + QStringLiteral("/20200105_000000_INF_1.avi"), "x"));
    ASSERT_TRUE(TestVolumes::writeFile(outside.path() + QStringLiteral("/sub/20200105_000001_INF_1.avi"), "x"));
    put(QStringLiteral("Movie/20200105_000002_INF_1.avi"));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/sub"), card.path() + QStringLiteral("/Away")));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/20200105_000000_INF_1.avi"),
                            card.path() + QStringLiteral("/20200105_000000_INF_1.avi")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), card.path() + QStringLiteral("/Root")));
    // Links that stay inside the card are fine.
    ASSERT_TRUE(QFile::link(card.path() + QStringLiteral("/Movie"), card.path() + QStringLiteral("/Same")));
    // One file is listed twice, once under each folder name: paths keep the link's name and
    // duplicates are not merged.
    EXPECT_EQ(collect(), (QStringList{QStringLiteral("Movie/20200105_000002_INF_1.avi"),
                                      QStringLiteral("Same/20200105_000002_INF_1.avi")}));
}

TEST_F(CardRecordingsTest, PerCameraModelsTakeOnlyTheFirstCamerasMp4)
{
    put(QStringLiteral("DCIM/20200101_120000_INF_1.mp4"));
    put(QStringLiteral("DCIM/20200101_120000_INF_2.mp4"));
    put(QStringLiteral("DCIM/20200101_120000_INF_2.avi"));
    // The filter touches mp4 only: INF_2.mp4 goes, INF_2.avi stays.
    EXPECT_EQ(collect(true), (QStringList{QStringLiteral("DCIM/20200101_120000_INF_1.mp4"),
                                          QStringLiteral("DCIM/20200101_120000_INF_2.avi")}));
    EXPECT_EQ(collect(false).size(), 3);
    // XKM53AV_2 shows that the model code is looked for inside the text; km53av below shows that
    // case counts.
    for (const char* model : {"KM47AV", "KM53AV", "KM391AV", "XKM53AV_2"})
        EXPECT_TRUE(CardRecordings::usesChannelOneFiles(QLatin1String(model))) << model;
    for (const char* model : {"KMR6AV", "KR74AV", "km53av", ""})
        EXPECT_FALSE(CardRecordings::usesChannelOneFiles(QLatin1String(model))) << model;
}

TEST_F(CardRecordingsTest, EmptyOrMissingCardGivesNothing)
{
    EXPECT_TRUE(collect().isEmpty());
    EXPECT_TRUE(CardRecordings::collect(card.path() + QStringLiteral("/gone"), false).isEmpty());
}

// --- the card watch on a mounted medium -------------------------------------------

class MountedCardWatchTest : public ::testing::Test
{
protected:
    // The thread is stopped and awaited before the path is cleared, as it may still be reading it.
    // A watch that was never started, as after a skip, makes wait() return at once.
    void TearDown() override
    {
        watch.breakThread();
        watch.wait();
        SettingInfo::SettingValue::sdCardPath.clear();
    }
    TestVolumes volumes;
    // Declared after volumes, so it is destroyed first.
    CheckSDThread watch;
};

// An unmount leaves the folder behind: the medium, not the name, counts.
TEST_F(MountedCardWatchTest, UnmountIsNoticedOnceWithinASecond)
{
    QString why;
    const QString card = volumes.mountTmpfs(QStringLiteral("CARD"), 1 << 20, &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
    SettingInfo::SettingValue::sdCardPath = card;
    // The spy must exist before the start, or an early signal would go uncounted.
    QSignalSpy gone(&watch, &CheckSDThread::onSendSDNotExist);
    watch.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return watch.watchActive.load(); }, 2000));
    // Longer than the one-second pause, so at least one further check sees the card still mounted.
    QTest::qWait(1100);
    EXPECT_TRUE(gone.isEmpty()) << "the card is still there";
    ASSERT_TRUE(volumes.unmount(card));
    // The empty mount folder stays, so a check for mere existence would miss the unmount.
    ASSERT_TRUE(QDir(card).exists());
    // One pause of one second lies between two checks.
    EXPECT_TRUE(gone.wait(2500));
    // The thread ends by itself after its report; nobody has called breakThread() yet.
    ASSERT_TRUE(watch.wait(1000));
    // Leaves time for a wrongly repeated signal to arrive before the count.
    QTest::qWait(50);
    EXPECT_EQ(gone.size(), 1);
    EXPECT_FALSE(watch.watchActive);
}

TEST_F(MountedCardWatchTest, ACardGoneBeforeTheStartIsReportedAtOnce)
{
    QString why;
    const QString card = volumes.mountTmpfs(QStringLiteral("CARD"), 1 << 20, &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
    // A path inside the medium that does not exist, so no mount is found there.
    SettingInfo::SettingValue::sdCardPath = card + QStringLiteral("/missing");
    QSignalSpy gone(&watch, &CheckSDThread::onSendSDNotExist);
    watch.start();
    // The limit is no longer than one pause, so the first check has to come before the first
    // pause.
    EXPECT_TRUE(gone.wait(1000));
    EXPECT_TRUE(watch.wait(1000));
}

}  // namespace
