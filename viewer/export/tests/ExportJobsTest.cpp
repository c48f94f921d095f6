// The export's plain parts: names, sibling files, argument lists, folder
// checks, the same-file test, snapshots on disk and ffmpeg's progress lines.

#include "ExportFixtures.h"
#include "ExportFolder.h"
#include "ExportJobs.h"
#include "FfmpegExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The single byte lets a test see later whether the file was overwritten. ASSERT_TRUE only leaves
// this helper; the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

TEST(ExportJobs, PositionDigitsAsPercentG)
{
    // The digits are what follows the decimal point after rounding to six significant figures:
    // 0.123456789 becomes 0.123457 and gives 123457. A result without a point is kept whole, as
    // with 5e-05, or 0.9999999, which rounds to 1.
    const struct
    {
        double position;
        const char* digits;
    } cases[] = {{0.5, "5"},         {0.123456789, "123457"}, {0.00005, "5e-05"},
                 {0, "0"},           {1, "1"},                {0.25, "25"},
                 {0.0001, "0001"},   {0.999999, "999999"},    {0.9999999, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ExportJobs::positionDigits(c.position), QString::fromLatin1(c.digits));
    }
}

TEST(ExportJobs, PerCameraNamesAreCaseSensitiveMp4Only)
{
    // Only the file name counts, so a folder called r_1.mp4 does not make X.mp4 a per-camera
    // recording. The numbers 1 to 3 are accepted and 4 is not.
    const struct
    {
        const char* path;
        bool perCamera;
    } cases[] = {
        {"/r/20230101_120000_INF_1.mp4", true}, {"/r/20230101_120000_INF_2.mp4", true},
        {"/r/20230101_120000_INF_3.mp4", true}, {"/r/X_1.MP4", false},
        {"/r/X_1.avi", false},                  {"/r/X_4.mp4", false},
        {"/r/X.mp4", false},                    {"/r_1.mp4/X.mp4", false},
        {"X_2.mp4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExportJobs::isPerCameraName(QString::fromLatin1(c.path)), c.perCamera);
    }
}

// A target keeps its camera number: with _2 gone, channel 1 is camera 3.
TEST(ExportJobs, SameFilesKeepTheirCameraNumbers)
{
    QTemporaryDir dir;
    touch(dir.filePath("X_1.mp4"));
    touch(dir.filePath("X_3.mp4"));
    QDir(dir.path()).mkdir("X_2.mp4");  // not a regular file
    // The lists start with an entry to show that the call appends and does not clear.
    QStringList same{"kept"};
    QStringList save{"kept"};
    // Any one of the siblings leads to the others: _3 is passed, yet _1 is found and comes first.
    // Both lists grow in step, so the same index names a source and its target.
    ExportJobs::appendSameFiles(dir.filePath("X_3.mp4"), "/out", "avi", &same, &save);
    EXPECT_EQ(same, QStringList({"kept", dir.filePath("X_1.mp4"), dir.filePath("X_3.mp4")}));
    EXPECT_EQ(save, QStringList({"kept", "/out/X_1.avi", "/out/X_3.avi"}));

    same.clear();
    save.clear();
    // A longer name that merely begins like a sibling is not picked up, and X_2.mp4 is still a
    // folder, so two targets remain.
    touch(dir.filePath("X_2.mp4.part"));
    ExportJobs::appendSameFiles(dir.filePath("X_1.mp4"), "/out", "mp4", &same, &save);
    EXPECT_EQ(save, QStringList({"/out/X_1.mp4", "/out/X_3.mp4"}));
}

TEST(ExportJobs, TargetsAndArgumentLists)
{
    // Channels are counted from 0 in calls and from 1 in file names: channel 2 is written as _3.
    EXPECT_EQ(ExportJobs::multiTrackTarget("/v", "20230101_120000_EVT", 2, "avi"),
              "/v/20230101_120000_EVT_3.avi");
    EXPECT_EQ(ExportJobs::snapshotTarget("/p", "20230101_120000_INF", 0, 0.5),
              "/p/20230101_120000_INF_1_5.jpg");
    EXPECT_EQ(ExportJobs::snapshotTarget("/p", "B", 1, 0.00005), "/p/B_2_5e-05.jpg");

    // The map takes the zero-based channel unchanged, while the target beside it says _3. The
    // question mark in 0:a? makes the sound optional, so a recording without any still exports.
    EXPECT_EQ(ExportJobs::multiTrackArguments("/r/A.mp4", 2, "/v/A_3.mp4"),
              QStringList({"-y", "-i", "/r/A.mp4", "-vcodec", "copy", "-map", "0:v:2", "-acodec",
                           "aac", "-map", "0:a?", "-threads", "1", "/v/A_3.mp4"}));
    EXPECT_EQ(ExportJobs::videoEncoder(), "libx264");
    for (const char* type : {"avi", "mp4"}) {
        SCOPED_TRACE(type);
        // The sound codec follows the type argument, not the target's suffix, which is .x in both
        // rounds.
        const QString audio = QLatin1String(type) == QLatin1String("avi") ? "mp3" : "aac";
        EXPECT_EQ(ExportJobs::perCameraArguments("/r/X_2.mp4", "/v/X_2.x", type),
                  QStringList({"-y", "-i", "/r/X_2.mp4", "-vcodec", "libx264", "-b:v", "5000k",
                               "-map", "0:v:0", "-acodec", audio, "-map", "0:a?", "-threads", "2",
                               "/v/X_2.x"}));
    }
}

TEST(ExportFolder, TheFieldBecomesAnAbsoluteCleanedFolder)
{
    QTemporaryDir dir;
    touch(dir.filePath("afile"));
    ExportFolder::Problem problem = ExportFolder::None;

    EXPECT_EQ(ExportFolder::prepare("   ", &problem), QString());
    EXPECT_EQ(problem, ExportFolder::Empty);
    EXPECT_EQ(ExportFolder::prepare("relative/out", &problem), QString());
    EXPECT_EQ(problem, ExportFolder::Relative);
    // The refusal comes before anything is created, so no folder appears under the working
    // directory.
    EXPECT_FALSE(QDir("relative").exists());
    // Without a leading slash this is just another relative path; an accepted folder starts with a
    // slash and cannot be read as an option.
    EXPECT_EQ(ExportFolder::prepare("-rf", &problem), QString());
    EXPECT_EQ(problem, ExportFolder::Relative);
    // A file stands where a folder is wanted, also as a parent.
    EXPECT_EQ(ExportFolder::prepare(dir.filePath("afile"), &problem), QString());
    EXPECT_EQ(problem, ExportFolder::NotCreated);
    EXPECT_EQ(ExportFolder::prepare(dir.filePath("afile/below"), &problem), QString());
    EXPECT_EQ(problem, ExportFolder::NotCreated);

    // Doubled slashes, dot parts and the trailing slash are resolved in the text: //a/./b/../c/
    // becomes /a/c. The problem still holds NotCreated from the call before, so the next check
    // also shows that success resets it.
    const QString made = ExportFolder::prepare(dir.path() + "//a/./b/../c/", &problem);
    EXPECT_EQ(problem, ExportFolder::None);
    EXPECT_EQ(made, dir.path() + "/a/c");
    EXPECT_TRUE(QFileInfo(made).isDir());

    // The expected path comes from QDir::homePath(), so it follows the home folder of whoever runs
    // the test.
    EXPECT_EQ(ExportFolder::prepare("~/NEVKO", &problem), QDir::homePath() + "/NEVKO");
    EXPECT_EQ(problem, ExportFolder::None);
}

TEST(ExportFolder, SameFileThroughLinksDotsAndNewNames)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("rec_1.mp4");
    touch(source);
    QDir(dir.path()).mkdir("sub");
    // sub/up is a symbolic link back to the folder itself, giving the source a second path. The
    // hard link is a second name for the same file, which resolving paths cannot reveal; only the
    // file's identity on disk can.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("sub/up")));
    ASSERT_EQ(::link(QFile::encodeName(source).constData(),
                     QFile::encodeName(dir.filePath("hard.mp4")).constData()), 0);

    EXPECT_TRUE(ExportFolder::sameFile(source, dir.path() + "/sub/../rec_1.mp4"));
    EXPECT_TRUE(ExportFolder::sameFile(source, dir.filePath("sub/up/rec_1.mp4")));
    EXPECT_TRUE(ExportFolder::sameFile(source, dir.filePath("hard.mp4")));
    EXPECT_FALSE(ExportFolder::sameFile(source, dir.filePath("rec_2.mp4")));
    // Not there yet: compared through its folder.
    EXPECT_TRUE(ExportFolder::sameFile(dir.filePath("new.mp4"), dir.filePath("sub/up/new.mp4")));
}

TEST(ExportJobs, SnapshotsAreWholeJpegsOrNothing)
{
    QTemporaryDir dir;
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString target = dir.filePath("A_1_5.jpg");
    // The return value is the name actually stored, or an empty string when nothing was saved.
    ASSERT_EQ(ExportJobs::saveSnapshot(picture, target), target);
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(320, 180));
    // JPEG is lossy, so the red is checked against a threshold and not for exactly 255.
    EXPECT_GT(qRed(back.pixel(160, 90)), 200);

    EXPECT_TRUE(ExportJobs::saveSnapshot(QImage(), dir.filePath("empty.jpg")).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.jpg")));
    EXPECT_TRUE(ExportJobs::saveSnapshot(picture, dir.filePath("missing/B.jpg")).isEmpty());
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // after the two refused saves.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"A_1_5.jpg"}));
}

// The same channel at the same place twice: the second picture takes the
// next free name, the first stays as it was.
TEST(ExportJobs, ASnapshotNeverReplacesAnEarlierOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("A_1_5.jpg");
    touch(target);
    // With (1) taken as well, the search has to go on to (2), and the second save then finds (2)
    // taken and uses (3).
    touch(dir.filePath("A_1_5 (1).jpg"));
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    EXPECT_EQ(ExportJobs::saveSnapshot(picture, target), dir.filePath("A_1_5 (2).jpg"));
    EXPECT_EQ(ExportJobs::saveSnapshot(picture, target), dir.filePath("A_1_5 (3).jpg"));
    QFile first(target);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "x");
    EXPECT_EQ(QImageReader(dir.filePath("A_1_5 (3).jpg")).read().size(), QSize(64, 36));
    // Two touched files and two saved pictures; a fifth entry would be a leftover.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// A snapshot that does not fit: refused, and the earlier picture of its
// name whole.
TEST(ExportJobs, SnapshotOnAFullDiskKeepsTheEarlierPicture)
{
    exporttest::SmallDisk disk(64);
    if (disk.path().isEmpty())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const QString target = disk.path() + QStringLiteral("/A_1_5.jpg");
    // 20 bytes repeated 500 times make 10000, which fits on the 64 KiB disk and leaves too little
    // room for the noise picture.
    const QByteArray earlier = QByteArray("an earlier snapshot ").repeated(500);
    {
        // The inner scope closes the file, so its bytes are on the disk before the snapshot is
        // tried.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(earlier), earlier.size());
    }
    // Noise does not compress: far more than the disk holds.
    QImage picture(1280, 720, QImage::Format_RGB32);
    // The fixed start value gives the same picture on every run. Unsigned arithmetic wraps by
    // definition, and the shift drops the low bits, the least random ones of such a generator,
    // leaving 24 bits of colour.
    quint32 seed = 28;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    EXPECT_TRUE(ExportJobs::saveSnapshot(picture, target).isEmpty());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps 10000 bytes out of the failure message.
    EXPECT_TRUE(kept.readAll() == earlier);
    // The name was taken, so a new picture would have had a numbered one; the list shows that
    // neither that nor a hidden file stayed behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A_1_5.jpg")});
}

TEST(FfmpegProgress, BlocksOfKeyValueLines)
{
    // take returns true only for the progress line that closes a block; until then the figures are
    // gathered one by one. A line end is optional, and a line without an equals sign is passed
    // over.
    FfmpegProgress p;
    EXPECT_FALSE(p.take("frame=42\n"));
    EXPECT_FALSE(p.take("fps=120.5"));
    EXPECT_FALSE(p.take("out_time_us=1400000"));
    // ffmpeg reports out_time_ms in microseconds too, hence the same number; 1400000 is 1.4
    // seconds.
    EXPECT_FALSE(p.take("out_time_ms=1400000"));
    EXPECT_FALSE(p.take("speed=4.01x"));
    EXPECT_FALSE(p.take("garbage without equals"));
    EXPECT_TRUE(p.take("progress=continue"));
    EXPECT_EQ(p.frame, 42);
    EXPECT_DOUBLE_EQ(p.fps, 120.5);
    EXPECT_EQ(p.outTimeUs, 1400000);
    EXPECT_EQ(p.speed, "4.01x");
    EXPECT_FALSE(p.end);
    // The same object goes on to the next block, and end turns true only with progress=end.
    EXPECT_TRUE(p.take("progress=end"));
    EXPECT_TRUE(p.end);
}

}  // namespace
