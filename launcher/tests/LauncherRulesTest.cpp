// The launcher's decisions without a process: agreement bits, version
// order, save names, the identifier in file names, error texts and the
// gzip archive.

#include "FreeFileName.h"
#include "LauncherHome.h"
#include "LauncherRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace LauncherRules;

TEST(LauncherRulesTest, AgreementBitsTwoAndFourAloneDecide)
{
    struct Case { const char* stored; bool autoUpdate; bool sendReport; };
    const Case cases[] = {
        {"6", true, true},  // the agreed bit is not looked at
        {"1", false, false}, {"", false, false}, {"0", false, false}, {"3", true, false},
        {"5", false, true},  {"7", true, true},  {"abc", false, false}, {"7x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Agreement a = parseAgreement(QString::fromLatin1(c.stored));
        EXPECT_EQ(a.autoUpdate, c.autoUpdate);
        EXPECT_EQ(a.sendReport, c.sendReport);
    }
}

TEST(LauncherRulesTest, VersionsCompareInOrderOfSignificance)
{
    struct Case { const char* current; const char* newest; bool newer; };
    const Case cases[] = {
        {"1.0.8", "1.0.9", true},
        {"1.2.3", "1.2.3", false},
        {"2.0.5", "1.1.0", false},  // an older release is no update
        {"1.0.9", "1.0.10", true},
        {"1.9", "1.10", true},
        {"1.0", "1.0.1", true},
        {"1.0.1", "1.0", false},
        {"1.0.8", "", false},
        {"1.0.8", "1.0.x", false},
        {"1.0.8", "../2.0.0", false},
        {"", "1.0.9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.newest);
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.newest)), c.newer);
    }
    EXPECT_FALSE(isVersionText(QString(300, QLatin1Char('1'))));
    EXPECT_TRUE(isVersionText(QStringLiteral("1.0.9")));
    EXPECT_FALSE(isVersionText(QStringLiteral("1.0.9\n")));
}

TEST(LauncherRulesTest, DownloadIsSavedUnderItsLastPathComponentOnly)
{
    struct Case { const char* file; const char* name; };
    const Case cases[] = {
        {"NEVKO_1.0.9.zip", "NEVKO_1.0.9.zip"},
        {"a/b/NEVKO.zip", "NEVKO.zip"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"dir/", ""},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
        {"bad\nname.zip", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(downloadSaveName(QString::fromLatin1(c.file)), QString::fromLatin1(c.name));
    }
    // Stored under a free form of the name, by the rule the export shares.
    EXPECT_EQ(FreeFileName::numbered(QStringLiteral("u.zip"), 0), QStringLiteral("u.zip"));
    EXPECT_EQ(FreeFileName::numbered(QStringLiteral("u.zip"), 2), QStringLiteral("u (2).zip"));
    EXPECT_EQ(FreeFileName::numbered(QStringLiteral("update"), 1), QStringLiteral("update (1)"));
    EXPECT_EQ(FreeFileName::numbered(QStringLiteral(".hidden"), 1), QStringLiteral(".hidden (1)"));
}

TEST(LauncherRulesTest, OnlyAUuidNamesTheLogArchive)
{
    struct Case { const char* stored; const char* used; };
    const Case cases[] = {
        {"c77eb8d9-3b4a-457f-8ed4-db11f6a5d799", "c77eb8d9-3b4a-457f-8ed4-db11f6a5d799"},
        {"{c77eb8d9-3b4a-457f-8ed4-db11f6a5d799}", "c77eb8d9-3b4a-457f-8ed4-db11f6a5d799"},
        {"C77EB8D9-3B4A-457F-8ED4-DB11F6A5D799", "c77eb8d9-3b4a-457f-8ed4-db11f6a5d799"},
        {"{c77eb8d9-3b4a-457f-8ed4-db11f6a5d799", ""},
        {"../../../etc/x", ""},
        {"c77eb8d9-3b4a-457f-8ed4-db11f6a5d79/", ""},
        {"c77eb8d93b4a457f8ed4db11f6a5d799", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(clientIdForFiles(QString::fromLatin1(c.stored)), QString::fromLatin1(c.used));
    }
    const QString id = QStringLiteral("c77eb8d9-3b4a-457f-8ed4-db11f6a5d799");
    const QString name = logArchiveName(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), id);
    EXPECT_EQ(name, QStringLiteral("240131_235959_") + id + QStringLiteral("_log.zip"));
    EXPECT_EQ(name.size(), 58);
}

TEST(LauncherRulesTest, ErrorTextsLoseUserNameAndPassword)
{
    const QString password = QStringLiteral("p@ss:w/rd!");
    const QString text = QStringLiteral(
        "Error while uploading ftp://trelvis:p%40ss%3Aw%2Frd!@10.0.0.1:4422/./x_log.zip: Login failed; "
        "password p@ss:w/rd! refused");
    const QString clean = withoutUserInfo(text, password);
    EXPECT_FALSE(clean.contains(QStringLiteral("trelvis"))) << clean.toStdString();
    EXPECT_FALSE(clean.contains(password)) << clean.toStdString();
    EXPECT_FALSE(clean.contains(QStringLiteral("p%40ss"))) << clean.toStdString();
    EXPECT_TRUE(clean.contains(QStringLiteral("ftp://10.0.0.1:4422/./x_log.zip"))) << clean.toStdString();
}

TEST(LauncherRulesTest, ArchiveGunzipsToTheLogsExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("playerStatus.txt"));
    const QString archive = dir.filePath(QStringLiteral("a_log.zip"));

    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray::number(i * 7919) + (i % 3 ? " \x01\xff\n" : "\r\n");
    struct Case { const char* name; QByteArray content; };
    const Case cases[] = {{"empty", QByteArray()}, {"one block", QByteArray(255, 'x')}, {"many blocks", bytes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        QString error;
        EXPECT_EQ(writeGzip(QFile::encodeName(log), QFile::encodeName(archive), &error), GzipResult::Ok);
        EXPECT_EQ(gunzip(archive), c.content);
        QFile raw(archive);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_TRUE(raw.read(2) == QByteArray("\x1f\x8b"));  // gzip, not ZIP
    }

    EXPECT_EQ(writeGzip(QFile::encodeName(dir.filePath(QStringLiteral("missing.txt"))),
                        QFile::encodeName(archive), nullptr),
              GzipResult::CannotOpenLog);
    EXPECT_EQ(writeGzip(QFile::encodeName(log), QFile::encodeName(dir.filePath(QStringLiteral("no/dir/a.zip"))),
                        nullptr),
              GzipResult::CannotOpenArchive);
}

TEST(LauncherRulesTest, AFullDiskIsAFailedArchive)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("playerStatus.txt"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200000, 'q'));
    f.close();
    QString error;
    EXPECT_EQ(writeGzip(QFile::encodeName(log), "/dev/full", &error), GzipResult::WriteFailed);
}
