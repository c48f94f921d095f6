// The playback engine with real libvlc on a private X server: recordings
// made by ffmpeg play into three native widgets, and what the surfaces show
// is read back from the screen (the frame code and channel marker of the
// fixtures, see EngineFixtures.h).  Screenshots go to $HMX_SHOT_DIR when set.

#include "EngineFixtures.h"
#include "MediaTools.h"
#include "VLCComponent.h"
#include "VlcApi.h"

#include "DBG.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

using enginetest::Reading;

constexpr int kClipSeconds = 8;
constexpr int kClipMs = kClipSeconds * 1000;
constexpr int kPictureWaitMs = 10000;

// The engine's signals in the order they reach the GUI thread.  Connected
// like the controller's slots (automatic type), so that signals from
// libvlc's and the worker's threads arrive queued, as they do in the viewer.
class SignalLog : public QObject
{
public:
    explicit SignalLog(VLCComponent* engine)
    {
        // What the controller's open of the neighbour recording will find.
        connect(engine, &VLCComponent::send_GoNext, this, [this] {
            lines << "GoNext";
            stateOnNeighbour = VLCComponent::currentState;
        });
        connect(engine, &VLCComponent::send_GoBack, this, [this] {
            lines << "GoBack";
            stateOnNeighbour = VLCComponent::currentState;
        });
        connect(engine, &VLCComponent::send_setLogo, this,
                [this](bool on) { lines << QStringLiteral("Logo:%1").arg(on); });
        connect(engine, &VLCComponent::send_setBlockEvent, this,
                [this](bool on) { lines << QStringLiteral("Block:%1").arg(on); });
        connect(engine, &VLCComponent::send_playNow, this, [this] { lines << "PlayNow"; });
    }
    bool has(const QString& line) const { return lines.contains(line); }
    QStringList lines;
    int stateOnNeighbour = 0;
};

bool waitFor(const std::function<bool()>& condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

bool logHas(const QString& text)
{
    for (const QString& line : ViewerTestEnv::logLines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewerTestEnv::clearLog();
        window.reset(new QWidget);
        window->setWindowTitle(QStringLiteral("engine test"));
        window->setGeometry(0, 0, 1500, 300);
        // Each video widget fills a surface of its own, as in the viewer's
        // main and sub windows (the engine sizes it to its parent's width).
        for (int i = 0; i < 3; ++i) {
            QWidget* surface = new QWidget(window.get());
            surface->setGeometry(10 + i * 490, 10, 480, 270);
            surfaces[i] = new QWidget(surface);
            surfaces[i]->setGeometry(0, 0, 480, 270);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        engine.reset(new VLCComponent);
        ASSERT_EQ(VLCComponent::currentState, EngineState::Initialised);
        ASSERT_NE(engine->playerAt(0), nullptr) << "libvlc could not be set up";
        for (int i = 0; i < 3; ++i)
            engine->SetVideoWindow(i, surfaces[i]);
        log.reset(new SignalLog(engine.get()));
    }

    void TearDown() override
    {
        const int state = VLCComponent::currentState;
        if (state != EngineState::Stopped && state != EngineState::Initialised) {
            engine->Stop(StopReason::NewFile);
            VLCComponent::waitForStopped();
        }
        log.reset();
        engine.reset();
        window.reset();
    }

    QString fixture(const std::function<QString(QString*)>& make)
    {
        QString error;
        const QString path = make(&error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        return path;
    }
    QString threeTrackMp4()
    {
        return fixture([](QString* e) { return enginetest::threeTrackMp4(kClipSeconds, e); });
    }
    QString threeTrackAvi()
    {
        return fixture([](QString* e) { return enginetest::threeTrackAvi(kClipSeconds, e); });
    }
    QString channelClip(int channel)
    {
        return fixture(
            [=](QString* e) { return enginetest::channelClip(channel, kClipSeconds, e); });
    }

    // What the three surfaces show, from one grab of the screen.
    std::array<Reading, 3> readSurfaces(QImage* shot = nullptr)
    {
        const QImage screen = enginetest::grabScreen();
        if (shot)
            *shot = screen;
        std::array<Reading, 3> out;
        for (int i = 0; i < 3; ++i) {
            const QRect area(surfaces[i]->mapToGlobal(QPoint(0, 0)), surfaces[i]->size());
            out[i] = enginetest::readPicture(screen, area);
        }
        return out;
    }

    // Waits until surfaces 0 .. n-1 show the given channels; false on time-out.
    bool waitForChannels(const QList<int>& channels, std::array<Reading, 3>* seen = nullptr,
                         QImage* shot = nullptr)
    {
        std::array<Reading, 3> last;
        const bool ok = waitFor(
            [&] {
                last = readSurfaces(shot);
                for (int i = 0; i < channels.size(); ++i) {
                    if (!last[i].valid() || last[i].channel != channels[i])
                        return false;
                }
                return true;
            },
            kPictureWaitMs);
        if (seen)
            *seen = last;
        return ok;
    }

    void saveShot(const QImage& shot, const QString& name)
    {
        const QByteArray dir = qgetenv("HMX_SHOT_DIR");
        if (dir.isEmpty() || shot.isNull())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Binds and starts a recording and waits for its first picture.
    bool start(const QString& path, int channels, double length)
    {
        const QByteArray file = path.toUtf8();
        log->lines.clear();
        engine->CheckMp4(file.constData());
        engine->SetFile(file.constData(), channels, length);
        if (VLCComponent::currentState != EngineState::MediaSet)
            return false;
        if (engine->Play() != 0)
            return false;
        return waitFor([&] { return log->has("PlayNow"); }, kPictureWaitMs)
               && VLCComponent::currentState == EngineState::Playing;
    }

    // Waits until surfaces 0 .. count-1 all show a frame for which `test` holds
    // (after a seek each player settles in its own time).
    bool waitForAll(int count, const std::function<bool(int)>& test, int ms = kPictureWaitMs,
                    std::array<Reading, 3>* seen = nullptr)
    {
        std::array<Reading, 3> r;
        const bool ok = waitFor(
            [&] {
                r = readSurfaces();
                for (int i = 0; i < count; ++i) {
                    if (r[i].frame < 0 || !test(r[i].frame))
                        return false;
                }
                return true;
            },
            ms);
        if (seen)
            *seen = r;
        return ok;
    }

    // libvlc's view of the players, for failure messages.
    std::string playerStates()
    {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            libvlc_media_player_t* p = engine->playerAt(i);
            out += " [player " + std::to_string(i) + ": state "
                   + std::to_string(libvlc_media_player_get_state(p)) + ", "
                   + std::to_string(libvlc_media_player_get_time(p)) + " ms, rate "
                   + std::to_string(libvlc_media_player_get_rate(p)) + "]";
        }
        return out;
    }

    // The frame surface 0 shows, -1 when none reads.
    int frameOf(int surface = 0) { return readSurfaces()[surface].frame; }

    // Waits until the engine has done the moves it was asked for.
    bool waitForMove() { return waitFor([&] { return !engine->isMoving(); }, kPictureWaitMs); }

    // Waits until surface 0 shows a frame for which `test` holds.
    bool waitForFrame(const std::function<bool(int)>& test, int ms = kPictureWaitMs)
    {
        return waitFor(
            [&] {
                const int f = frameOf();
                return f >= 0 && test(f);
            },
            ms);
    }

    std::unique_ptr<QWidget> window;
    std::array<QWidget*, 3> surfaces{};
    std::unique_ptr<VLCComponent> engine;
    std::unique_ptr<SignalLog> log;
};

// --- names and binding ----------------------------------------------------

TEST_F(EngineTest, SiblingNamesAreRecognisedCaseSensitively)
{
    const struct { const char* path; bool sibling; } cases[] = {
        {"/cards/A/TRIP_0001_1.mp4", true},
        {"/cards/A/TRIP_0001_2.mp4", true},
        {"/cards/A/TRIP_0001_3.mp4", true},
        {"TRIP_0001_3.mp4", true},
        {"/cards/A/TRIP_0001_4.mp4", false},
        {"/cards/A/TRIP_0001_1.MP4", false},    // upper case is not a sibling
        {"/cards/A/TRIP_0001_1.Mp4", false},
        {"/cards/A/TRIP_0001_1.avi", false},
        {"/cards/A/TRIP_0001_1.mp4.part", false},
        {"/cards/A/TRIP_0001-1.mp4", false},
        {"/cards/x_1.mp4/TRIP_0001.avi", false},  // the folder does not count
        {"/cards/A/TRIP_0001.mp4", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(engine->CheckMp4(c.path), c.sibling);
    }
}

TEST_F(EngineTest, SiblingFilesAreBoundInSuffixOrder)
{
    const struct {
        const char* name;
        QList<int> present;   // channels whose file exists
        const char* given;    // the file the recording list chose
        int givenCount;       // channel count from the description
        int players;          // players in use afterwards
        QList<int> bound;     // channel file of player 0, 1, 2
    } cases[] = {
        {"all three, the third chosen", {1, 2, 3}, "TRIP_0001_3.mp4", 1, 3, {1, 2, 3}},
        {"second alone", {2}, "TRIP_0001_2.mp4", 1, 1, {2}},
        {"second missing", {1, 3}, "TRIP_0001_1.mp4", 1, 2, {1, 3}},
        {"none left", {}, "TRIP_0001_2.mp4", 2, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/siblings-XXXXXX"));
        QString error;
        const QStringList files
            = enginetest::linkSiblings(folder.path(), QStringLiteral("TRIP_0001"), c.present,
                                       kClipSeconds, &error);
        ASSERT_EQ(files.size(), c.present.size()) << error.toStdString();
        const QByteArray given
            = (folder.path() + QLatin1Char('/') + QLatin1String(c.given)).toUtf8();

        ASSERT_TRUE(engine->CheckMp4(given.constData()));
        engine->SetFile(given.constData(), c.givenCount, kClipMs);
        EXPECT_EQ(VLCComponent::currentState, EngineState::MediaSet);
        EXPECT_EQ(engine->GetMp4ChNum(), c.players);
        for (int k = 0; k < 3; ++k) {
            const QString want
                = k < c.bound.size()
                      ? QStringLiteral("%1/TRIP_0001_%2.mp4").arg(folder.path()).arg(c.bound[k])
                      : QString();
            if (want.isEmpty() && k > 0)
                continue;  // a player not in use keeps what it had
            EXPECT_TRUE(waitFor(
                [&] { return VlcApi::mediaPath(engine->playerAt(k)) == want; }, 3000))
                << "player " << k << " has " << VlcApi::mediaPath(engine->playerAt(k)).toStdString()
                << ", expected " << want.toStdString();
        }
    }
}

// --- playing into three widgets -------------------------------------------

struct Layout
{
    const char* name;
    int kind;  // 0 three-track MP4, 1 three-track AVI, 2 sibling files
    bool sound;
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

class ThreeChannelTest : public EngineTest, public ::testing::WithParamInterface<Layout>
{
};

TEST_P(ThreeChannelTest, EachSurfaceShowsItsChannelInStep)
{
    const Layout layout = GetParam();
    QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/rec-XXXXXX"));
    QString path;
    if (layout.kind == 0)
        path = threeTrackMp4();
    else if (layout.kind == 1)
        path = threeTrackAvi();
    else
        path = fixture([&](QString* e) {
            const QStringList files = enginetest::linkSiblings(
                folder.path(), QStringLiteral("20240101_101010_INF"), {1, 2, 3}, kClipSeconds, e);
            return files.size() == 3 ? files[1] : QString();  // the list chose the second
        });
    ASSERT_FALSE(path.isEmpty());

    // The engine gives the widgets of players 1 and 2 their surface's width.
    surfaces[1]->setGeometry(7, 9, 200, 270);
    surfaces[2]->setGeometry(7, 9, 200, 270);
    ASSERT_TRUE(start(path, layout.kind == 2 ? 1 : 3, kClipMs));
    EXPECT_EQ(engine->GetMp4ChNum(), 3);
    EXPECT_EQ(surfaces[1]->geometry(), QRect(0, 0, 480, 270));
    EXPECT_EQ(surfaces[2]->geometry(), QRect(0, 0, 480, 270));
    for (QWidget* w : surfaces)
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(log->lines.mid(0, 4), (QStringList{"Block:1", "Block:0", "Logo:0", "PlayNow"}))
        << log->lines.join(' ').toStdString();

    std::array<Reading, 3> seen;
    QImage shot;
    const bool shown = waitForChannels({1, 2, 3}, &seen, &shot);
    saveShot(shot, QStringLiteral("three-channels-%1").arg(QLatin1String(layout.name)));
    ASSERT_TRUE(shown) << "surfaces show channels " << seen[0].channel << " " << seen[1].channel
                       << " " << seen[2].channel;

    // In step, once the start has settled: over a second of grabs the three
    // frame numbers stay within a frame or two of each other (the benchmark
    // measures it finely), and the picture moves on.
    QTest::qWait(500);
    const int first = frameOf();
    int worst = 0, grabs = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        const auto r = readSurfaces();
        if (r[0].frame >= 0 && r[1].frame >= 0 && r[2].frame >= 0) {
            ++grabs;
            worst = std::max({worst, std::abs(r[0].frame - r[1].frame),
                              std::abs(r[0].frame - r[2].frame)});
        }
        QTest::qWait(20);
    }
    EXPECT_GT(grabs, 5);
    EXPECT_LE(worst, 2) << "channels apart by " << worst << " frames";
    EXPECT_GT(frameOf(), first + 15);

    // Only player 0 plays sound; player i shows video track i.
    if (layout.sound) {
        EXPECT_GE(VlcApi::audioTrack(engine->playerAt(0)), 0);
    }
    EXPECT_EQ(VlcApi::audioTrack(engine->playerAt(1)), -1);
    EXPECT_EQ(VlcApi::audioTrack(engine->playerAt(2)), -1);
    if (layout.kind != 2) {
        const QVector<int> ids = VlcApi::videoTrackIds(engine->playerAt(0));
        ASSERT_EQ(ids.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(libvlc_video_get_track(engine->playerAt(i)), ids[i]) << "player " << i;
    }
    // No player is left held at its start.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(libvlc_media_player_get_state(engine->playerAt(i)), libvlc_Playing)
            << "player " << i << playerStates();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ThreeChannelTest,
                         ::testing::Values(Layout{"mp4", 0, true}, Layout{"avi", 1, false},
                                           Layout{"siblings", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every start of a file with several video tracks, not only the first of
// the engine: 3.0 starts each player on the first track and, once the
// players have run before, took an early switch back or ended the player.
TEST_F(EngineTest, EveryStartShowsEachChannelOnItsOwnSurface)
{
    // 1080p, as cameras record: at 640x360 the old switch mostly held.
    const struct { const char* name; QString path; } cases[] = {
        {"mp4", fixture([](QString* e) { return enginetest::threeTrackMp4(kClipSeconds, e, true); })},
        {"avi", fixture([](QString* e) { return enginetest::threeTrackAvi(kClipSeconds, e, true); })},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(c.name) + " start " + std::to_string(run + 1));
            ASSERT_TRUE(start(c.path, 3, kClipMs)) << playerStates();
            QStringList foreign;
            std::array<Reading, 3> seen;
            const bool shown = waitFor(
                [&] {
                    seen = readSurfaces();
                    bool all = true;
                    for (int i = 0; i < 3; ++i) {
                        if (seen[i].valid() && seen[i].channel != i + 1)
                            foreign << QStringLiteral("surface %1 showed channel %2")
                                           .arg(i + 1)
                                           .arg(seen[i].channel);
                        all = all && seen[i].valid() && seen[i].channel == i + 1
                              && seen[i].frame < enginetest::kFps;
                    }
                    return all;
                },
                kPictureWaitMs);
            EXPECT_TRUE(shown) << "surfaces show channels " << seen[0].channel << " "
                               << seen[1].channel << " " << seen[2].channel << playerStates();
            EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QStringLiteral("; ")).toStdString();
            const QVector<int> ids = VlcApi::videoTrackIds(engine->playerAt(0));
            ASSERT_EQ(ids.size(), 3);
            // Still there a second later: no player ended or went back.
            QTest::qWait(1000);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(libvlc_video_get_track(engine->playerAt(i)), ids[i]) << "player " << i;
                EXPECT_EQ(libvlc_media_player_get_state(engine->playerAt(i)), libvlc_Playing)
                    << "player " << i << playerStates();
            }
            const auto later = readSurfaces();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(later[i].channel, i + 1) << "surface " << i + 1;
            engine->Stop(StopReason::NewFile);
            ASSERT_TRUE(VLCComponent::waitForStopped());
        }
    }
}

// An open shows each channel's pictures once, in order, and plays on: the
// channels start in step without being moved back to a common time (which
// showed the first frames, went back to the start and stood still).
TEST_F(EngineTest, AnOpenPlaysOnFromItsFirstPictureWithoutGoingBack)
{
    QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/open-XXXXXX"));
    const struct { const char* name; QString path; int channels; } cases[] = {
        {"mp4", threeTrackMp4(), 3},
        {"avi", threeTrackAvi(), 3},
        {"siblings", fixture([&](QString* e) {
             return enginetest::linkSiblings(folder.path(), QStringLiteral("20240101_101010_INF"),
                                             {1, 2, 3}, kClipSeconds, e)
                 .value(0);
         }),
         1},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::string(c.name) + " open " + std::to_string(run + 1));
            const int failuresBefore
                = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
            ViewerTestEnv::clearLog();
            ASSERT_TRUE(start(c.path, c.channels, kClipMs)) << playerStates();
            // Every reading of each surface's own channel, from its first
            // picture (a surface keeps the last one of the open before until
            // then) until all three have played a second and a half.
            std::array<QList<int>, 3> seen;
            QElapsedTimer sinceAll;
            waitFor(
                [&] {
                    const auto r = readSurfaces();
                    bool all = true;
                    for (int i = 0; i < 3; ++i) {
                        const bool fresh = !seen[i].isEmpty() || r[i].frame < enginetest::kFps;
                        if (r[i].valid() && r[i].channel == i + 1 && fresh
                            && (seen[i].isEmpty() || seen[i].last() != r[i].frame))
                            seen[i] << r[i].frame;
                        all = all && !seen[i].isEmpty();
                    }
                    if (all && !sinceAll.isValid())
                        sinceAll.start();
                    return sinceAll.isValid() && sinceAll.elapsed() > 1500;
                },
                kPictureWaitMs);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE("surface " + std::to_string(i + 1));
                ASSERT_FALSE(seen[i].isEmpty()) << "no picture" << playerStates();
                QStringList frames;
                for (int f : seen[i])
                    frames << QString::number(f);
                for (int k = 1; k < seen[i].size(); ++k)
                    EXPECT_GT(seen[i][k], seen[i][k - 1])
                        << "went back: " << frames.join(' ').toStdString();
                EXPECT_GE(seen[i].last(), seen[i].first() + 30)
                    << "plays on: " << frames.join(' ').toStdString();
            }
            // Nothing was sought to bring the channels together.
            QStringList timeline;
            for (const QString& line : ViewerTestEnv::logLines()) {
                EXPECT_FALSE(line.contains(QLatin1String("sought to"))) << line.toStdString();
                if (line.contains(QLatin1String("[VLCComponent] +")))
                    timeline << line;
            }
            if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count()
                > failuresBefore)
                ADD_FAILURE() << "the engine's timeline:\n" << timeline.join('\n').toStdString();
            engine->Stop(StopReason::NewFile);
            ASSERT_TRUE(VLCComponent::waitForStopped());
        }
    }
}

// A channel that cannot play holds the others' start up no longer than it
// takes to tell, and a recording shorter than what libvlc reads ahead still
// starts and ends.
TEST_F(EngineTest, AnOpenGoesOnWithoutAChannelThatCannotPlay)
{
    QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/broken-XXXXXX"));
    QString error;
    QStringList files = enginetest::linkSiblings(folder.path(), QStringLiteral("TRIP_0004"),
                                                 {1, 3}, kClipSeconds, &error);
    ASSERT_EQ(files.size(), 2) << error.toStdString();
    {
        QFile broken(folder.path() + QStringLiteral("/TRIP_0004_2.mp4"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, '\x5a'));
    }
    ASSERT_TRUE(start(files[0], 1, kClipMs)) << playerStates();
    EXPECT_EQ(engine->GetMp4ChNum(), 3);
    std::array<Reading, 3> seen;
    EXPECT_TRUE(waitFor(
        [&] {
            seen = readSurfaces();
            return seen[0].channel == 1 && seen[2].channel == 3 && seen[0].frame > 15;
        },
        kPictureWaitMs))
        << "surfaces show channels " << seen[0].channel << " " << seen[2].channel;
    EXPECT_TRUE(logHas(QStringLiteral("player 1 reported an error")));
    EXPECT_TRUE(logHas(QStringLiteral("every player holds at its first picture")));
    EXPECT_FALSE(logHas(QStringLiteral("in time, all run")));
    engine->Stop(StopReason::NewFile);
    ASSERT_TRUE(VLCComponent::waitForStopped());

    // A fifth of a second of three tracks: it shows its pictures and ends.
    const QString shortFile = folder.path() + QStringLiteral("/short.mp4");
    ASSERT_EQ(hmxtest::RunFfmpeg({"-i", threeTrackMp4().toStdString(), "-map", "0", "-c", "copy",
                                  "-t", "0.2", "-f", "mp4", shortFile.toStdString()}),
              "");
    ASSERT_TRUE(start(shortFile, 3, 200)) << playerStates();
    EXPECT_TRUE(waitFor([&] { return log->has("GoNext"); }, kPictureWaitMs))
        << log->lines.join(' ').toStdString();
    EXPECT_TRUE(VLCComponent::waitForStopped());
}

TEST_F(EngineTest, SnapshotsAreWrittenPerChannelAndFailWithoutPicture)
{
    const QString path = threeTrackMp4();
    ASSERT_TRUE(start(path, 3, kClipMs));
    ASSERT_TRUE(waitForChannels({1, 2, 3}));

    const QString folder = ViewerTestEnv::rootPath() + QStringLiteral("/Snapshot");
    QDir().mkpath(folder);
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        const QString file = folder + QStringLiteral("/%1.png").arg(ch);
        ASSERT_EQ(engine->GetImage(ch, file.toUtf8().constData()), 0);
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1920, 1080));
        const Reading r = enginetest::readPicture(image);
        EXPECT_EQ(r.channel, ch + 1);
        EXPECT_GE(r.frame, 0);
        if (ch == 0)
            saveShot(image, QStringLiteral("snapshot-channel-1"));
    }
    EXPECT_NE(engine->GetImage(3, (folder + "/3.png").toUtf8().constData()), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "/3.png"));

    // A one-channel recording: player 2 has no picture, so no file.
    engine->Stop(StopReason::NewFile);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    const QString single = channelClip(2);
    ASSERT_TRUE(start(single, 1, kClipMs));
    const QString none = folder + QStringLiteral("/2.png");
    EXPECT_NE(engine->GetImage(2, none.toUtf8().constData()), 0);
    EXPECT_FALSE(QFileInfo::exists(none));
}

// --- jumps, speed -----------------------------------------------------------

TEST_F(EngineTest, JumpsStopAtTheBoundsAndKeepThePausedState)
{
    const QString path = threeTrackMp4();

    // Five seconds back at 3000 ms: every player at 0, state Paused, running.
    ASSERT_TRUE(start(path, 3, kClipMs));
    ASSERT_TRUE(waitForChannels({1, 2, 3}));
    engine->Seek(3000);
    EXPECT_EQ(engine->VLCGetCurrentTime(), 3000) << "the time of a move under way";
    ASSERT_TRUE(waitForMove());
    ASSERT_TRUE(waitForAll(3, [](int f) { return f >= 88; }, kPictureWaitMs));
    engine->Rewind(5000);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    EXPECT_EQ(engine->VLCGetCurrentTime(), 0);
    ASSERT_TRUE(waitForMove());
    std::array<Reading, 3> atStart;
    ASSERT_TRUE(waitForAll(3, [](int f) { return f < 60; }, kPictureWaitMs, &atStart))
        << atStart[0].frame << " " << atStart[1].frame << " " << atStart[2].frame;
    ASSERT_TRUE(waitForFrame([&](int f) { return f > atStart[0].frame + 10; }))
        << "the players should keep running";
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);

    // Forward(-1) lets them run again with state Playing.
    engine->Forward(-1);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);

    // A jump while paused moves the picture and leaves it paused.
    engine->Pause();
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    QTest::qWait(300);
    // The jump starts from player 0's time, not from the picture: 3.0
    // updates that time in steps of 250 ms or more, and under load it can
    // trail the picture by seconds.
    const double from = engine->VLCGetCurrentTime();
    engine->Forward(2000);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    const int target = int((from + 2000) * enginetest::kFps / 1000);
    std::array<Reading, 3> jumped;
    ASSERT_TRUE(waitForAll(3, [&](int f) { return f >= target - 10 && f <= target + 20; },
                           kPictureWaitMs, &jumped))
        << "jumped from " << from << " ms, shows " << jumped[0].frame << " " << jumped[1].frame
        << " " << jumped[2].frame << playerStates();
    QTest::qWait(300);
    const int moved = frameOf();
    QTest::qWait(500);
    EXPECT_EQ(frameOf(), moved) << "still paused";
    std::array<Reading, 3> pausedView = readSurfaces();
    for (const Reading& r : pausedView)
        EXPECT_EQ(r.frame, moved);

    // Frame steps move every channel together.  3.0 shows the first step
    // after a jump while paused only with the second, though under load not
    // on every player, so one can be a frame ahead.
    for (int step = 0; step < 3; ++step) {
        engine->NextFrame();
        QTest::qWait(300);
    }
    std::array<Reading, 3> stepped;
    EXPECT_TRUE(waitForAll(3, [&](int f) { return f > moved && f <= moved + 4; }, 3000,
                           &stepped))
        << "from " << moved << " to " << stepped[0].frame << " " << stepped[1].frame << " "
        << stepped[2].frame;
    QTest::qWait(300);
    stepped = readSurfaces();
    const auto [low, high] = std::minmax({stepped[0].frame, stepped[1].frame, stepped[2].frame});
    EXPECT_LE(high - low, 1) << stepped[0].frame << " " << stepped[1].frame << " "
                             << stepped[2].frame;
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    engine->Resume();
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);

    // Five seconds forward at 2000 ms before the end: every player at the
    // end, state Paused, then the media ends by itself and asks for the next.
    engine->Seek(kClipMs - 2000);
    ASSERT_TRUE(waitFor([&] { return engine->VLCGetCurrentTime() >= kClipMs - 2100; }, 3000));
    log->lines.clear();
    engine->Forward(5000);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    ASSERT_TRUE(waitFor([&] { return log->has("GoNext"); }, 2000));
    EXPECT_EQ(log->lines, (QStringList{"GoNext", "Block:1"}));
    EXPECT_EQ(log->stateOnNeighbour, EngineState::Stopped);
}

TEST_F(EngineTest, ForwardWithoutLengthGoesToTheStartPaused)
{
    // The container library could not read the length (0): every forward
    // jump lands at 0.
    const QString path = channelClip(1);
    ASSERT_TRUE(start(path, 1, 0));
    ASSERT_TRUE(waitForFrame([](int f) { return f > 45; }));
    engine->Forward(1000);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    EXPECT_TRUE(waitForFrame([](int f) { return f < 20; })) << frameOf();
}

TEST_F(EngineTest, RateChangeGoesBackOneSecondButNotBelowZero)
{
    const QString path = threeTrackMp4();
    ASSERT_TRUE(start(path, 3, kClipMs));
    ASSERT_TRUE(waitForChannels({1, 2, 3}));
    ASSERT_TRUE(waitForFrame([](int f) { return f >= 30; }));
    // One second back from the 400 ms that a seek still under way goes to.
    engine->Seek(400);
    engine->SetSpeed(0.5);
    EXPECT_EQ(engine->VLCGetCurrentTime(), 0);
    ASSERT_TRUE(waitForMove());
    ASSERT_TRUE(waitForFrame([](int f) { return f < 25; }, 3000)) << frameOf();
    // The rate comes back after the seek made at 1.0, and the picture moves
    // on at it (3.0 stalls for seconds after a seek made below 1.0).
    ASSERT_TRUE(waitFor(
        [&] {
            for (int i = 0; i < 3; ++i) {
                if (libvlc_media_player_get_rate(engine->playerAt(i)) != 0.5f)
                    return false;
            }
            return true;
        },
        2000));
    const int f0 = frameOf();
    ASSERT_TRUE(waitForFrame([&](int f) { return f > f0 + 5; }, 2000)) << "stalled at " << f0;

    // At 0.5 a seek still answers quickly; the channels stay together.
    engine->Seek(3000);
    ASSERT_TRUE(waitForAll(3, [](int f) { return f >= 88 && f < 120; }, 2000)) << frameOf();
    QTest::qWait(300);
    const std::array<Reading, 3> r = readSurfaces();
    EXPECT_LE(std::abs(r[0].frame - r[1].frame), 2);
    EXPECT_LE(std::abs(r[0].frame - r[2].frame), 2);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);
}

// --- stopping ---------------------------------------------------------------

TEST_F(EngineTest, StopReasonsDecideWhatFollows)
{
    const struct {
        const char* name;
        int reason;
        bool paused;
        QStringList after;  // signals after Stop(), in order
    } cases[] = {
        {"another file", StopReason::NewFile, false, {"Logo:1", "Block:1"}},
        {"user stop", StopReason::UserStop, false, {"Logo:1", "Block:1", "Logo:1", "Block:0"}},
        {"user stop from paused", StopReason::UserStop, true,
         {"Logo:1", "Block:1", "Logo:1", "Block:0"}},
        {"plain", StopReason::Plain, false, {"Logo:1", "Block:1", "Block:0"}},
        {"file removed", StopReason::FileRemoved, false, {"Logo:1", "Block:1"}},
        {"back past the start", StopReason::BackPastStart, false,
         {"Logo:1", "Block:1", "GoBack", "Block:1"}},
    };
    const QString path = threeTrackMp4();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start(path, 3, kClipMs));
        if (c.paused) {
            // The hard case of 3.0: slow rate, paused, then sought.
            engine->SetSpeed(0.5);
            QTest::qWait(400);
            engine->Pause();
            QTest::qWait(200);
            engine->Seek(2000);
            QTest::qWait(200);
        }
        log->lines.clear();
        EXPECT_EQ(VLCComponent::esTrackNum, 4) << "three video streams and the sound";
        engine->Stop(c.reason);
        EXPECT_EQ(VLCComponent::currentState, EngineState::StopRequested) << "Stop only asks";
        EXPECT_EQ(VLCComponent::isClick, c.reason);
        ASSERT_TRUE(VLCComponent::waitForStopped());
        EXPECT_EQ(VLCComponent::esTrackNum, 0);
        QTest::qWait(100);  // queued signals
        EXPECT_EQ(log->lines, c.after) << log->lines.join(' ').toStdString();
        if (c.reason == StopReason::BackPastStart) {
            EXPECT_EQ(log->stateOnNeighbour, EngineState::Stopped);
        }
        if (c.reason == StopReason::FileRemoved) {
            EXPECT_TRUE(VlcApi::mediaPath(engine->playerAt(0)).isEmpty());
        }
        if (c.paused) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(libvlc_media_player_get_rate(engine->playerAt(i)), 1.0f) << i;
        }
        log->lines.clear();
    }
}

TEST_F(EngineTest, RewindPastTheStartStopsAndAsksForThePrevious)
{
    const QString path = channelClip(1);
    ASSERT_TRUE(start(path, 1, kClipMs));
    engine->Pause();
    log->lines.clear();
    engine->Rewind(-1);
    EXPECT_EQ(VLCComponent::isClick, StopReason::BackPastStart);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    ASSERT_TRUE(waitFor([&] { return log->has("GoBack"); }, 2000));
    EXPECT_EQ(log->lines, (QStringList{"Logo:1", "Block:1", "GoBack", "Block:1"}));
}

TEST_F(EngineTest, EndOfMediaAsksForTheNextRecording)
{
    const QString path = threeTrackMp4();
    ASSERT_TRUE(start(path, 3, kClipMs));
    engine->Seek(kClipMs - 1000);
    log->lines.clear();
    ASSERT_TRUE(waitFor([&] { return VLCComponent::currentState == EngineState::Stopped; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(log->lines, (QStringList{"GoNext", "Block:1"}));
    EXPECT_TRUE(logHas(QStringLiteral("playback ended: end of the recording")));

    // The next recording binds and plays on the same engine.
    ASSERT_TRUE(start(path, 3, kClipMs));
    EXPECT_TRUE(waitForChannels({1, 2, 3}));
}

TEST_F(EngineTest, WaitForStoppedIsBoundedAndLogged)
{
    const QString path = channelClip(1);
    ASSERT_TRUE(start(path, 1, kClipMs));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(VLCComponent::waitForStopped(300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(logHas(QStringLiteral("[VLCComponent]: not stopped after 300 ms (state 5)")));

    engine->Stop(StopReason::Plain);
    EXPECT_TRUE(VLCComponent::waitForStopped());
}

// --- bad input ----------------------------------------------------------------

TEST_F(EngineTest, RecordingsWithoutPictureEndCleanly)
{
    QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/bad-XXXXXX"));
    const QString garbage = folder.path() + QStringLiteral("/20240101_101010_INF.mp4");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(200000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) >> 3);
        f.write(bytes);
    }
    const struct {
        const char* name;
        QString path;
        const char* logLine;
    } cases[] = {
        // Opened by libvlc's fallback demuxer: it ends at once or has no video.
        {"not a recording", garbage, "playback ended: "},
        {"sound only", fixture([](QString* e) { return enginetest::soundOnlyMp4(3, e); }),
         "playback ended: the recording has no video track"},
        {"video no decoder knows",
         fixture([](QString* e) { return enginetest::unknownCodecAvi(kClipSeconds, e); }),
         "playback ended: no picture from the recording"},
        {"missing file", folder.path() + QStringLiteral("/gone.avi"),
         "playback ended: libvlc reported an error"},
        {"missing siblings", folder.path() + QStringLiteral("/TRIP_0009_2.mp4"),
         "playback ended: nothing bound to play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerTestEnv::clearLog();
        log->lines.clear();
        const QByteArray file = c.path.toUtf8();
        engine->CheckMp4(file.constData());
        engine->SetFile(file.constData(), 1, 3000);
        ASSERT_EQ(engine->Play(), 0);
        // Within the watchdog's time and a margin: Stopped, the next recording
        // asked for, never a picture.
        ASSERT_TRUE(waitFor([&] { return log->has("GoNext"); }, 8000))
            << log->lines.join(' ').toStdString();
        EXPECT_TRUE(VLCComponent::waitForStopped());
        EXPECT_FALSE(log->has("PlayNow"));
        EXPECT_TRUE(logHas(QString::fromLatin1(c.logLine)));
    }
}

TEST_F(EngineTest, RemovedFilesStopWithinTheBound)
{
    QTemporaryDir folder(ViewerTestEnv::rootPath() + QStringLiteral("/gone-XXXXXX"));
    QString error;
    const QStringList files = enginetest::linkSiblings(folder.path(), QStringLiteral("TRIP_0002"),
                                                       {1, 2, 3}, kClipSeconds, &error);
    ASSERT_EQ(files.size(), 3) << error.toStdString();
    ASSERT_TRUE(start(files[0], 1, kClipMs));
    ASSERT_TRUE(waitForChannels({1, 2, 3}));
    for (const QString& f : files)
        ASSERT_TRUE(QFile::remove(f));
    // The card is gone: the controller stops; nothing hangs.
    QTest::qWait(500);
    engine->Stop(StopReason::Plain);
    EXPECT_TRUE(VLCComponent::waitForStopped());

    // A sibling that is missing from the start: the others play.
    const QStringList two = enginetest::linkSiblings(folder.path(), QStringLiteral("TRIP_0003"),
                                                     {1, 3}, kClipSeconds, &error);
    ASSERT_EQ(two.size(), 2) << error.toStdString();
    ASSERT_TRUE(start(two[1], 1, kClipMs));
    EXPECT_EQ(engine->GetMp4ChNum(), 2);
    EXPECT_TRUE(waitForChannels({1, 3}));
}

}  // namespace
