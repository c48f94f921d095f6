// config.bin written through a fault layer that fails or cuts the write at
// every byte of one model's file, at the sync and at the rename, on a tmpfs
// card and on a FAT card: afterwards the card holds the old or the new
// file, whole, with a checksum that holds.  A cut ends the writing process
// at that point, as a power cut would: nothing after it runs, so it also
// shows what the next write finds left behind.  On the FAT card the cut
// also kills the card's FUSE server, and the image is checked by fsck.

#include "ConfigAccess.h"
#include "SafeFileReplace.h"
#include "SettingInfo.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using SV = SettingInfo::SettingValue;

// Where the fault strikes.
enum class Point { Write, Sync, Rename, FolderSync };
// Error: the call fails (EIO) and the program goes on; Cut: the process
// ends there, before the call (or, with after, right after it).
enum class Fault { Error, Cut };

struct Plan
{
    Point point = Point::Write;
    qint64 byte = 0;  // for Write: bytes that reach the file before the fault
    Fault fault = Fault::Error;
    bool after = false;
};

// The exit code of a process cut by the fault layer.
constexpr int kCutCode = 77;

// The fault layer's state: set by the test before each write.  Only one
// write runs at a time, on the test's thread (or in its child).
Plan plan;
qint64 written = 0;
int syncs = 0;

int strike()
{
    if (plan.fault == Fault::Cut)
        ::_exit(kCutCode);
    errno = EIO;
    return -1;
}

ssize_t faultyWrite(int fd, const void* data, size_t size)
{
    if (plan.point != Point::Write)
        return ::write(fd, data, size);
    if (written >= plan.byte)
        return strike();
    // Up to the fault byte only: the caller sees a short write first.
    const size_t part = std::min<qint64>(qint64(size), plan.byte - written);
    const ssize_t n = ::write(fd, data, part);
    if (n > 0)
        written += n;
    return n;
}

// The first sync is the fresh file's, the second the folder's.
int faultySync(int fd)
{
    ++syncs;
    const bool here = (plan.point == Point::Sync && syncs == 1) || (plan.point == Point::FolderSync && syncs == 2);
    if (!here)
        return ::fsync(fd);
    if (plan.after) {
        ::fsync(fd);
        ::_exit(kCutCode);
    }
    return strike();
}

int faultyRename(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (plan.point != Point::Rename)
        return ::renameat(fromFolder, from, toFolder, to);
    if (plan.after) {
        ::renameat(fromFolder, from, toFolder, to);
        ::_exit(kCutCode);
    }
    return strike();
}

const SafeFileReplace::SystemCalls kFaultyCalls = {faultyWrite, faultySync, faultyRename};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ConfigPowerCutTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigAccess::closeCard(); }
    void TearDown() override
    {
        SafeFileReplace::setSystemCalls(nullptr);
        ConfigAccess::closeCard();
    }

    QString configPath() const { return card + QStringLiteral("/CONFIG/config.bin"); }
    // The CONFIG folder's entries.  libfuse releases a closed file after an
    // unlink that came right behind the close may have arrived, and keeps
    // the file as ".fuse_hidden..." until then: that name is waited out.
    QStringList configFolder() const
    {
        const QDir folder(card + QStringLiteral("/CONFIG"));
        QStringList names;
        for (int wait = 0; wait < 100; ++wait) {
            names = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            if (names.filter(QStringLiteral(".fuse_hidden")).isEmpty())
                break;
            QThread::msleep(10);
        }
        return names;
    }

    // Puts the old file back, reads it and changes the values to write.
    // The old file goes back the way the viewer writes: fusefat spins for
    // ever in a rename over a file that was renamed and then rewritten in
    // place.
    void openOldCard()
    {
        QString error;
        ASSERT_TRUE(SafeFileReplace::replace(configPath(), oldBytes, &error)) << error.toStdString();
        ConfigAccess access;
        ASSERT_EQ(access.readConfig(QDir(card)), ConfigAccess::ReadOk);
        setNewValues();
    }

    static void setNewValues()
    {
        for (ConfigStruct& group : SettingInfo::configStructure)
            for (ConfigField& field : group.fields) {
                if (field.name == QLatin1String("odometer"))
                    field.value = 987654;
                if (field.name == QLatin1String("hdr"))
                    field.value = 1;
            }
    }

    // What the card must hold after a fault: old or new, whole and valid.
    void expectWholeFile(const QByteArray& expected)
    {
        EXPECT_TRUE(readAll(configPath()) == expected)
            << (expected == oldBytes ? "not the old file" : "not the new file");
        ConfigAccess reader;
        EXPECT_EQ(reader.readConfig(QDir(card)), ConfigAccess::ReadOk) << "the checksum does not hold";
    }

    // fsck.vfat finds nothing on the FAT card; where a cut came after a
    // rename, at most the clusters of the replaced file: fusefat frees them
    // lazily, so a cut right after the rename leaves them marked in use.
    void expectFatClean(bool afterRename)
    {
        for (const QString& finding : volumes.fatFindings(card))
            EXPECT_TRUE(afterRename && finding.startsWith(QLatin1String("Reclaimed ")))
                << finding.toStdString();
    }

    // One write with the fault of p in this process.
    void failWrite(const Plan& p)
    {
        openOldCard();
        plan = p;
        written = 0;
        syncs = 0;
        SafeFileReplace::setSystemCalls(&kFaultyCalls);
        ConfigAccess access;
        const bool ok = access.writeMemory();
        SafeFileReplace::setSystemCalls(nullptr);
        // A folder that cannot be synced still has the new file in place.
        const bool lands = p.point == Point::FolderSync;
        EXPECT_EQ(ok, lands) << access.lastError.toStdString();
        if (!lands) {
            EXPECT_FALSE(access.lastError.isEmpty());
        }
        expectWholeFile(lands ? newBytes : oldBytes);
        EXPECT_EQ(configFolder(), QStringList{QStringLiteral("config.bin")}) << "the fresh file was left";
    }

    // One write cut by the fault of p in a child process; then the next
    // write, in this process, cleans up and lands.
    void cutWrite(const Plan& p)
    {
        openOldCard();
        plan = p;
        written = 0;
        syncs = 0;
        const bool landed = (p.point == Point::Rename && p.after) || p.point == Point::FolderSync;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child stuck on a lock some other thread held at the fork
            // ends as a failure, not as a hang.
            ::alarm(10);
            SafeFileReplace::setSystemCalls(&kFaultyCalls);
            ConfigAccess access;
            ::_exit(access.writeMemory() ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCutCode)
            << "the write ended before the fault point (" << status << ")";
        if (fat) {
            // The card's own server loses power with the program.
            QString why;
            ASSERT_TRUE(volumes.cutPower(card, &why)) << why.toStdString();
            expectFatClean(landed);
        }
        expectWholeFile(landed ? newBytes : oldBytes);
        for (const QString& name : configFolder())
            EXPECT_TRUE(name == QLatin1String("config.bin") || name.startsWith(QLatin1String("config.bin.new-")))
                << name.toStdString();

        // The check above read the card again: the values to write once more.
        setNewValues();
        ConfigAccess access;
        ASSERT_TRUE(access.writeMemory()) << access.lastError.toStdString();
        EXPECT_TRUE(readAll(configPath()) == newBytes);
        EXPECT_EQ(configFolder(), QStringList{QStringLiteral("config.bin")}) << "a leftover fresh file stayed";
    }

    // Every fault point of a write on the mounted card.
    void everyFaultPoint()
    {
        oldBytes = TestVolumes::fixture(QStringLiteral("KM47AV")) + QByteArray("bytes after the checksum");
        ASSERT_GT(oldBytes.size(), 673);
        ASSERT_TRUE(TestVolumes::writeFile(configPath(), oldBytes));
        openOldCard();
        ConfigAccess access;
        ASSERT_TRUE(access.writeMemory()) << access.lastError.toStdString();
        newBytes = readAll(configPath());
        ASSERT_EQ(newBytes.size(), oldBytes.size());
        ASSERT_NE(newBytes, oldBytes);

        const struct
        {
            const char* name;
            Point point;
            bool after;
        } points[] = {
            {"sync fails or is cut before", Point::Sync, false},
            {"cut after the sync", Point::Sync, true},
            {"rename fails or is cut before", Point::Rename, false},
            {"cut after the rename", Point::Rename, true},
            {"folder sync fails or is cut before", Point::FolderSync, false},
            {"cut after the folder sync", Point::FolderSync, true},
        };
        QElapsedTimer clock;
        clock.start();
        int faults = 0;
        for (Fault fault : {Fault::Error, Fault::Cut}) {
            SCOPED_TRACE(fault == Fault::Error ? "error" : "cut");
            for (qint64 k = 0; k < oldBytes.size(); ++k) {
                SCOPED_TRACE("write stops at byte " + std::to_string(k));
                const Plan p{Point::Write, k, fault, false};
                fault == Fault::Error ? failWrite(p) : cutWrite(p);
                ++faults;
                if (HasFailure())
                    return;
            }
            for (const auto& at : points) {
                if (fault == Fault::Error && at.after)
                    continue;
                SCOPED_TRACE(at.name);
                const Plan p{at.point, 0, fault, at.after};
                fault == Fault::Error ? failWrite(p) : cutWrite(p);
                ++faults;
            }
        }
        std::printf("%d faults of a %d-byte config.bin in %lld ms\n", faults, int(oldBytes.size()),
                    static_cast<long long>(clock.elapsed()));
    }

    TestVolumes volumes;
    QString card;
    bool fat = false;  // a FAT card through fusefat, whose power a cut takes too
    QByteArray oldBytes, newBytes;
};

TEST_F(ConfigPowerCutTest, TmpfsCardHoldsTheOldOrTheNewFile)
{
    QString why;
    card = volumes.mountTmpfs(QStringLiteral("CARD"), 1024 * 1024, &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
    everyFaultPoint();
}

TEST_F(ConfigPowerCutTest, FatCardHoldsTheOldOrTheNewFile)
{
    QString why;
    card = volumes.mountFat(QStringLiteral("FATCARD"), &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a FAT image: " << why.toStdString();
    fat = true;
    everyFaultPoint();
    expectFatClean(true);
}

// Only files of the fresh-file pattern are taken for leftovers.
TEST_F(ConfigPowerCutTest, NextWriteRemovesOnlyLeftoverFreshFiles)
{
    QTemporaryDir dir;
    card = dir.path();
    const QStringList kept = {QStringLiteral("config.bin.new"), QStringLiteral("config.bin.new-12"),
                              QStringLiteral("config.bin.new-1-2.bak"), QStringLiteral("other.bin.new-1-2"),
                              QStringLiteral("config.bin.old")};
    const QStringList gone = {QStringLiteral("config.bin.new-4242-0"), QStringLiteral("config.bin.new-1-17")};
    for (const QString& name : kept + gone)
        ASSERT_TRUE(TestVolumes::writeFile(card + QStringLiteral("/CONFIG/") + name, "x"));
    // A link of the pattern is not followed nor removed.
    ASSERT_TRUE(QFile::link(card + QStringLiteral("/CONFIG/other.bin.new-1-2"),
                            card + QStringLiteral("/CONFIG/config.bin.new-9-9")));
    QString error;
    ASSERT_TRUE(SafeFileReplace::replace(configPath(), "fresh", &error)) << error.toStdString();
    QStringList expected = kept + QStringList{QStringLiteral("config.bin"), QStringLiteral("config.bin.new-9-9")};
    expected.sort();
    EXPECT_EQ(configFolder(), expected);
    EXPECT_EQ(readAll(configPath()), QByteArray("fresh"));
}

}  // namespace
