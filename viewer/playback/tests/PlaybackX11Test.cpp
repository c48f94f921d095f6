// Recordings played through the controller into real video widgets on a
// private X server, with real libvlc: what the screen shows (screenshots
// taken with ImageMagick's import), pause, stops by reason, the end of a
// recording, and bad files.  The tracks' top thirds are red, lime and blue,
// so a screenshot tells which channel each widget shows.
// Screenshots are kept in $HMX_SHOT_DIR when it is set.

#include "ChartView.h"
#include "ControllerTestSupport.h"
#include "MapView.h"
#include "PlayerInterface.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace ControllerTestSupport;

enum class Colour { Red, Lime, Blue, Other };

const char* colourName(Colour c)
{
    switch (c) {
    case Colour::Red:
        return "red";
    case Colour::Lime:
        return "lime";
    case Colour::Blue:
        return "blue";
    default:
        return "other";
    }
}

Colour classify(QRgb mean)
{
    const int r = qRed(mean), g = qGreen(mean), b = qBlue(mean);
    if (r > 170 && g < 90 && b < 90)
        return Colour::Red;
    if (g > 170 && r < 90 && b < 90)
        return Colour::Lime;
    if (b > 170 && r < 90 && g < 90)
        return Colour::Blue;
    return Colour::Other;
}

QString shotDir()
{
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        return dir;
    }
    return QDir::tempPath();
}

// The whole screen, as the X server has it (libvlc's pictures included).
// The event loop runs meanwhile, so the controller's ticks go on.
QImage screenshot(const QString& name)
{
    const QString file = shotDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    waitUntil([&import] { return import.state() == QProcess::NotRunning; }, 10000);
    if (import.state() != QProcess::NotRunning || import.exitCode() != 0)
        return QImage();
    return QImage(file);
}

QRgb meanColour(const QImage& shot, const QRect& area)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : qRgb(0, 0, 0);
}

class Playback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        ViewerTestEnv::clearLog();
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("playback"));
        window->resize(3 * 330 + 10, 260);
        // Each video widget sits in a container of its own, as the scene
        // widgets of the main and the floating surfaces do.
        for (int i = 0; i < 3; ++i) {
            containers[i] = new QWidget(window.get());
            containers[i]->setGeometry(10 + 330 * i, 10, 320, 200);
            containers[i]->setStyleSheet(QStringLiteral("background: #404040;"));
            scenes[i] = new QWidget(containers[i]);
            scenes[i]->setGeometry(0, 0, 320, 180);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        ctrl = std::make_unique<PlayerInterface>(window.get());
        QObject::connect(ctrl.get(), &PlayerInterface::onSendShowWindow, ctrl.get(), [this](int count) {
            shownCounts.push_back(count);
            ctrl->setMainScreen(scenes[0]);
            ctrl->setSub1Screen(scenes[1]);
            ctrl->setSub2Screen(scenes[2]);
        });
        QObject::connect(ctrl.get(), &PlayerInterface::onSetBlockEvent, ctrl.get(),
                         [this](bool block) { blockEvents.push_back(block); });
        QObject::connect(ctrl.get(), &PlayerInterface::onSendLogoSet, ctrl.get(),
                         [this](bool logo) { logoEvents.push_back(logo); });
    }

    void TearDown() override
    {
        ctrl.reset();
        window.reset();
        resetShared();
    }

    // As the recording list does on a double click.
    void open(const QString& path)
    {
        PlayerInterface::playInfo.fileInfo = recordFor(path);
        ctrl->checkFileReady();
    }

    bool waitPlaying(int timeoutMs = 15000)
    {
        return waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, timeoutMs);
    }

    // The mean colour of the top band of scene widget i.
    Colour colourOf(const QImage& shot, int i)
    {
        const QWidget* w = scenes[i];
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        const QRect band(origin.x() + w->width() / 4, origin.y() + w->height() / 12, w->width() / 2,
                         w->height() / 6);
        return classify(meanColour(shot, band));
    }

    std::vector<Colour> colours(const QImage& shot, int count)
    {
        std::vector<Colour> out;
        for (int i = 0; i < count; ++i)
            out.push_back(colourOf(shot, i));
        return out;
    }

    // Screenshots until the widgets show the wanted colours (pictures come a
    // little after the engine reports them).
    std::vector<Colour> waitColours(const std::vector<Colour>& want, const QString& name, int timeoutMs = 6000)
    {
        std::vector<Colour> got;
        QElapsedTimer clock;
        clock.start();
        do {
            waitUntil([] { return false; }, 150);
            got = colours(screenshot(name), int(want.size()));
        } while (got != want && clock.elapsed() < timeoutMs);
        return got;
    }

    std::unique_ptr<QWidget> window;
    QWidget* containers[3] = {};
    QWidget* scenes[3] = {};
    std::unique_ptr<PlayerInterface> ctrl;
    std::vector<int> shownCounts;
    std::vector<bool> blockEvents;
    std::vector<bool> logoEvents;
};

std::vector<std::string> names(const std::vector<Colour>& colours)
{
    std::vector<std::string> out;
    for (Colour c : colours)
        out.push_back(colourName(c));
    return out;
}

struct ChannelCase
{
    const char* name;
    const char* recording;      // the file opened
    std::vector<const char*> others;  // made beside it first
    std::vector<int> shown;     // onSendShowWindow's counts, in order
    std::vector<Colour> colours;
    bool telemetry;
};

void PrintTo(const ChannelCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaybackChannels : public Playback, public ::testing::WithParamInterface<ChannelCase>
{
};

// One file with three video tracks (MP4, AVI) and per-camera sibling files
// play into as many widgets, channel i in widget i.
TEST_P(PlaybackChannels, EachChannelInItsWidget)
{
    const ChannelCase& c = GetParam();
    for (const char* other : c.others)
        ASSERT_FALSE(recording(other).isEmpty());
    const QString path = recording(c.recording);
    ASSERT_FALSE(path.isEmpty());
    QSignalSpy playData(ctrl.get(), &PlayerInterface::onSetPlayData);
    QSignalSpy playButton(ctrl.get(), &PlayerInterface::onSendSetPlayButton);

    open(path);
    ASSERT_TRUE(waitPlaying());
    EXPECT_EQ(shownCounts, c.shown);
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, int(c.colours.size()));
    EXPECT_EQ(VLCComponent::totalChNum, int(c.colours.size()));
    EXPECT_EQ(PlayerInterface::playInfo.hasTelemetry, c.telemetry);
    EXPECT_EQ(ChartView::chartData.size(), c.telemetry ? std::size_t(kTelemetryFrames) : 0u);
    EXPECT_GT(PlayerInterface::playInfo.totalTime, 1500);
    EXPECT_EQ(playData.count(), 1);
    EXPECT_EQ(playButton.count(), 1);
    EXPECT_EQ(PlayerInterface::playInfo.speedIndex, 2);

    const std::vector<Colour> got = waitColours(c.colours, QString::fromLatin1(c.name));
    EXPECT_EQ(names(got), names(c.colours));
    // The widgets of unused players stay without a picture.
    const QImage shot = screenshot(QString::fromLatin1(c.name) + QStringLiteral("_final"));
    for (int i = int(c.colours.size()); i < 3; ++i)
        EXPECT_EQ(colourOf(shot, i), Colour::Other) << "widget " << i;

    // The half-second tick moves the play time on.
    const double before = PlayerInterface::playInfo.currentTime;
    waitUntil([before] { return PlayerInterface::playInfo.currentTime > before + 400; }, 3000);
    EXPECT_GT(PlayerInterface::playInfo.currentTime, before + 400);
    EXPECT_GT(PlayerInterface::playInfo.position, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, PlaybackChannels,
    ::testing::Values(
        ChannelCase{"mp4_three_tracks", "camera3.mp4", {}, {3}, {Colour::Red, Colour::Lime, Colour::Blue}, true},
        ChannelCase{"avi_three_tracks", "camera3.avi", {}, {3}, {Colour::Red, Colour::Lime, Colour::Blue}, true},
        ChannelCase{"siblings_opened_by_the_second",
                    "sib/20230415_093012_INF_2.mp4",
                    {"sib/20230415_093012_INF_1.mp4", "sib/20230415_093012_INF_3.mp4"},
                    {1, 3},
                    {Colour::Red, Colour::Lime, Colour::Blue},
                    false},
        ChannelCase{"siblings_with_the_second_missing",
                    "gap/20230415_093012_INF_3.mp4",
                    {"gap/20230415_093012_INF_1.mp4"},
                    {1, 2},
                    {Colour::Red, Colour::Blue},
                    false},
        ChannelCase{"one_channel", "camera.mp4", {}, {1}, {Colour::Red}, true}),
    [](const ::testing::TestParamInfo<ChannelCase>& i) { return std::string(i.param.name); });

// Files the container library rejects or cannot describe still play, on
// one surface, with the engine's length.
TEST_F(Playback, UnreadableFilesStillPlayOnOneSurface)
{
    for (const char* name : {"rejected.mkv", "noheader.avi"}) {
        SCOPED_TRACE(name);
        const QString path = recording(name);
        ASSERT_FALSE(path.isEmpty());
        shownCounts.clear();
        open(path);
        ASSERT_TRUE(waitPlaying());
        EXPECT_EQ(shownCounts, std::vector<int>{1});
        EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 1);
        EXPECT_FALSE(PlayerInterface::playInfo.hasTelemetry);
        EXPECT_NEAR(PlayerInterface::playInfo.totalTime, 3000, 300) << "the engine's length";
        EXPECT_EQ(names(waitColours({Colour::Red}, QString::fromLatin1(name).replace('.', '_'))),
                  names({Colour::Red}));
        ctrl->onClickStop(true);
        ASSERT_TRUE(VLCComponent::waitForStopped());
    }
}

// Pause holds the picture and the time; play resumes both.
TEST_F(Playback, PauseAndResume)
{
    const QString path = recording("long.mp4");
    ASSERT_FALSE(path.isEmpty());
    open(path);
    ASSERT_TRUE(waitPlaying());
    waitUntil([] { return PlayerInterface::playInfo.currentTime > 1000; }, 5000);

    ctrl->onPause();
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    EXPECT_FALSE(ctrl->playTimer->isActive());
    waitUntil([] { return false; }, 500);
    const double t0 = ctrl->player->VLCGetCurrentTime();
    const QImage a = screenshot(QStringLiteral("paused_a")).copy(QRect(scenes[0]->mapToGlobal(QPoint()), scenes[0]->size()));
    waitUntil([] { return false; }, 800);
    const QImage b = screenshot(QStringLiteral("paused_b")).copy(QRect(scenes[0]->mapToGlobal(QPoint()), scenes[0]->size()));
    EXPECT_EQ(ctrl->player->VLCGetCurrentTime(), t0);
    EXPECT_EQ(a, b) << "the picture holds while paused";
    EXPECT_EQ(colourOf(screenshot(QStringLiteral("paused_c")), 0), Colour::Red);

    ctrl->onPlay();
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);
    EXPECT_TRUE(ctrl->playTimer->isActive());
    EXPECT_TRUE(waitUntil([t0, this] { return ctrl->player->VLCGetCurrentTime() > t0 + 500; }, 3000));
    const QImage c = screenshot(QStringLiteral("resumed")).copy(QRect(scenes[0]->mapToGlobal(QPoint()), scenes[0]->size()));
    EXPECT_NE(a, c) << "the picture moves on";
}

struct StopCase
{
    const char* name;
    std::function<void(PlayerInterface*)> stop;
    int state;          // play state after
    bool keepsFile;     // PlayInfo::fileInfo kept
    bool blockedAfter;  // the last input-block report
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaybackStops : public Playback, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(PlaybackStops, StopByReason)
{
    const StopCase& c = GetParam();
    const QString path = recording("long.mp4");
    ASSERT_FALSE(path.isEmpty());
    open(path);
    ASSERT_TRUE(waitPlaying());
    ASSERT_EQ(names(waitColours({Colour::Red}, QStringLiteral("before_stop"))), names({Colour::Red}));
    QSignalSpy cleared(ctrl.get(), &PlayerInterface::onSendClear);
    QSignalSpy next(ctrl.get(), &PlayerInterface::onSendPlayNextFile);
    QSignalSpy previous(ctrl.get(), &PlayerInterface::onSendPlayPreviusFile);
    logoEvents.clear();
    blockEvents.clear();

    c.stop(ctrl.get());
    EXPECT_EQ(PlayerInterface::playInfo.state, c.state);
    EXPECT_FALSE(ctrl->playTimer->isActive());
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(ctrl->hmxData, nullptr);
    EXPECT_FALSE(PlayerInterface::playInfo.isFileLoaded);
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 0);
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.filePath == path, c.keepsFile);
    ASSERT_TRUE(waitUntil([] { return VLCComponent::currentState == EngineState::Stopped; }, 6000));
    waitUntil([] { return false; }, 700);
    EXPECT_EQ(next.count(), 0);
    EXPECT_EQ(previous.count(), 0);
    ASSERT_FALSE(logoEvents.empty());
    EXPECT_TRUE(logoEvents.front()) << "every stop shows the logo";
    ASSERT_FALSE(blockEvents.empty());
    EXPECT_EQ(blockEvents.back(), c.blockedAfter);

    // The viewer takes the next recording.
    open(recording("camera.mp4"));
    EXPECT_TRUE(waitPlaying());
    EXPECT_TRUE(PlayerInterface::playInfo.hasTelemetry);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PlaybackStops,
    ::testing::Values(
        StopCase{"stop_click", [](PlayerInterface* p) { p->onClickStop(true); }, PlayState::Ready, true, false},
        StopCase{"plain_stop", [](PlayerInterface* p) { p->onClickStop(false); }, PlayState::Ready, true, false},
        StopCase{"another_recording_chosen", [](PlayerInterface* p) { p->onStop(1); }, PlayState::Ready, true,
                 true},
        StopCase{"removed_from_the_list", [](PlayerInterface* p) { p->onStop(3); }, PlayState::Idle, false, false},
        StopCase{"deleted_from_disk",
                 [](PlayerInterface* p) {
                     p->onStop(4);
                     // The caller deletes the file right after: the engine
                     // has stopped when the call returns.
                     EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
                 },
                 PlayState::Idle, false, true}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// At the end of a recording the time display stops, the engine reports the
// stop, the play data is cleared and the next recording is asked for.
TEST_F(Playback, EndOfFileAsksForTheNextRecording)
{
    const QString path = recording("short.mp4");
    ASSERT_FALSE(path.isEmpty());
    QSignalSpy next(ctrl.get(), &PlayerInterface::onSendPlayNextFile);
    QSignalSpy emptied(ctrl.get(), &PlayerInterface::onSendFileAllDelete);
    open(path);
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&next] { return next.count() > 0; }, 10000));
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(emptied.count(), 0);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Ready);
    EXPECT_FALSE(ctrl->playTimer->isActive());
    EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.filePath, path) << "the list picks the next from it";
    EXPECT_FALSE(PlayerInterface::playInfo.isFileLoaded);
    EXPECT_EQ(blockEvents.back(), true) << "input stays blocked until the next recording shows";
}

// A double click while a recording plays: the list stops it (reason 1),
// the open waits for the engine's stop, then the new recording plays.
TEST_F(Playback, AnotherRecordingChosenWhilePlaying)
{
    const QString second = recording("camera3.mp4");
    ASSERT_FALSE(second.isEmpty());
    open(recording("long.mp4"));
    ASSERT_TRUE(waitPlaying());
    int ticks = 0;
    QObject::connect(ctrl->checkTimer, &QTimer::timeout, [&ticks] { ++ticks; });
    int ticksAtOpen = -1;
    // The controller hears each tick before this counter does.
    QObject::connect(ctrl.get(), &PlayerInterface::onSendZoomReset,
                     [&ticks, &ticksAtOpen] { ticksAtOpen = ticks + 1; });

    ctrl->onStop(1);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Ready);
    EXPECT_EQ(VLCComponent::currentState, EngineState::StopRequested);
    open(second);
    EXPECT_EQ(ctrl->checkPeriod, PlayerInterface::kStoppingCheckTicks);
    ASSERT_TRUE(waitPlaying());
    EXPECT_EQ(ticksAtOpen, 1000 + 300) << "one look after 1000 ticks found it stopped";
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 3);
    EXPECT_TRUE(PlayerInterface::playInfo.hasTelemetry);
    EXPECT_EQ(names(waitColours({Colour::Red, Colour::Lime, Colour::Blue}, QStringLiteral("second_recording"))),
              names({Colour::Red, Colour::Lime, Colour::Blue}));
}

// The file vanishes while it plays: within a half second or so playback
// stops, the list is told to empty itself and the viewer is Idle.
TEST_F(Playback, FileRemovedWhilePlaying)
{
    const QString source = recording("long.mp4");
    ASSERT_FALSE(source.isEmpty());
    const QString path = QFileInfo(source).absolutePath() + QStringLiteral("/20230415_093012_EVT_1.mp4");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(source, path));
    QSignalSpy emptied(ctrl.get(), &PlayerInterface::onSendFileAllDelete);
    open(path);
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&emptied] { return emptied.count() > 0; }, 2000));
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_TRUE(waitUntil([] { return VLCComponent::currentState == EngineState::Stopped; }, 6000));
    EXPECT_EQ(ViewerTestEnv::logLines().filter("[PlayerInterface]: The playing file is gone").size(), 1);
}

// Bytes that are no recording: the engine reports no picture and ends it,
// the next recording is asked for, and the viewer plays the one after.
TEST_F(Playback, NoDecodableVideoEndsAndTheViewerGoesOn)
{
    QSignalSpy next(ctrl.get(), &PlayerInterface::onSendPlayNextFile);
    open(recording("garbage.mp4"));
    ASSERT_TRUE(waitUntil([&next] { return next.count() > 0; }, 15000));
    EXPECT_NE(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
    open(recording("camera.mp4"));
    EXPECT_TRUE(waitPlaying());
    EXPECT_EQ(names(waitColours({Colour::Red}, QStringLiteral("after_garbage"))), names({Colour::Red}));
}

// Time from the open request to the first picture on all three surfaces
// of a three-channel recording; reported, not asserted.
TEST_F(Playback, MeasureOpenToThreePictures)
{
    const QString path = recording("camera3.mp4");
    ASSERT_FALSE(path.isEmpty());
    QElapsedTimer clock;
    clock.start();
    open(path);
    ASSERT_TRUE(waitPlaying());
    const qint64 reported = clock.elapsed();
    const std::vector<Colour> want = {Colour::Red, Colour::Lime, Colour::Blue};
    std::vector<Colour> got;
    qint64 pictures = -1;  // when the first screenshot that shows all three began
    while (got != want && clock.elapsed() < 10000) {
        const qint64 at = clock.elapsed();
        // The X server's root window, read directly: much quicker than import.
        got = colours(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), 3);
        if (got == want)
            pictures = at;
    }
    EXPECT_EQ(names(got), names(want));
    screenshot(QStringLiteral("measure"));
    RecordProperty("open_to_playing_ms", int(reported));
    RecordProperty("open_to_three_pictures_ms", int(pictures));
    std::printf("open request to Playing: %lld ms; three pictures on screen by: %lld ms (open delay 300 ticks; "
                "the screen read every few ms)\n",
                static_cast<long long>(reported), static_cast<long long>(pictures));
}

}  // namespace
