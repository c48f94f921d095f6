// Storing a whole file under a free name: the numbered forms, the rename
// that never replaces, on a file system with every kind of rename and on a
// FAT card that has no hard links.

#include "FreeFileName.h"
#include "TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

TEST(FreeFileName, NumberedFormsBeforeTheLastExtension)
{
    const struct
    {
        const char* name;
        int number;
        const char* numbered;
    } cases[] = {
        {"u.zip", 0, "u.zip"},
        {"u.zip", 2, "u (2).zip"},
        {"update", 1, "update (1)"},
        {".hidden", 1, ".hidden (1)"},
        {"20230101_120000_USR_1.avi", 1, "20230101_120000_USR_1 (1).avi"},
        {"a.tar.gz", 3, "a.tar (3).gz"},
        {"A_1_5e-05.jpg", 99, "A_1_5e-05 (99).jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreeFileName::numbered(QString::fromLatin1(c.name), c.number), QString::fromLatin1(c.numbered));
    }
}

// What stands at the name stays: a file, a folder, a link to nothing.
void expectNeverReplaces(const QString& folder)
{
    const QString from = folder + QStringLiteral("/.part");
    ASSERT_TRUE(writeBytes(from, "new"));
    const QString file = folder + QStringLiteral("/file");
    ASSERT_TRUE(writeBytes(file, "earlier"));
    int error = 0;
    EXPECT_FALSE(FreeFileName::renameNoReplace(from, file, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(bytesOf(file), "earlier");
    EXPECT_EQ(bytesOf(from), "new");

    const QString sub = folder + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    EXPECT_FALSE(FreeFileName::renameNoReplace(from, sub, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_TRUE(QFileInfo(sub).isDir());

    const QString free = folder + QStringLiteral("/free");
    EXPECT_TRUE(FreeFileName::renameNoReplace(from, free, &error));
    EXPECT_EQ(bytesOf(free), "new");
    EXPECT_FALSE(QFileInfo::exists(from));
}

void expectStoredUnderTheFirstFreeName(const QString& folder)
{
    ASSERT_TRUE(writeBytes(folder + QStringLiteral("/X_1.avi"), "first"));
    ASSERT_TRUE(writeBytes(folder + QStringLiteral("/X_1 (1).avi"), "second"));
    const QString from = folder + QStringLiteral("/.X_1.part-1.avi");
    ASSERT_TRUE(writeBytes(from, "third"));
    EXPECT_EQ(FreeFileName::store(from, folder, QStringLiteral("X_1.avi")), folder + QStringLiteral("/X_1 (2).avi"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/X_1.avi")), "first");
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/X_1 (1).avi")), "second");
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/X_1 (2).avi")), "third");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(FreeFileName, TheRenameNeverReplaces)
{
    QTemporaryDir dir;
    expectNeverReplaces(dir.path());
    // A link that leads nowhere is a taken name too.
    const QString from = dir.filePath(".part");
    ASSERT_TRUE(writeBytes(from, "new"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("link")));
    EXPECT_FALSE(FreeFileName::renameNoReplace(from, dir.filePath("link")));
    EXPECT_TRUE(QFileInfo(dir.filePath("link")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

TEST(FreeFileName, StoredUnderTheFirstFreeName)
{
    QTemporaryDir dir;
    expectStoredUnderTheFirstFreeName(dir.path());

    // Every name taken: nothing is stored and the file stays where it was.
    QTemporaryDir full;
    for (int n = 0; n < FreeFileName::kTries; ++n)
        ASSERT_TRUE(writeBytes(full.filePath(FreeFileName::numbered(QStringLiteral("u.zip"), n)), "taken"));
    const QString from = full.filePath(".u.part");
    ASSERT_TRUE(writeBytes(from, "new"));
    EXPECT_TRUE(FreeFileName::store(from, full.path(), QStringLiteral("u.zip")).isEmpty());
    EXPECT_EQ(bytesOf(from), "new");

    // A folder that refuses: no name is tried after the first.
    EXPECT_TRUE(FreeFileName::store(from, full.filePath("missing"), QStringLiteral("u.zip")).isEmpty());
    EXPECT_EQ(bytesOf(from), "new");
}

// A FAT card (fusefat) has neither the no-replace rename nor hard links:
// the name is taken by an exclusive create first.
TEST(FreeFileName, OnAFatCardToo)
{
    TestVolumes volumes;
    QString why;
    const QString card = volumes.mountFat(QStringLiteral("card"), &why);
    if (card.isEmpty())
        GTEST_SKIP() << "no FAT card here: " << why.toStdString();
    const QString folder = card + QStringLiteral("/never");
    ASSERT_TRUE(QDir().mkpath(folder));
    expectNeverReplaces(folder);
    const QString stored = card + QStringLiteral("/stored");
    ASSERT_TRUE(QDir().mkpath(stored));
    expectStoredUnderTheFirstFreeName(stored);
}

}  // namespace
