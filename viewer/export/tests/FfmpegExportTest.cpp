// The runner of the video jobs with the real ffmpeg: what counts as saved,
// what is left after a failure, and that the event loop runs on meanwhile.

#include "EngineFixtures.h"
#include "ExportFixtures.h"
#include "ExportJobs.h"
#include "FfmpegExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

VideoJob copyJob(const QString& source, int track, const QString& target)
{
    VideoJob job;
    job.channel = track;
    job.source = source;
    job.target = target;
    job.arguments = ExportJobs::multiTrackArguments(source, track, target);
    return job;
}

// Runs the jobs to the end in the event loop; the outcomes, or nothing when
// the run did not end within two minutes.
QList<VideoJob> runToEnd(FfmpegExport& runner, const QString& program, const QList<VideoJob>& jobs)
{
    QEventLoop loop;
    QObject::connect(&runner, &FfmpegExport::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    runner.start(program, jobs);
    loop.exec();
    if (runner.running())
        return {};
    return runner.jobs();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString program()
{
    return FfmpegExport::findProgram(QStringLiteral("/nonexistent"));
}

TEST(FfmpegExport, FindsTheProgramBesideTheViewerFirst)
{
    QTemporaryDir dir;
    EXPECT_EQ(FfmpegExport::findProgram(dir.path()), QStringLiteral("/usr/bin/ffmpeg"));
    // A file that cannot be run does not count.
    QFile beside(dir.filePath("ffmpeg"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    EXPECT_EQ(FfmpegExport::findProgram(dir.path()), QStringLiteral("/usr/bin/ffmpeg"));
    QFile::remove(dir.filePath("ffmpeg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/ffmpeg"), dir.filePath("ffmpeg")));
    EXPECT_EQ(FfmpegExport::findProgram(dir.path()), dir.filePath("ffmpeg"));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.filePath("nothing-here")));
    EXPECT_EQ(FfmpegExport::findProgram(QStringLiteral("/nonexistent")), QString());
    qputenv("PATH", path);
}

TEST(FfmpegExport, ACopyRunsWithoutBlockingAndReportsProgress)
{
    QString error;
    const QString source = enginetest::threeTrackMp4(4, &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    QTemporaryDir out;
    FfmpegExport runner;
    QSignalSpy started(&runner, &FfmpegExport::jobStarted);
    QSignalSpy progress(&runner, &FfmpegExport::progress);
    // Ticks of a timer the GUI would run meanwhile.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    const QList<VideoJob> jobs = runToEnd(
        runner, program(), {copyJob(source, 1, out.filePath("A_2.mp4")), copyJob(source, 2, out.filePath("A_3.avi"))});
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(started.count(), 2);
    for (const VideoJob& job : jobs) {
        SCOPED_TRACE(job.target.toStdString());
        EXPECT_EQ(job.outcome, VideoJob::Saved);
        EXPECT_EQ(exporttest::packetHashes(job.target, 0), exporttest::packetHashes(source, job.channel));
    }
    EXPECT_GT(ticks, 2);
    ASSERT_GE(progress.count(), 1);
    const auto last = progress.last().at(1).value<FfmpegProgress>();
    EXPECT_TRUE(last.end);
    EXPECT_EQ(last.frame, 4 * enginetest::kFps);
}

TEST(FfmpegExport, FailuresAreNotSaved)
{
    QString error;
    const QString source = enginetest::threeTrackMp4(2, &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.mp4");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // A target that stood there before a failed run is left as it was.
    const QString existing = dir.filePath("existing.avi");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier export");
    }

    FfmpegExport runner;
    VideoJob passed = copyJob(source, 0, dir.filePath("passed.avi"));
    passed.outcome = VideoJob::SameAsSource;  // decided before the run: not run
    const QList<VideoJob> jobs = runToEnd(
        runner, program(),
        {copyJob(garbage, 0, dir.filePath("fromgarbage.avi")), copyJob(garbage, 0, existing),
         copyJob(source, 5, dir.filePath("notrack.avi")), passed});
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(jobs[0].outcome, VideoJob::Failed);
    EXPECT_NE(jobs[0].exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("fromgarbage.avi")));
    EXPECT_EQ(jobs[1].outcome, VideoJob::Failed);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier export");
    // A track the file does not have.
    EXPECT_EQ(jobs[2].outcome, VideoJob::Failed);
    EXPECT_FALSE(QFile::exists(dir.filePath("notrack.avi")));
    EXPECT_EQ(jobs[3].outcome, VideoJob::SameAsSource);
    EXPECT_FALSE(QFile::exists(dir.filePath("passed.avi")));

    // No program at all, or one that cannot be started.
    for (const QString& missing : {QString(), dir.filePath("no-ffmpeg")}) {
        SCOPED_TRACE(missing.toStdString());
        const QList<VideoJob> none =
            runToEnd(runner, missing, {copyJob(source, 0, dir.filePath("none.avi"))});
        ASSERT_EQ(none.size(), 1);
        EXPECT_EQ(none[0].outcome, missing.isEmpty() ? VideoJob::NoProgram : VideoJob::NotStarted);
        EXPECT_FALSE(QFile::exists(dir.filePath("none.avi")));
    }
}

// ffmpeg that runs out of room ends with an error; what it wrote goes, and
// an earlier export of the same name and the other files stay whole.
TEST(FfmpegExport, AFullDiskLeavesNoPartialFile)
{
    QString error;
    const QString source = enginetest::threeTrackMp4(4, &error, true);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    ASSERT_GT(QFileInfo(source).size(), 3 * 256 * 1024);
    const struct
    {
        const char* name;
        QByteArray earlier;  // at the target before the run; empty: none
    } cases[] = {
        {"nothing at the target", QByteArray()},
        {"an earlier export at the target", QByteArray("earlier export ").repeated(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exporttest::SmallDisk disk(256);
        if (disk.path().isEmpty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here";
        const QString target = disk.path() + QStringLiteral("/A_1.avi");
        const QString other = disk.path() + QStringLiteral("/B_1.avi");
        const QByteArray otherBytes = QByteArray("another export ").repeated(500);
        ASSERT_TRUE(writeBytes(other, otherBytes));
        if (!c.earlier.isEmpty()) {
            ASSERT_TRUE(writeBytes(target, c.earlier));
        }
        FfmpegExport runner;
        const QList<VideoJob> jobs = runToEnd(runner, program(), {copyJob(source, 0, target)});
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].outcome, VideoJob::Failed);
        EXPECT_EQ(QFile::exists(target), !c.earlier.isEmpty());
        EXPECT_TRUE(bytesOf(target) == c.earlier) << "the earlier export changed";
        EXPECT_TRUE(bytesOf(other) == otherBytes);
        const QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), c.earlier.isEmpty() ? 1 : 2) << left.join(QLatin1Char(' ')).toStdString();
    }
}

// A finished job never replaces a file of its name, whether that stood
// there before the run or came while ffmpeg worked: it takes the first free
// numbered name and says so, and leaves no other file beside it.
TEST(FfmpegExport, ASavedJobNeverReplacesAFileOfItsName)
{
    QString error;
    const QString source = enginetest::threeTrackMp4(1, &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    for (bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "came while ffmpeg ran" : "stood there before");
        QTemporaryDir dir;
        const QString target = dir.filePath("A_2.mp4");
        FfmpegExport runner;
        if (meanwhile) {
            QObject::connect(&runner, &FfmpegExport::jobStarted, [&] {
                EXPECT_TRUE(writeBytes(target, "earlier export"));
            });
        } else {
            ASSERT_TRUE(writeBytes(target, "earlier export"));
            ASSERT_TRUE(writeBytes(dir.filePath("A_2 (1).mp4"), "the one before"));
        }
        const QList<VideoJob> jobs = runToEnd(runner, program(), {copyJob(source, 1, target)});
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].outcome, VideoJob::Saved);
        const QString expected = dir.filePath(meanwhile ? "A_2 (1).mp4" : "A_2 (2).mp4");
        EXPECT_EQ(jobs[0].stored, expected);
        EXPECT_EQ(bytesOf(target), "earlier export");
        EXPECT_EQ(exporttest::packetHashes(expected, 0), exporttest::packetHashes(source, 1));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), meanwhile ? 2 : 3);
    }
    // With nothing there the target is the name.
    QTemporaryDir dir;
    FfmpegExport runner;
    const QList<VideoJob> jobs = runToEnd(runner, program(), {copyJob(source, 1, dir.filePath("A_2.mp4"))});
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].stored, dir.filePath("A_2.mp4"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A_2.mp4")});
}

// The runner goes while ffmpeg writes (its owner was destroyed): ffmpeg is
// stopped and its hidden file removed; nothing takes the target's name.
TEST(FfmpegExport, ARunnerDestroyedMidJobLeavesNoPartFile)
{
    QString error;
    const QString source = enginetest::threeTrackMp4(4, &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    VideoJob job = copyJob(source, 0, dir.filePath("A_1.avi"));
    // Read at the recording's own pace: four seconds of work.
    job.arguments.insert(job.arguments.indexOf(QStringLiteral("-i")), QStringLiteral("-re"));
    auto runner = std::make_unique<FfmpegExport>();
    runner->start(program(), {job});
    QElapsedTimer clock;
    clock.start();
    auto hidden = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    while (hidden().isEmpty() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(hidden().size(), 1) << "ffmpeg wrote nothing";
    EXPECT_TRUE(hidden().at(0).startsWith(QLatin1String(".A_1.part-"))) << hidden().at(0).toStdString();
    ASSERT_TRUE(runner->running());
    runner.reset();
    EXPECT_TRUE(hidden().isEmpty()) << hidden().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
