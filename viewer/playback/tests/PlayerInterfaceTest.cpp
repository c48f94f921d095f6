// The playback controller's own logic over the real engine: start values,
// the counted ticks and the order of their receivers, the open delay by
// engine state, the open pipeline with its telemetry, stops that must do
// nothing, and clearing.  The open delay's ticks are given by hand; what the
// pictures show is checked in PlaybackX11Test.cpp.

#include "ChartView.h"
#include "ControllerTestSupport.h"
#include "HMXData.h"
#include "MapView.h"
#include "PlayerInterface.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ControllerTestSupport;

class Controller : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        ViewerTestEnv::clearLog();
        for (auto& w : widgets) {
            w = std::make_unique<QWidget>();
            w->resize(320, 180);
        }
        ctrl = std::make_unique<PlayerInterface>(nullptr);
        // As the main window does when the controller asks for surfaces.
        QObject::connect(ctrl.get(), &PlayerInterface::onSendShowWindow, ctrl.get(), [this](int) {
            ctrl->setMainScreen(widgets[0].get());
            ctrl->setSub1Screen(widgets[1].get());
            ctrl->setSub2Screen(widgets[2].get());
        });
    }

    void TearDown() override
    {
        ctrl.reset();
        resetShared();
    }

    void choose(const QString& path) { PlayerInterface::playInfo.fileInfo = recordFor(path); }

    // Arms the open and runs the open delay's ticks by hand.
    void tickOpenDelay(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            ctrl->onCheckSetReady();
    }

    std::unique_ptr<QWidget> widgets[3];
    std::unique_ptr<PlayerInterface> ctrl;
};

TEST_F(Controller, StartValues)
{
    const PlayInfo& p = PlayerInterface::playInfo;
    EXPECT_EQ(p.state, PlayState::Idle);
    EXPECT_EQ(p.speedIndex, 2);
    EXPECT_EQ(p.gSensorX, "0.000");
    EXPECT_EQ(p.gSensorY, "0.000");
    EXPECT_EQ(p.gSensorZ, "0.000");
    EXPECT_EQ(p.latitude, "00.00000");
    EXPECT_EQ(p.longitude, "00.00000");
    EXPECT_EQ(p.speed, "0");
    EXPECT_EQ(p.totalTime, 0);
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 0);
    EXPECT_EQ(PlayerInterface::m_interface, ctrl.get());
    EXPECT_EQ(VLCComponent::currentState, EngineState::Initialised);
    EXPECT_EQ(ctrl->playTimer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(ctrl->checkTimer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(ctrl->hmxData, nullptr);
}

// 500 ticks make a half second, two half seconds a second; the
// controller's own receivers run before those connected after it.
TEST_F(Controller, TicksAndTheOrderOfTheirReceivers)
{
    std::vector<std::string> heard;
    PlayerInterface::playInfo.currentTime = -1;
    QObject::connect(ctrl.get(), &PlayerInterface::onTimeout_500ms, [&heard] {
        // The play time was read from the engine before this receiver ran.
        heard.push_back(PlayerInterface::playInfo.currentTime >= 0 ? "500ms" : "500ms-stale");
    });
    QObject::connect(ctrl.get(), &PlayerInterface::onTimeout_1s, [&heard] { heard.push_back("1s"); });

    for (int i = 0; i < 499; ++i)
        ctrl->onTimer();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PlayerInterface::countmsTime, 499);
    ctrl->onTimer();
    EXPECT_EQ(heard, (std::vector<std::string>{"500ms"}));
    EXPECT_EQ(PlayerInterface::countmsTime, 0);
    EXPECT_EQ(ctrl->halfSecondCount, 1);
    for (int i = 0; i < 1500; ++i)
        ctrl->onTimer();
    EXPECT_EQ(heard, (std::vector<std::string>{"500ms", "500ms", "1s", "500ms", "500ms", "1s"}));
    EXPECT_EQ(ctrl->halfSecondCount, 0);
}

// The end check runs first: a playing file that vanished is cleared before
// any panel hears the half second.
TEST_F(Controller, EndCheckRunsBeforeThePanels)
{
    PlayerInterface::playInfo.fileInfo = recordFor(QStringLiteral("/nonexistent/20230415_093012_INF_1.mp4"));
    PlayerInterface::playInfo.state = PlayState::Playing;
    int stateHeard = -1;
    QObject::connect(ctrl.get(), &PlayerInterface::onTimeout_500ms,
                     [&stateHeard] { stateHeard = PlayerInterface::playInfo.state; });
    QSignalSpy emptied(ctrl.get(), &PlayerInterface::onSendFileAllDelete);
    for (int i = 0; i < PlayerInterface::kHalfSecondTicks; ++i)
        ctrl->onTimer();
    EXPECT_EQ(stateHeard, PlayState::Idle);
    EXPECT_EQ(emptied.count(), 1);
    EXPECT_TRUE(ViewerTestEnv::logLines().filter("[PlayerInterface]: The playing file is gone").size() == 1);
}

// Which engine states take an open request, and how long it waits.
TEST_F(Controller, OpenRequestByEngineState)
{
    struct Case
    {
        int state;
        bool accepted;
        int period;
    };
    const Case cases[] = {
        {0, false, 0},
        {EngineState::Initialised, true, PlayerInterface::kOpenDelayTicks},
        {EngineState::MediaSet, false, 0},
        {EngineState::Playing, true, PlayerInterface::kOpenDelayTicks},
        {EngineState::Paused, true, PlayerInterface::kOpenDelayTicks},
        {EngineState::StopRequested, true, PlayerInterface::kStoppingCheckTicks},
        {EngineState::TrackRemoved, false, 0},
        {EngineState::Stopped, true, PlayerInterface::kOpenDelayTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ctrl->checkTimer->stop();
        VLCComponent::currentState = c.state;
        ctrl->checkFileReady();
        EXPECT_EQ(ctrl->checkTimer->isActive(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(ctrl->checkPeriod, c.period);
            EXPECT_EQ(ctrl->checkTimer->interval(), 1);
            EXPECT_EQ(PlayerInterface::countCheckTime, 0);
        }
    }
    ctrl->checkTimer->stop();
    VLCComponent::currentState = EngineState::Initialised;
}

// The open follows 300 ticks after the request; a second request within
// them is dropped and the armed open goes ahead once.  The opened
// recording's description and telemetry reach the panels' statics.
TEST_F(Controller, OpensAfterTheDelayWithItsTelemetry)
{
    const QString path = recording("camera3.mp4");
    ASSERT_FALSE(path.isEmpty());
    choose(path);
    QSignalSpy zoomReset(ctrl.get(), &PlayerInterface::onSendZoomReset);
    QSignalSpy shown(ctrl.get(), &PlayerInterface::onSendShowWindow);
    QSignalSpy resized(ctrl.get(), &PlayerInterface::onInitResizeView);
    QSignalSpy textData(ctrl.get(), &PlayerInterface::onSetTextData);

    ctrl->checkFileReady();
    tickOpenDelay(150);
    ctrl->checkFileReady();  // dropped: the delay runs
    tickOpenDelay(149);
    EXPECT_EQ(zoomReset.count(), 0);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    tickOpenDelay(1);
    EXPECT_EQ(zoomReset.count(), 1);
    EXPECT_FALSE(ctrl->checkTimer->isActive());

    const PlayInfo& p = PlayerInterface::playInfo;
    EXPECT_EQ(p.state, PlayState::Ready) << "Ready until the engine shows video";
    EXPECT_TRUE(p.isFileLoaded);
    EXPECT_TRUE(p.hasTelemetry);
    EXPECT_NEAR(p.totalTime, kTelemetryFrames * 200, 250);
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 3);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 3);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), 3);
    EXPECT_EQ(textData.count(), 1);
    EXPECT_EQ(ChartView::chartData.size(), std::size_t(kTelemetryFrames));
    EXPECT_EQ(MapView::gpsData.size(), std::size_t(kTelemetryFrames));
    EXPECT_EQ(ChartView::chartData.back().GetIndex(), kTelemetryFrames - 1);
    EXPECT_TRUE(ctrl->playTimer->isActive());
    EXPECT_EQ(VLCComponent::currentState, EngineState::MediaSet);
    // The reader is released once the description and frames are read.
    ASSERT_NE(ctrl->hmxData, nullptr);
    EXPECT_EQ(ctrl->hmxData->reader, nullptr);
    EXPECT_EQ(ctrl->hmxData->info, nullptr);

    // Bound but showing nothing yet: the next request is dropped.
    ctrl->checkFileReady();
    EXPECT_FALSE(ctrl->checkTimer->isActive());
}

// While the engine still stops, the delay looks every 1000 ticks; once it
// reports stopped the open follows 300 ticks later.  A stop that never
// ends gives up the open instead of refusing every request for good.
TEST_F(Controller, OpenWaitsForAStoppingEngineWithABound)
{
    choose(recording("plain.mp4"));
    QSignalSpy zoomReset(ctrl.get(), &PlayerInterface::onSendZoomReset);
    VLCComponent::currentState = EngineState::StopRequested;
    ctrl->checkFileReady();
    tickOpenDelay(1000 * 3);
    EXPECT_EQ(zoomReset.count(), 0);
    EXPECT_TRUE(ctrl->checkTimer->isActive());
    VLCComponent::currentState = EngineState::Stopped;
    tickOpenDelay(1000);
    EXPECT_EQ(ctrl->checkPeriod, PlayerInterface::kOpenDelayTicks);
    tickOpenDelay(299);
    EXPECT_EQ(zoomReset.count(), 0);
    tickOpenDelay(1);
    EXPECT_EQ(zoomReset.count(), 1);
    ctrl->onStop(3);

    VLCComponent::waitForStopped();
    PlayerInterface::playInfo.fileInfo = recordFor(recording("plain.mp4"));
    VLCComponent::currentState = EngineState::StopRequested;
    ViewerTestEnv::clearLog();
    ctrl->checkFileReady();
    tickOpenDelay(PlayerInterface::kStoppingCheckTicks * PlayerInterface::kMaxStoppingChecks);
    EXPECT_FALSE(ctrl->checkTimer->isActive());
    EXPECT_EQ(zoomReset.count(), 1);
    EXPECT_EQ(ViewerTestEnv::logLines().filter("is still stopping").size(), 1);
    ctrl->checkFileReady();
    EXPECT_TRUE(ctrl->checkTimer->isActive()) << "a later request is taken again";
    ctrl->checkTimer->stop();
    VLCComponent::currentState = EngineState::Stopped;
}

// An empty path opens nothing: the play state is Ready.
TEST_F(Controller, EmptyPathOpensNothing)
{
    QSignalSpy zoomReset(ctrl.get(), &PlayerInterface::onSendZoomReset);
    ctrl->checkFileReady();
    tickOpenDelay(PlayerInterface::kOpenDelayTicks);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Ready);
    EXPECT_EQ(zoomReset.count(), 0);
    EXPECT_FALSE(PlayerInterface::playInfo.isFileLoaded);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Initialised);
}

// A chosen file that is gone when its open comes: nothing is bound, the
// list is told to empty itself, the viewer is Idle and says why.
TEST_F(Controller, ChosenFileGoneBeforeItsOpen)
{
    choose(QStringLiteral("/nonexistent/20230415_093012_INF_1.mp4"));
    QSignalSpy emptied(ctrl.get(), &PlayerInterface::onSendFileAllDelete);
    QSignalSpy shown(ctrl.get(), &PlayerInterface::onSendShowWindow);
    ctrl->checkFileReady();
    tickOpenDelay(PlayerInterface::kOpenDelayTicks);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_EQ(emptied.count(), 1);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(PlayerInterface::playInfo.isFileLoaded);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Initialised);
    EXPECT_EQ(ViewerTestEnv::logLines().filter("[PlayerInterface]: The chosen file does not exist").size(), 1);
}

// Files the container library cannot open or describe are still given to
// the engine, on one surface and without telemetry.
TEST_F(Controller, UnreadableFilesPlayOnOneSurface)
{
    struct Case
    {
        const char* name;
        const char* log;
    };
    const Case cases[] = {{"rejected.mkv", "Cannot open the recording"},
                          {"noheader.avi", "Cannot describe the recording"},
                          {"garbage.mp4", "Cannot open the recording"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = recording(c.name);
        ASSERT_FALSE(path.isEmpty());
        VLCComponent::waitForStopped();
        ViewerTestEnv::clearLog();
        choose(path);
        PlayerInterface::playInfo.hasTelemetry = true;  // from an earlier recording
        QSignalSpy shown(ctrl.get(), &PlayerInterface::onSendShowWindow);
        ctrl->checkFileReady();
        tickOpenDelay(PlayerInterface::kOpenDelayTicks);
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.at(0).at(0).toInt(), 1);
        EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 1);
        EXPECT_FALSE(PlayerInterface::playInfo.hasTelemetry);
        EXPECT_EQ(VLCComponent::currentState, EngineState::MediaSet);
        EXPECT_EQ(ViewerTestEnv::logLines().filter(c.log).size(), 1) << c.log;
        // Played out, or ended by the engine for want of a picture: the
        // next recording is asked for and new opens are taken again.
        QSignalSpy next(ctrl.get(), &PlayerInterface::onSendPlayNextFile);
        EXPECT_TRUE(waitUntil([&next] { return next.count() == 1; }, 15000));
        EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
        EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Ready);
        EXPECT_EQ(ctrl->hmxData, nullptr);
    }
}

// Stops while nothing plays do nothing; type 2 and 5 given to onStop only
// stop the time display.
TEST_F(Controller, StopsThatDoNothing)
{
    QSignalSpy cleared(ctrl.get(), &PlayerInterface::onSendClear);
    for (int state : {PlayState::Ready, PlayState::Idle}) {
        PlayerInterface::playInfo.state = state;
        ctrl->onClickStop(true);
        ctrl->onClickStop(false);
        for (int type : {1, 2, 3, 4, 5})
            ctrl->onStop(type);
        EXPECT_EQ(PlayerInterface::playInfo.state, state);
    }
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Initialised);

    for (int type : {2, 5}) {
        PlayerInterface::playInfo.state = PlayState::Playing;
        ctrl->playTimer->start(1);
        ctrl->onStop(type);
        EXPECT_FALSE(ctrl->playTimer->isActive());
        EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    }
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(VLCComponent::currentState, EngineState::Initialised);
}

// Clearing the play data and the file record, field by field.
TEST_F(Controller, ClearingThePlayDataAndTheFileRecord)
{
    struct Case
    {
        int before;
        int after;
    };
    for (const Case& c : {Case{PlayState::Playing, PlayState::Ready}, Case{PlayState::Paused, PlayState::Ready},
                          Case{PlayState::Ready, PlayState::Ready}, Case{PlayState::Idle, PlayState::Idle}}) {
        SCOPED_TRACE(c.before);
        PlayInfo& p = PlayerInterface::playInfo;
        ViewInfo& v = PlayerInterface::viewInfo;
        p.state = c.before;
        p.fileInfo = recordFor(QStringLiteral("/card/20230415_093012_EVT_2.avi"));
        p.isFileLoaded = true;
        p.hasTelemetry = true;
        p.position = 0.5;
        p.speedIndex = 4;
        p.currentTime = 1200;
        p.totalTime = 60000;
        p.gSensorX = p.gSensorY = p.gSensorZ = QStringLiteral("1.250");
        p.latitude = p.longitude = QStringLiteral("37.55205");
        p.speed = QStringLiteral("42");
        v.channelCount = 2;
        for (bool& f : v.flip)
            f = true;
        ChartView::chartData.emplace_back(0, 1.f, 2.f, 3.f);
        MapView::gpsData.emplace_back(0, 3733.f, 12659.f, 10.f, 1, 1);
        QSignalSpy cleared(ctrl.get(), &PlayerInterface::onSendClear);

        ctrl->onClearData();
        EXPECT_EQ(cleared.count(), 1);
        EXPECT_EQ(p.state, c.after);
        EXPECT_FALSE(p.isFileLoaded);
        EXPECT_EQ(p.currentTime, 0);
        EXPECT_EQ(p.totalTime, 0);
        EXPECT_EQ(v.channelCount, 0);
        EXPECT_EQ(p.gSensorX, "0.000");
        EXPECT_EQ(p.latitude, "00.00000");
        EXPECT_EQ(p.speed, "0");
        EXPECT_FALSE(v.flip[0] || v.flip[1]);
        EXPECT_TRUE(v.flip[2] && v.flip[3] && v.flip[4]) << "only the open file's channels";
        // Kept: the record, the telemetry flag, the position, the speed.
        EXPECT_EQ(p.fileInfo.fileName, "20230415_093012_EVT_2.avi");
        EXPECT_TRUE(p.hasTelemetry);
        EXPECT_EQ(p.position, 0.5);
        EXPECT_EQ(p.speedIndex, 4);
        // Emptied even with no chart or map wired to onSendClear.
        EXPECT_TRUE(ChartView::chartData.empty());
        EXPECT_TRUE(MapView::gpsData.empty());
    }

    FileInfor& f = PlayerInterface::playInfo.fileInfo;
    f.index = 7;
    f.thumbnailPath = QStringLiteral("/thumbs/a.jpg");
    f.playTime = QStringLiteral("01:00");
    f.suffixes[1] = QStringLiteral("avi");
    f.suffixCount = 2;
    f.fileType = FileType::Event;
    ctrl->onClearFileInfo();
    EXPECT_EQ(f.index, 0);
    EXPECT_TRUE(f.fileName.isEmpty());
    EXPECT_TRUE(f.filePath.isEmpty());
    EXPECT_EQ(f.fileSize, 0);
    EXPECT_TRUE(f.suffixes[0].isEmpty() && f.suffixes[1].isEmpty());
    EXPECT_EQ(f.suffixCount, 0);
    EXPECT_EQ(f.fileType, FileType::None);
    EXPECT_EQ(f.thumbnailPath, "/thumbs/a.jpg");
    EXPECT_EQ(f.playTime, "01:00");
}

// A controller that goes while its recording is bound stops the engine
// first and releases the recording.
TEST_F(Controller, GoingAwayStopsTheEngine)
{
    choose(recording("plain.mp4"));
    ctrl->checkFileReady();
    tickOpenDelay(PlayerInterface::kOpenDelayTicks);
    ASSERT_EQ(VLCComponent::currentState, EngineState::MediaSet);
    ctrl.reset();
    EXPECT_EQ(VLCComponent::currentState, EngineState::Stopped);
    EXPECT_EQ(PlayerInterface::m_interface, nullptr);
}

}  // namespace
