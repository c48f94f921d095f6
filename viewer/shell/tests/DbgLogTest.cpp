/*
 * Checks the log writers of DBG through the file they write: which level lets which writer
 * through, the exact bytes of a line, the length limit, time stamps, appending and writing from
 * several threads. The tests share one log file and the static DBG::state, so the fixture sets
 * level 5 and clears the log before each of them. Lines are taken apart at fixed offsets: 12
 * characters of time stamp, a tag that is 7 long for the one-letter writers, then the message.
 */
#include "DBG.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Writer = void (*)(const char*, ...);

struct WriterRow
{
    Writer write;
    const char* tag;
};

// The level test calls the writers in this order and compares the lines in the same order, so a
// new row also needs its tag in the lists there.
const WriterRow kWriters[] = {
    {&DBG::OutputError, ":: [e] "}, {&DBG::OutputWarning, ":: [w] "},
    {&DBG::OutputInfo, ":: [i] "},  {&DBG::OutputLog, ":: [l] "},
    {&DBG::OutputDebug, ":: [d] "}, {&DBG::Output, ":: [SERVER] "},
};

// A log that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray readLog()
{
    QFile file(QString::fromStdString(DBG::getLogPath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Anchored at the start only, so it can be matched against a whole line.
const QRegularExpression kStamp(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d\\.\\d{3}"));

class DbgLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DBG::state = 5;
        ViewerTestEnv::clearLog();
    }
    // The level is static and outlives the test, so one changed by a test must not reach the next.
    void TearDown() override { DBG::state = 5; }
};

TEST_F(DbgLogTest, LevelGateDecidesWhichWritersWrite)
{
    struct Case
    {
        int state;
        std::vector<const char*> tags;  // in writer order
    };
    // Levels 4 and 5 let the same lines through. Output has no gate: its SERVER line appears even
    // at -1, where the other writers are silent.
    const Case cases[] = {
        {5, {":: [e] ", ":: [w] ", ":: [i] ", ":: [l] ", ":: [d] ", ":: [SERVER] "}},
        {4, {":: [e] ", ":: [w] ", ":: [i] ", ":: [l] ", ":: [d] ", ":: [SERVER] "}},
        {3, {":: [e] ", ":: [w] ", ":: [i] ", ":: [l] ", ":: [SERVER] "}},
        {2, {":: [e] ", ":: [w] ", ":: [i] ", ":: [SERVER] "}},
        {1, {":: [e] ", ":: [w] ", ":: [SERVER] "}},
        {0, {":: [e] ", ":: [SERVER] "}},
        {-1, {":: [SERVER] "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        ViewerTestEnv::clearLog();
        DBG::state = c.state;
        for (const WriterRow& w : kWriters)
            w.write("%s line %d", "writer", c.state);
        const QStringList lines = ViewerTestEnv::logLines();
        // Stops the test on a wrong count, because the loop below indexes lines by the expected
        // tags.
        ASSERT_EQ(lines.size(), static_cast<int>(c.tags.size()));
        for (size_t i = 0; i < c.tags.size(); ++i) {
            const QString expected = QString::fromLatin1(c.tags[i]) + QStringLiteral("writer line ")
                + QString::number(c.state);
            EXPECT_EQ(lines[int(i)].mid(12), expected) << lines[int(i)].toStdString();
        }
    }
}

TEST_F(DbgLogTest, LineIsStampTagMessageAndLineFeed)
{
    DBG::OutputInfo("[Main]: Program is run.");
    const QByteArray bytes = readLog();
    ASSERT_TRUE(bytes.endsWith('\n'));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_EQ(bytes.count('\n'), 1);
    const QString line = QString::fromUtf8(bytes.left(bytes.size() - 1));
    EXPECT_TRUE(kStamp.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(line.mid(12), QStringLiteral(":: [i] [Main]: Program is run."));
}

TEST_F(DbgLogTest, MessageIsCutAt1023Bytes)
{
    struct Case
    {
        int length;
        int kept;
    };
    // The lengths sit on both sides of the limit: 1023 bytes pass whole, 1024 lose one.
    const Case cases[] = {{0, 0}, {1022, 1022}, {1023, 1023}, {1024, 1023}, {2000, 1023}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ViewerTestEnv::clearLog();
        // Two halves, so the cut falls on expanded output, not on the format.
        const std::string first(c.length / 2, 'a');
        // Takes the remainder of an odd length: 1023 becomes 511 and 512.
        const std::string second(c.length - c.length / 2, 'b');
        DBG::OutputDebug("%s%s", first.c_str(), second.c_str());
        const QByteArray bytes = readLog();
        const QByteArray expected = QByteArray::fromStdString((first + second).substr(0, c.kept));
        // Stamp, tag, message and line feed: a length of 2000 gives 12 + 7 + 1023 + 1 = 1043
        // bytes.
        ASSERT_EQ(bytes.size(), 12 + 7 + c.kept + 1);
        EXPECT_EQ(bytes.mid(12, 7), QByteArray(":: [d] "));
        EXPECT_EQ(bytes.mid(19, c.kept), expected);
        EXPECT_EQ(bytes.at(bytes.size() - 1), '\n');
    }
}

TEST_F(DbgLogTest, ReadyMadeTextPassesUnchangedThroughPercentS)
{
    // Used as the format itself, this text would have its percent signs read as conversions.
    const char* text = "file 100% done %n %s %d.mp4";
    DBG::OutputError("%s", text);
    const QStringList lines = ViewerTestEnv::logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].mid(12), QStringLiteral(":: [e] ") + QString::fromLatin1(text));
}

TEST_F(DbgLogTest, TimeStampFormat)
{
    const char* saved = std::getenv("TZ");
    // Copied, because the setenv call below may invalidate the pointer that getenv returned.
    const std::string savedTz = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case
    {
        std::int64_t ms;
        const char* stamp;
    };
    const std::int64_t day = 86400000;
    // The last row lies one millisecond before the epoch and must come out as the end of the
    // previous day, not as negative fields.
    const Case cases[] = {
        {((9 * 60 + 5) * 60 + 3) * 1000 + 7, "09:05:03.007"},
        {day - 1, "23:59:59.999"},
        {20000 * day, "00:00:00.000"},
        {20000 * day + ((14 * 60 + 3) * 60 + 7) * 1000 + 45, "14:03:07.045"},
        {-1, "23:59:59.999"},
    };
    // EXPECT rather than ASSERT, so that a failing row still reaches the code that restores TZ.
    for (const Case& c : cases)
        EXPECT_EQ(DBG::formatLocalTime(c.ms), c.stamp) << c.ms;
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(DbgLogTest, LinesAreAppendedAfterTheLastByte)
{
    {
        // The end of this block closes the file, so its text is on disk before the writers append.
        QFile file(QString::fromStdString(DBG::getLogPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier run without line feed");
    }
    DBG::OutputLog("one");
    DBG::OutputLog("two");
    const QByteArray bytes = readLog();
    ASSERT_TRUE(bytes.startsWith("earlier run without line feed"));
    // The earlier text is 29 bytes long. Two lines ending in a line feed split into three parts,
    // the last one empty.
    const QList<QByteArray> rest = bytes.mid(29).split('\n');
    ASSERT_EQ(rest.size(), 3);
    EXPECT_TRUE(rest[0].endsWith(":: [l] one"));
    EXPECT_TRUE(rest[1].endsWith(":: [l] two"));
    EXPECT_TRUE(rest[2].isEmpty());
}

TEST_F(DbgLogTest, LogPathIsInTheApplicationDataFolder)
{
    EXPECT_EQ(QString::fromStdString(DBG::getLogPath()),
              SettingInfo::appDataPath + QStringLiteral("/playerStatus.txt"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(DBG::getLogPath())));
    DBG::OutputInfo("first line creates the file");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(DBG::getLogPath())));
}

TEST_F(DbgLogTest, MissingFolderLosesTheLineQuietly)
{
    ASSERT_TRUE(QDir(SettingInfo::appDataPath).removeRecursively());
    DBG::OutputError("lost line");
    DBG::Output("lost too");
    EXPECT_FALSE(QDir(SettingInfo::appDataPath).exists());
    // The other tests write their log into this folder, so it is put back.
    QDir().mkpath(SettingInfo::appDataPath);
}

TEST_F(DbgLogTest, LinesFromSeveralThreadsStayWhole)
{
    const int threads = 8;
    const int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // Each thread repeats a letter of its own, A to H, so bytes from another thread would
            // show. With "0 " in front the message has 902 bytes and stays below the cut at 1023.
            const std::string body(900, char('A' + t));
            for (int i = 0; i < perThread; ++i)
                DBG::OutputDebug("%d %s", t, body.c_str());
        });
    for (std::thread& w : workers)
        w.join();

    // Read only after the workers are joined, when no line can still be on its way.
    const QStringList lines = ViewerTestEnv::logLines();
    ASSERT_EQ(lines.size(), threads * perThread);
    std::vector<int> counts(threads, 0);
    for (const QString& line : lines) {
        ASSERT_TRUE(kStamp.match(line).hasMatch());
        const QString message = line.mid(19);
        // One character holds the thread number, which limits this test to ten threads.
        const int t = message.left(1).toInt();
        ASSERT_EQ(message, QString::number(t) + QLatin1Char(' ') + QString(900, QChar('A' + t)));
        ++counts[t];
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(counts[t], perThread);
}

}  // namespace
