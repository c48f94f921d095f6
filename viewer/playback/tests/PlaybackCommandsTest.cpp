// The controller's commands on real recordings played by libvlc into real
// widgets on a private X server: five-second and frame steps, seeks, the
// four speeds, volume and mute, and a snapshot of every channel.  What a
// surface shows is read from the frame code and channel marker that the
// engine's fixtures burn into their pictures (EngineFixtures.h), so a step
// is proven by the frame the screen or the snapshot shows.

#include "ControllerTestSupport.h"
#include "EngineFixtures.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using enginetest::Reading;
using namespace ControllerTestSupport;

constexpr int kClipSeconds = 12;
constexpr int kClipMs = kClipSeconds * 1000;
constexpr int kWaitMs = 10000;

class Commands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        ViewerTestEnv::clearLog();
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("commands"));
        window->setGeometry(0, 0, 1500, 300);
        for (int i = 0; i < 3; ++i) {
            auto* surface = new QWidget(window.get());
            surface->setGeometry(10 + i * 490, 10, 480, 270);
            scenes[i] = new QWidget(surface);
            scenes[i]->setGeometry(0, 0, 480, 270);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        beforeEngine();
        ctrl = std::make_unique<PlayerInterface>(window.get());
        // As the main window does when it lays out the surfaces.
        QObject::connect(ctrl.get(), &PlayerInterface::onSendShowWindow, ctrl.get(), [this](int) {
            ctrl->setMainScreen(scenes[0]);
            ctrl->setSub1Screen(scenes[1]);
            ctrl->setSub2Screen(scenes[2]);
        });
    }

    void TearDown() override
    {
        ctrl.reset();
        window.reset();
        resetShared();
    }

    // Runs before the controller makes the engine, which chooses its sound
    // output once.
    virtual void beforeEngine() {}

    QString clip(int channels)
    {
        QString error;
        const QString path = channels == 3 ? enginetest::threeTrackMp4(kClipSeconds, &error)
                                           : enginetest::channelClip(1, kClipSeconds, &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        return path;
    }

    // Opens the recording as the list does and waits until every channel
    // shows a picture.
    bool play(const QString& path, int channels)
    {
        PlayerInterface::playInfo.fileInfo = recordFor(path);
        ctrl->checkFileReady();
        if (!waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000))
            return false;
        return waitUntil(
            [&] {
                const auto r = read();
                for (int i = 0; i < channels; ++i) {
                    if (r[i].channel != i + 1 || r[i].frame < 0)
                        return false;
                }
                return true;
            },
            kWaitMs);
    }

    std::array<Reading, 3> read()
    {
        const QImage screen = enginetest::grabScreen();
        std::array<Reading, 3> out;
        for (int i = 0; i < 3; ++i)
            out[i] = enginetest::readPicture(screen, QRect(scenes[i]->mapToGlobal(QPoint()), scenes[i]->size()));
        return out;
    }

    int frame() { return read()[0].frame; }

    // Waits until the main surface shows a frame for which test holds; the
    // last frame read goes to *seen.
    bool waitFrame(const std::function<bool(int)>& test, int* seen = nullptr, int ms = kWaitMs)
    {
        return waitForFrame([this] { return frame(); }, test, seen, ms);
    }

    // Waits until the picture has stopped moving (a paused player settles
    // after a jump) and returns its frame.
    int settledFrame()
    {
        return ControllerTestSupport::settledFrame([this] { return frame(); });
    }

    static int frameAt(double ms) { return int(ms * enginetest::kFps / 1000); }

    std::unique_ptr<QWidget> window;
    std::array<QWidget*, 3> scenes{};
    std::unique_ptr<PlayerInterface> ctrl;
};

// Five seconds on and back while paused move the picture and keep it
// paused; while playing it plays on.  Back from below five seconds shows
// 0 and leaves the play state Paused while the players run; back at 0
// stops the engine and asks for the previous recording.
TEST_F(Commands, FiveSecondSteps)
{
    ASSERT_TRUE(play(clip(1), 1));
    ASSERT_TRUE(waitFrame([](int f) { return f > 30; }));
    ctrl->onPause();
    ASSERT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    waitUntil([] { return false; }, 300);
    const double shown = PlayerInterface::playInfo.currentTime;
    const double engineAt = ctrl->player->VLCGetCurrentTime();

    QSignalSpy timeNow(ctrl.get(), &PlayerInterface::onUpdateTimeNow);
    ctrl->on5sMove(true);
    EXPECT_EQ(PlayerInterface::playInfo.currentTime, std::min<double>(shown + 5000, PlayerInterface::playInfo.totalTime));
    EXPECT_EQ(timeNow.count(), 1);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_FALSE(ctrl->playTimer->isActive()) << "the time display stays stopped while paused";
    const int ahead = frameAt(engineAt + 5000);
    int seen = -1;
    EXPECT_TRUE(waitFrame([&](int f) { return f >= ahead - 10 && f <= ahead + 20; }, &seen))
        << "from " << engineAt << " ms the picture shows frame " << seen;
    const int there = settledFrame();
    waitUntil([] { return false; }, 600);
    EXPECT_EQ(frame(), there) << "still paused";

    const double before = ctrl->player->VLCGetCurrentTime();
    ctrl->on5sMove(false);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    const int back = frameAt(before - 5000);
    EXPECT_TRUE(waitFrame([&](int f) { return f >= back - 10 && f <= back + 20; }, &seen))
        << "from " << before << " ms the picture shows frame " << seen;

    // While playing: the step plays on, with the time display running.
    ctrl->onPlay();
    ASSERT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    waitUntil([] { return false; }, 500);
    const double playingAt = ctrl->player->VLCGetCurrentTime();
    ctrl->on5sMove(true);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_TRUE(ctrl->playTimer->isActive());
    const int onward = frameAt(playingAt + 5000);
    EXPECT_TRUE(waitFrame([&](int f) { return f >= onward - 10; }, &seen)) << seen;
    const int f0 = frame();
    EXPECT_TRUE(waitFrame([&](int f) { return f > f0 + 5; })) << "it plays on";

    // Back from below five seconds: the shown time 0, the players at the
    // start and running, the play state Paused.
    ctrl->onPlayPosMove(3000);
    ASSERT_TRUE(waitFrame([](int f) { return f >= 85 && f < 120; }, &seen)) << seen;
    PlayerInterface::playInfo.currentTime = 3000;
    ctrl->on5sMove(false);
    EXPECT_EQ(PlayerInterface::playInfo.currentTime, 0);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    int start = -1;
    ASSERT_TRUE(waitFrame([](int f) { return f < 45; }, &start)) << start;
    EXPECT_TRUE(waitFrame([&](int f) { return f > start + 10; })) << "the players keep running";

    // Back at 0: the previous recording is asked for.
    QSignalSpy previous(ctrl.get(), &PlayerInterface::onSendPlayPreviusFile);
    PlayerInterface::playInfo.currentTime = 0;
    ctrl->on5sMove(false);
    EXPECT_TRUE(waitUntil([&] { return previous.count() > 0; }, kWaitMs));
    EXPECT_EQ(VLCComponent::isClick, StopReason::BackPastStart);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
}

// Five seconds on from 2 s before the end: the shown time is the length,
// the play state Paused, and the recording runs out into the next one.
TEST_F(Commands, FiveSecondsOnNearTheEnd)
{
    ASSERT_TRUE(play(clip(1), 1));
    QSignalSpy next(ctrl.get(), &PlayerInterface::onSendPlayNextFile);
    const double total = PlayerInterface::playInfo.totalTime;
    ASSERT_NEAR(total, kClipMs, 100);
    ctrl->onPlayPosMove(int(total) - 2000);
    int seen = -1;
    ASSERT_TRUE(waitFrame([&](int f) { return f >= frameAt(total - 2200); }, &seen)) << seen;
    PlayerInterface::playInfo.currentTime = total - 2000;
    ctrl->on5sMove(true);
    EXPECT_EQ(PlayerInterface::playInfo.currentTime, total);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_FALSE(ctrl->playTimer->isActive());
    EXPECT_TRUE(waitUntil([&] { return next.count() > 0; }, kWaitMs)) << "the players run to their end";
}

// A frame step while paused moves the picture by one frame; back, or
// while playing, it moves nothing.
TEST_F(Commands, FrameSteps)
{
    ASSERT_TRUE(play(clip(1), 1));
    ASSERT_TRUE(waitFrame([](int f) { return f > 45; }));
    ctrl->onFrameMove(true);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing) << "ignored while playing";
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);

    ctrl->onPause();
    const int paused = settledFrame();
    ASSERT_GE(paused, 0);
    ctrl->onFrameMove(false);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(frame(), paused) << "a step back moves nothing";

    // libvlc 3.0 shows the first step after a pause only with the second.
    for (int i = 0; i < 3; ++i) {
        ctrl->onFrameMove(true);
        waitUntil([] { return false; }, 300);
    }
    const int stepped = settledFrame();
    EXPECT_GT(stepped, paused);
    EXPECT_LE(stepped, paused + 3);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
    ctrl->onFrameMove(true);
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(settledFrame(), stepped + 1) << "one step, one frame";
}

// A seek moves every channel to the position; while paused the picture
// moves, the play state stays Paused and the time display runs again.
TEST_F(Commands, Seek)
{
    ASSERT_TRUE(play(clip(3), 3));
    ctrl->onPlayPosMove(8000);
    EXPECT_EQ(PlayerInterface::playInfo.currentTime, 8000);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    std::array<Reading, 3> r;
    ASSERT_TRUE(waitUntil(
        [&] {
            r = read();
            for (const Reading& one : r) {
                if (one.frame < 235 || one.frame > 280)
                    return false;
            }
            return true;
        },
        kWaitMs))
        << r[0].frame << " " << r[1].frame << " " << r[2].frame;

    ctrl->onPause();
    ASSERT_FALSE(ctrl->playTimer->isActive());
    const int pausedAt = settledFrame();
    ctrl->onPlayPosMove(2000);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_TRUE(ctrl->playTimer->isActive()) << "the shown time follows the paused engine";
    int seen = -1;
    EXPECT_TRUE(waitFrame([](int f) { return f >= 55 && f <= 80; }, &seen)) << "paused at " << pausedAt << ", shows " << seen;
    const int there = settledFrame();
    waitUntil([] { return false; }, 600);
    EXPECT_EQ(frame(), there) << "still paused";
    EXPECT_EQ(VLCComponent::currentState, EngineState::Paused);
}

// The speed indexes 1 to 4 set the rates 0.5, 1.0, 1.5 and 2.0 on every
// player; any other index is kept but changes no rate.
TEST_F(Commands, FourSpeeds)
{
    ASSERT_TRUE(play(clip(3), 3));
    const auto rates = [this] {
        std::array<float, 3> out{};
        for (int i = 0; i < 3; ++i)
            out[i] = libvlc_media_player_get_rate(ctrl->player->playerAt(i));
        return out;
    };
    const auto allAt = [&](float rate) {
        return waitUntil(
            [&] {
                for (float r : rates()) {
                    if (std::fabs(r - rate) > 0.01f)
                        return false;
                }
                return true;
            },
            3000);
    };
    const struct
    {
        int index;
        float rate;
    } cases[] = {{1, 0.5f}, {3, 1.5f}, {4, 2.0f}, {2, 1.0f}, {4, 2.0f}, {0, 2.0f}, {5, 2.0f}, {-1, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ctrl->onControlSpeed(c.index);
        EXPECT_EQ(PlayerInterface::playInfo.speedIndex, c.index);
        EXPECT_TRUE(allAt(c.rate)) << rates()[0] << " " << rates()[1] << " " << rates()[2];
    }
    // The picture plays on at the new rate (libvlc 3.0 stalls for seconds
    // when a rate change seeks below 1.0; the engine seeks at 1.0).
    ctrl->onControlSpeed(1);
    ASSERT_TRUE(allAt(0.5f));
    ASSERT_TRUE(waitUntil([this] { return !ctrl->player->isMoving(); }, kWaitMs));
    waitUntil([] { return false; }, 300);
    int f0 = -1;
    ASSERT_TRUE(waitFrame([](int) { return true; }, &f0));
    int seen = -1;
    EXPECT_TRUE(waitFrame([&](int f) { return f > f0 + 5; }, &seen, 4000)) << "stalled at " << seen;
    EXPECT_EQ(VLCComponent::currentState, EngineState::Playing);
}

// A PulseAudio server of the test's own with a null sink: libvlc's dummy
// output, which the engine takes where there is no sound, keeps no volume,
// so the volume is read back through a real sound output.
class CommandsWithSound : public Commands
{
protected:
    void beforeEngine() override
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        ASSERT_FALSE(runtime.isEmpty()) << "run under tests/x11/run-x11.sh";
        ASSERT_EQ(PlayerInterface::player, nullptr) << "the engine chose its sound output already";
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                      QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix")});
        ASSERT_TRUE(server.waitForStarted(5000)) << "pulseaudio: " << server.errorString().toStdString();
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(runtime + QStringLiteral("/pulse/native")); }, 10000))
            << server.readAll().toStdString();
    }

    void TearDown() override
    {
        Commands::TearDown();
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(3000))
                server.kill();
        }
    }

    QProcess server;
};

// Volume goes to AudioInfo (which the main window saves as "volume") and
// to player 0; mute silences player 0 and gives it the volume back.
TEST_F(CommandsWithSound, VolumeAndMute)
{
    ASSERT_TRUE(play(clip(3), 3));
    libvlc_media_player_t* sound = ctrl->player->playerAt(0);
    const auto volumeIs = [sound](int v) {
        return waitUntil([=] { return libvlc_audio_get_volume(sound) == v; }, 3000);
    };
    ctrl->onControlVolume(30);
    EXPECT_EQ(PlayerInterface::audioInfo.volume, 30);
    EXPECT_TRUE(volumeIs(30)) << libvlc_audio_get_volume(sound);
    ctrl->onSetMute(true);
    EXPECT_TRUE(volumeIs(0)) << libvlc_audio_get_volume(sound);
    // The controller does not look at the mute flag.
    ctrl->onControlVolume(70);
    EXPECT_EQ(PlayerInterface::audioInfo.volume, 70);
    EXPECT_TRUE(volumeIs(70)) << libvlc_audio_get_volume(sound);
    ctrl->onSetMute(true);
    EXPECT_TRUE(volumeIs(0));
    ctrl->onSetMute(false);
    EXPECT_TRUE(volumeIs(70)) << libvlc_audio_get_volume(sound);
    for (int i = 1; i < 3; ++i)
        EXPECT_NE(libvlc_audio_get_volume(ctrl->player->playerAt(i)), 70) << "only player 0 plays sound";
}

// Each channel's snapshot is its own file in Snapshot and shows that
// channel at the frame its surface shows; a channel without a picture gives a null
// image and leaves no file, also where an earlier snapshot lay.
TEST_F(Commands, SnapshotsPerChannel)
{
    ASSERT_TRUE(play(clip(3), 3));
    ASSERT_TRUE(waitFrame([](int f) { return f > 45; }));
    ctrl->onPause();
    settledFrame();
    const std::array<Reading, 3> shown = read();
    const QString folder = SettingInfo::appDataPath + QStringLiteral("/Snapshot");
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        const QImage image = ctrl->getScreenImage(ch);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1920, 1080));
        const Reading r = enginetest::readPicture(image);
        EXPECT_EQ(r.channel, ch + 1);
        EXPECT_NEAR(r.frame, shown[ch].frame, 1) << "the snapshot shows what the surface shows";
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/%1.png").arg(ch)));
    }
    EXPECT_TRUE(ctrl->getScreenImage(3).isNull());
    EXPECT_TRUE(ctrl->getScreenImage(-1).isNull());

    ctrl->onClickStop(true);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    ASSERT_TRUE(play(clip(1), 1));
    const QString stale = folder + QStringLiteral("/1.png");
    ASSERT_TRUE(QFileInfo::exists(stale));
    EXPECT_TRUE(ctrl->getScreenImage(1).isNull()) << "player 1 shows nothing of a one-channel recording";
    EXPECT_FALSE(QFileInfo::exists(stale)) << "an earlier channel's picture is not taken for this one";
    EXPECT_EQ(ViewerTestEnv::logLines().filter("[PlayerInterface]: No snapshot of channel 1").size(), 1);
    const QImage main = ctrl->getScreenImage(0);
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(enginetest::readPicture(main).channel, 1);
}

// Flip flags per channel: two flips leave a channel as it was; numbers
// outside the five surfaces change nothing.
TEST_F(Commands, FlipFlags)
{
    ctrl->onFlip(3);
    EXPECT_TRUE(PlayerInterface::viewInfo.flip[2]);
    ctrl->onFlip(3);
    EXPECT_FALSE(PlayerInterface::viewInfo.flip[2]);
    ctrl->onFlip(1);
    EXPECT_TRUE(PlayerInterface::viewInfo.flip[0]);
    for (int n : {0, 6, -3})
        ctrl->onFlip(n);
    for (int i = 1; i < ViewInfo::kSurfaces; ++i)
        EXPECT_FALSE(PlayerInterface::viewInfo.flip[i]) << i;
}

}  // namespace
