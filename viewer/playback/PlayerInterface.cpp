#include "PlayerInterface.h"

#include "ChartView.h"
#include "DBG.h"
#include "HMXData.h"
#include "MapView.h"
#include "SettingInfo.h"
#include "TelemetrySamples.h"
#include "VLCComponent.h"

#include <QByteArray>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// Constructed in this order before main runs, destroyed in reverse.
PlayInfo PlayerInterface::playInfo;
ViewInfo PlayerInterface::viewInfo;
AudioInfo PlayerInterface::audioInfo;

VLCComponent* PlayerInterface::player = nullptr;
PlayerInterface* PlayerInterface::m_interface = nullptr;
int PlayerInterface::countmsTime = 0;
int PlayerInterface::countCheckTime = 0;

namespace {

int engineState()
{
    return static_cast<int>(VLCComponent::currentState);
}

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

PlayerInterface::PlayerInterface(QWidget* parent)
    : QObject(parent)
{
    DBG::OutputDebug("PlayerInterface::PlayerInterface");
    m_interface = this;
    viewInfo.channelCount = 0;
    playInfo.currentTime = 0;
    playInfo.totalTime = 0;
    playInfo.speedIndex = 2;
    resetTexts();

    checkTimer = new QTimer(this);
    checkTimer->setTimerType(Qt::PreciseTimer);
    connect(checkTimer, &QTimer::timeout, this, &PlayerInterface::onCheckSetReady);

    // The end check and the play time run first on every half second; the
    // map, timeline and chart connected later then read fresh values.
    connect(this, &PlayerInterface::onTimeout_500ms, this, &PlayerInterface::onCheckFileEnd);
    connect(this, &PlayerInterface::onTimeout_500ms, this, &PlayerInterface::onUpdatePlayTime);

    playTimer = new QTimer(this);
    playTimer->setTimerType(Qt::PreciseTimer);
    connect(playTimer, &QTimer::timeout, this, &PlayerInterface::onTimer);

    // One engine for the program: a controller made again (tests) takes
    // over the one that exists instead of starting a second libvlc.
    if (!player)
        player = new VLCComponent();
    connect(player, &VLCComponent::send_GoNext, this, &PlayerInterface::onRecvStop);
    connect(player, &VLCComponent::send_GoBack, this, &PlayerInterface::onPlayBackFile);
    connect(player, &VLCComponent::send_setLogo, this, &PlayerInterface::onSendLogoSet);
    connect(player, &VLCComponent::send_setBlockEvent, this, &PlayerInterface::onSetBlockEvent);
    connect(player, &VLCComponent::send_playNow, this, &PlayerInterface::onSetComplete);
}

PlayerInterface::~PlayerInterface()
{
    playTimer->stop();
    checkTimer->stop();
    // The panels that would hear of this stop are going too, and the video
    // widgets with them: stop the engine unheard, so that libvlc does not
    // draw into windows that no longer exist.
    player->disconnect(this);
    disconnect(this, nullptr, nullptr, nullptr);
    const int state = engineState();
    if (state == EngineState::MediaSet || state == EngineState::Playing || state == EngineState::Paused) {
        player->Stop(StopReason::Plain);
        waitEngineStopped("~PlayerInterface");
    } else if (state == EngineState::StopRequested) {
        // A stop still under way keeps libvlc's video output drawing: the
        // program must not reach its exit handlers (which unload the GL
        // libraries) before it is done.
        waitEngineStopped("~PlayerInterface");
    }
    releaseRecording();
    if (m_interface == this)
        m_interface = nullptr;
}

void PlayerInterface::resetTexts()
{
    playInfo.speed = QStringLiteral("0");
    playInfo.latitude = QStringLiteral("00.00000");
    playInfo.longitude = QStringLiteral("00.00000");
    playInfo.gSensorX = QStringLiteral("0.000");
    playInfo.gSensorY = QStringLiteral("0.000");
    playInfo.gSensorZ = QStringLiteral("0.000");
}

void PlayerInterface::clearFlips()
{
    const int count = qBound(0, viewInfo.channelCount, ViewInfo::kSurfaces);
    for (int i = 0; i < count; ++i)
        viewInfo.flip[i] = false;
}

bool PlayerInterface::currentFileExists() const
{
    const QString& path = playInfo.fileInfo.filePath;
    return !path.isEmpty() && QFileInfo::exists(path);
}

// A recording was chosen and its file is no longer there.
bool PlayerInterface::currentFileVanished() const
{
    const QString& path = playInfo.fileInfo.filePath;
    return !path.isEmpty() && !QFileInfo::exists(path);
}

bool PlayerInterface::waitEngineStopped(const char* where)
{
    if (VLCComponent::waitForStopped(VLCComponent::kStopWaitMs))
        return true;
    DBG::OutputWarning("[PlayerInterface]: %s goes on without the engine's stop (state %d)", where,
                       engineState());
    return false;
}

// ---------------------------------------------------------------- timers

void PlayerInterface::onTimer()
{
    if (++countmsTime < kHalfSecondTicks)
        return;
    ++halfSecondCount;
    emit onTimeout_500ms();
    countmsTime = 0;
    if (halfSecondCount >= 2) {
        emit onTimeout_1s();
        halfSecondCount = 0;
    }
}

void PlayerInterface::onUpdatePlayTime()
{
    playInfo.currentTime = player->VLCGetCurrentTime();
    playInfo.position = player->GetCurrentPos();
}

void PlayerInterface::onCheckFileEnd()
{
    // The time display stops here; the engine plays on to its end.
    if (player->GetCurrentPos() > 0.99)
        playTimer->stop();
    if (playingOrPaused() && !currentFileExists()) {
        stopForVanishedFile();
        playInfo.state = PlayState::Idle;
        DBG::OutputDebug("PlayerInterface::callResetAll");
        emit onSendFileAllDelete();
    }
}

void PlayerInterface::stopForVanishedFile()
{
    DBG::OutputInfo("[PlayerInterface]: onClickStop");
    DBG::OutputWarning("[PlayerInterface]: The playing file is gone: %s",
                       playInfo.fileInfo.filePath.toUtf8().constData());
    playTimer->stop();
    player->Stop(StopReason::Plain);
    onClearData();
}

// ------------------------------------------------------------ opening

void PlayerInterface::checkFileReady()
{
    const int state = engineState();
    qDebug() << "PlayerInterface::checkFileReady engine state" << state;
    const bool accepts = state == EngineState::Initialised || state == EngineState::Playing
        || state == EngineState::Paused || state == EngineState::StopRequested || state == EngineState::Stopped;
    if (checkTimer->isActive() || !accepts) {
        qDebug() << "state: " << state;
        return;
    }
    countCheckTime = 0;
    m_stoppingChecks = 0;
    checkPeriod = state == EngineState::StopRequested ? kStoppingCheckTicks : kOpenDelayTicks;
    checkTimer->start(1);
}

void PlayerInterface::onCheckSetReady()
{
    if (++countCheckTime >= checkPeriod)
        countCheckTime = 0;
    if (countCheckTime != 0)
        return;
    if (checkPeriod == kOpenDelayTicks) {
        // Stopped before the open: queued ticks that run inside it (the
        // logo page processes events) must not open a second time.
        checkTimer->stop();
        onOpenFile();
        return;
    }
    const int state = engineState();
    qDebug() << "check currentstate " << state;
    if (state == EngineState::Stopped) {
        checkPeriod = kOpenDelayTicks;
        return;
    }
    if (++m_stoppingChecks >= kMaxStoppingChecks) {
        checkTimer->stop();
        DBG::OutputWarning("[PlayerInterface]: The engine is still stopping after %d ms (state %d); open dropped",
                           kMaxStoppingChecks * kStoppingCheckTicks, state);
    }
}

void PlayerInterface::onOpenFile()
{
    DBG::OutputDebug("PlayerInterface::onOpenFile");
    if (playingOrPaused()) {
        DBG::OutputInfo("[PlayerInterface]: onClickStop");
        playTimer->stop();
        player->Stop(StopReason::Plain);
        onClearData();
        waitEngineStopped("onOpenFile");
    }
    if (playInfo.state == PlayState::Idle)
        playInfo.state = PlayState::Ready;
    if (!playInfo.isFileLoaded) {
        if (playInfo.fileInfo.filePath.isEmpty())
            return;
        playInfo.isFileLoaded = true;
    }
    emit onSendZoomReset();
    onPlay();
}

void PlayerInterface::onPlay()
{
    switch (playInfo.state) {
    case PlayState::Paused:
        player->Resume();
        playTimer->start(1);
        playInfo.state = PlayState::Playing;
        DBG::OutputInfo("[PlayerInterface]: Play video");
        break;
    case PlayState::Playing:
        break;
    case PlayState::Idle:
        DBG::OutputInfo("[PlayerInterface]: Play video");
        break;
    case PlayState::Ready:
        openAndStart();
        break;
    default:
        break;
    }
}

void PlayerInterface::openAndStart()
{
    // A start that failed earlier left its recording behind.
    releaseRecording();
    if (!currentFileExists()) {
        DBG::OutputError("[PlayerInterface]: The chosen file does not exist: %s",
                         playInfo.fileInfo.filePath.toUtf8().constData());
        onClearData();
        playInfo.state = PlayState::Idle;
        DBG::OutputDebug("PlayerInterface::callResetAll");
        emit onSendFileAllDelete();
        return;
    }
    viewInfo.channelCount = describeRecording();
    // Tracks 4 and 5 are there to export; the surfaces show three.
    emit onSendShowWindow(qMin(viewInfo.channelCount, kPlayedChannels));

    const QByteArray path = playInfo.fileInfo.filePath.toUtf8();
    const bool siblings = player->CheckMp4(path.constData());
    player->SetFile(path.constData(), viewInfo.channelCount, playInfo.totalTime);
    if (siblings) {
        viewInfo.channelCount = player->GetMp4ChNum();
        emit onSendShowWindow(viewInfo.channelCount);
    }
    emit onInitResizeView(qMin(viewInfo.channelCount, kPlayedChannels));

    if (player->Play() < 0) {
        DBG::OutputError("[PlayerInterface]: The engine cannot start %s", path.constData());
        emit onSendUnplayable(playInfo.fileInfo.filePath);
        return;
    }
    if (playInfo.totalTime == 0)
        playInfo.totalTime = player->GetTotalTime();
    countmsTime = 0;
    halfSecondCount = 0;
    playTimer->start(1);
    DBG::OutputInfo("[PlayerInterface]: Play video");
}

// Opens the current recording through the container library and returns
// the channel count to play it with: that of its description, or one
// surface, without telemetry, when the library cannot open or describe it.
int PlayerInterface::describeRecording()
{
    HMXMediaInfo info{};  // lives for this call only
    hmxData = new HMXData(&info);
    const int opened = hmxData->HMX_Open(QString());
    int channels = 1;
    if (opened == HMXData::CannotOpen || opened == HMXData::NoDescription) {
        // An undescribed file plays like an unreadable one: with the
        // description's count of 0 the engine would bind no player, never
        // show video, and stay "media set", refusing every later open.
        playInfo.hasTelemetry = false;
        playInfo.totalTime = 0;  // the engine's length is taken instead
        DBG::OutputWarning("[PlayerInterface]: %s the recording (code 0x%08x); playing one channel without "
                           "telemetry: %s",
                           opened == HMXData::CannotOpen ? "Cannot open" : "Cannot describe",
                           static_cast<unsigned>(hmxData->errorCode),
                           playInfo.fileInfo.filePath.toUtf8().constData());
    } else {
        const int videos = hmxData->HMX_GetVideoTotalNum();
        // Up to five channels to export, of which the engine plays three; a
        // description without video still gets one, libvlc may find a
        // picture the reader does not know.
        channels = qBound(1, videos, kMaxChannels);
        if (videos != channels || videos > kPlayedChannels)
            DBG::OutputWarning("[PlayerInterface]: The recording describes %d video streams; offering %d, "
                               "playing %d",
                               videos, channels, qMin(channels, kPlayedChannels));
        playInfo.totalTime = hmxData->HMX_GetTotalRange();
        if (opened == HMXData::HasText)
            loadTelemetry();
    }
    // Nothing more is read: release the file now, and the record that dies
    // with this call.
    hmxData->HMX_Close();
    hmxData->info = nullptr;
    return channels;
}

// Every text frame of the first text stream becomes one chart sample and
// one map sample.
void PlayerInterface::loadTelemetry()
{
    hmxData->HMX_GetTextData(0, 0);
    const TelemetrySamples::Counts counts =
        TelemetrySamples::append(*hmxData, &ChartView::chartData, &MapView::gpsData);
    if (counts.short_ || counts.chart < counts.frames - counts.short_ || counts.gps < counts.frames - counts.short_)
        DBG::OutputWarning("[PlayerInterface]: Telemetry of %d frames: %d short, %d G and %d GPS samples",
                           counts.frames, counts.short_, counts.chart, counts.gps);
    if (!ChartView::chartData.empty() && !MapView::gpsData.empty()) {
        playInfo.hasTelemetry = true;
        emit onSetTextData();
    }
}

void PlayerInterface::releaseRecording()
{
    if (hmxData) {
        hmxData->HMX_TextDataFree();
        delete hmxData;
        hmxData = nullptr;
    }
    // The chart and the map empty these on onSendClear too; a panel left
    // unwired (disabled by its description) must not make them grow.
    ChartView::chartData.clear();
    MapView::gpsData.clear();
}

void PlayerInterface::onSetComplete()
{
    DBG::OutputDebug("PlayerInterface::onSetComplete");
    // Queued from libvlc's thread: a stop or pause given meanwhile wins.
    if (engineState() != EngineState::Playing) {
        DBG::OutputInfo("[PlayerInterface]: Video shown after a stop or pause (engine state %d); ignored",
                        engineState());
        return;
    }
    player->SetVolume(audioInfo.volume);
    player->SetMute(audioInfo.mute);
    emit onSetPlayData();
    if (playInfo.state == PlayState::Ready)
        playInfo.speedIndex = 2;
    clearFlips();
    if (playInfo.totalTime == 0)
        playInfo.totalTime = player->GetTotalTime();
    playInfo.state = PlayState::Playing;
    emit onSendSetPlayButton();
}

void PlayerInterface::onPause()
{
    DBG::OutputDebug("PlayerInterface::onPause");
    playTimer->stop();
    player->Pause();
    playInfo.state = PlayState::Paused;
}

// ------------------------------------------------------ end and stops

void PlayerInterface::onRecvStop()
{
    DBG::OutputDebug("PlayerInterface::onRecvStop");
    changeFileAfterStop(&PlayerInterface::onSendPlayNextFile);
}

void PlayerInterface::onPlayBackFile()
{
    DBG::OutputDebug("PlayerInterface::onPlayBackFile");
    changeFileAfterStop(&PlayerInterface::onSendPlayPreviusFile);
}

// The engine stopped by itself: ask for the neighbour recording, or, when
// the file has gone meanwhile, tell the list to empty itself.
void PlayerInterface::changeFileAfterStop(void (PlayerInterface::*askFor)())
{
    playTimer->stop();
    // Ended while still Ready: the engine never showed a picture of it.
    if (playInfo.state == PlayState::Ready && playInfo.isFileLoaded) {
        DBG::OutputWarning("[PlayerInterface]: No picture of %s; the list passes it by from now on",
                           playInfo.fileInfo.filePath.toUtf8().constData());
        emit onSendUnplayable(playInfo.fileInfo.filePath);
    }
    if (currentFileExists()) {
        onClearData();
        DBG::OutputDebug("PlayerInterface::fileChange");
        emit(this->*askFor)();
    } else {
        playInfo.state = PlayState::Idle;
        onClearData();
        DBG::OutputDebug("PlayerInterface::callResetAll");
        emit onSendFileAllDelete();
    }
}

void PlayerInterface::onStop(int type)
{
    const bool notPlaying = playInfo.state == PlayState::Ready || playInfo.state == PlayState::Idle;
    if (notPlaying && (type == 3 || type == 4)) {
        callOffOpen(type);
        return;
    }
    if (notPlaying)
        return;
    DBG::OutputDebug("PlayerInterface::onStop");
    playTimer->stop();
    switch (type) {
    case 1:
        player->Stop(StopReason::NewFile);
        onClearData();
        playInfo.state = PlayState::Ready;
        break;
    case 3:
        player->Stop(StopReason::Plain);
        onClearData();
        onClearFileInfo();
        playInfo.state = PlayState::Idle;
        break;
    case 4:
        // The caller deletes the file or formats the card right after.
        player->Stop(StopReason::FileRemoved);
        waitEngineStopped("onStop(4)");
        onClearData();
        onClearFileInfo();
        playInfo.state = PlayState::Idle;
        break;
    default:
        break;
    }
}

// The current recording is removed or its file deleted while its open is
// still under way (the open delay runs, or the engine has it bound and
// shows no picture yet): the open is called off, so that a file that is
// gone is never opened and the list is not emptied for it.
void PlayerInterface::callOffOpen(int type)
{
    const bool delayed = checkTimer->isActive();
    const bool binding = engineState() == EngineState::MediaSet;
    if (!delayed && !binding)
        return;
    DBG::OutputInfo("[PlayerInterface]: open of %s called off (stop %d)",
                    playInfo.fileInfo.filePath.toUtf8().constData(), type);
    checkTimer->stop();
    if (binding) {
        playTimer->stop();
        player->Stop(type == 4 ? StopReason::FileRemoved : StopReason::Plain);
        if (type == 4)
            waitEngineStopped("onStop(4)");
    }
    onClearData();
    onClearFileInfo();
    playInfo.state = PlayState::Idle;
}

void PlayerInterface::onClickStop(bool isClick)
{
    DBG::OutputInfo("[PlayerInterface]: onClickStop");
    if (playInfo.state == PlayState::Ready || playInfo.state == PlayState::Idle)
        return;
    playTimer->stop();
    player->Stop(isClick ? StopReason::UserStop : StopReason::Plain);
    onClearData();
}

// ------------------------------------------------------------ clearing

void PlayerInterface::onClearData()
{
    DBG::OutputDebug("PlayerInterface::onClearData");
    if (playingOrPaused())
        playInfo.state = PlayState::Ready;
    emit onSendClear();
    releaseRecording();
    clearFlips();
    playInfo.isFileLoaded = false;
    playInfo.currentTime = 0;
    playInfo.totalTime = 0;
    viewInfo.channelCount = 0;
    resetTexts();
}

void PlayerInterface::onClearFileInfo()
{
    DBG::OutputDebug("PlayerInterface::onClearFileInfo");
    playInfo.fileInfo.clearIdentity();
}

// --------------------------------------------------------- video widgets

void PlayerInterface::setMainScreen(QWidget* widget)
{
    DBG::OutputDebug("PlayerInterface::setMainScreen");
    viewInfo.screenChannel[0] = 0;
    player->SetVideoWindow(0, widget);
}

void PlayerInterface::setSub1Screen(QWidget* widget)
{
    DBG::OutputDebug("PlayerInterface::setSub1Screen");
    viewInfo.screenChannel[1] = 1;
    player->SetVideoWindow(1, widget);
}

void PlayerInterface::setSub2Screen(QWidget* widget)
{
    DBG::OutputDebug("PlayerInterface::setSub2Screen");
    viewInfo.screenChannel[2] = 2;
    player->SetVideoWindow(2, widget);
}

// ------------------------------------------------------------ commands

namespace {

// Playback rates of the speed indexes 1 to 4.
constexpr double kSpeedRates[] = {0.5, 1.0, 1.5, 2.0};

// The step commands act on an open recording only: after a stop the play
// state is Ready while the engine has stopped, and a step back at 0 would
// open the previous recording.
bool refuseWithoutRecording(const char* command)
{
    if (playingOrPaused())
        return false;
    DBG::OutputInfo("[PlayerInterface]: %s without a playing recording; ignored", command);
    return true;
}

}  // namespace

// A step or seek restarts the half second from here.
void PlayerInterface::restartTicks()
{
    countmsTime = 0;
    playTimer->stop();
}

void PlayerInterface::on5sMove(bool move)
{
    DBG::OutputDebug("PlayerInterface::on5sMove");
    if (refuseWithoutRecording("A five-second step"))
        return;
    const double now = playInfo.currentTime;
    const double total = playInfo.totalTime;
    restartTicks();
    if (move && now >= total) {
        // The shown time is at the end: the players run out, and the end
        // brings the next recording.
        player->Forward(-1);
        emit onUpdateTimeNow();
        playTimer->start(1);
        return;
    }
    if (!move && now <= 0) {
        // At the start: the engine stops with reason 5, which brings the
        // previous recording.
        player->Rewind(-1);
        emit onUpdateTimeNow();
        playTimer->start(1);
        return;
    }
    if (move) {
        playInfo.currentTime = std::min(now + 5000, total);
        player->Forward(5000);
    } else {
        playInfo.currentTime = now < 5000 ? 0 : now - 5000;
        player->Rewind(5000);
    }
    emit onUpdateTimeNow();
    // Paused when it was, or when the jump reached the end or passed the start.
    if (engineState() == EngineState::Paused) {
        playInfo.state = PlayState::Paused;
    } else {
        playInfo.state = PlayState::Playing;
        playTimer->start(1);
    }
}

void PlayerInterface::onFrameMove(bool move)
{
    DBG::OutputDebug("PlayerInterface::onFrameMove");
    if (currentFileVanished()) {
        DBG::OutputInfo("[PlayerInterface]: onClickStop");
        if (playingOrPaused()) {
            playTimer->stop();
            player->Stop(StopReason::Plain);
            onClearData();
        }
        DBG::OutputDebug("PlayerInterface::callResetAll");
        emit onSendFileAllDelete();
    }
    if (playInfo.state != PlayState::Paused)
        return;
    const double length = player->GetTotalTime();
    const double time = player->VLCGetCurrentTime();
    qDebug() << "time : " << time << "totalTime: " << length - 100;
    // The engine steps forward only; a step back changes nothing.
    if (!move || time >= length - 100)
        return;
    qDebug() << "FORWARD!!!!!!!!!!!!!!" << player->GetCurrentPos();
    player->NextFrame();
    if (time > playInfo.currentTime) {
        playInfo.currentTime = time;
        emit onUpdateTimeNow();
    }
}

void PlayerInterface::onPlayPosMove(int pos)
{
    DBG::OutputDebug("PlayerInterface::onPlayPosMove");
    if (refuseWithoutRecording("A seek"))
        return;
    restartTicks();
    player->Seek(pos);
    onCheckFileEnd();
    // The end check stopped playback: the file is gone.
    if (!playingOrPaused())
        return;
    playInfo.currentTime = pos;
    // Also while paused: the shown time follows the paused engine.
    playTimer->start(1);
}

void PlayerInterface::onControlSpeed(int speedNum)
{
    DBG::OutputDebug("PlayerInterface::onControlSpeed");
    playInfo.speedIndex = speedNum;
    if (speedNum >= 1 && speedNum <= 4)
        player->SetSpeed(kSpeedRates[speedNum - 1]);
}

void PlayerInterface::onControlVolume(int volume)
{
    DBG::OutputDebug("PlayerInterface::onControlVolume");
    audioInfo.volume = volume;
    player->SetVolume(volume);
}

void PlayerInterface::onSetMute(bool mute)
{
    DBG::OutputDebug("PlayerInterface::onSetMute");
    player->SetMute(mute);
}

void PlayerInterface::onFlip(int ScreenNum)
{
    DBG::OutputDebug("PlayerInterface::onFlip");
    const int channel = ScreenNum - 1;
    if (channel < 0 || channel >= ViewInfo::kSurfaces) {
        DBG::OutputWarning("[PlayerInterface]: No channel %d to flip", ScreenNum);
        return;
    }
    const bool flipped = !viewInfo.flip[channel];
    player->VLC_VideoFlip(channel, flipped);
    viewInfo.flip[channel] = flipped;
}

void PlayerInterface::onStopTimer()
{
    DBG::OutputDebug("PlayerInterface::onStopTimer");
    if (playTimer->isActive())
        playTimer->stop();
}

void PlayerInterface::onRestartTimer()
{
    DBG::OutputDebug("PlayerInterface::onRestartTimer");
    if (!playTimer->isActive())
        playTimer->start(1);
}

void PlayerInterface::onResizeVideo(int, QSize)
{
}

QImage PlayerInterface::getScreenImage(int channel)
{
    DBG::OutputDebug("PlayerInterface::getScreenImage");
    const QString folder = SettingInfo::appDataPath + QStringLiteral("/Snapshot");
    const QString path = folder + QLatin1Char('/') + QString::number(channel) + QStringLiteral(".png");
    // Each channel has a file of its own, removed first so that an earlier
    // snapshot is never taken for this one.
    QDir().mkpath(folder);
    QFile::remove(path);
    if (player->GetImage(channel, path.toUtf8().constData()) != 0) {
        DBG::OutputWarning("[PlayerInterface]: No snapshot of channel %d", channel);
        return QImage();
    }
    const QImage image(path);
    if (image.isNull())
        DBG::OutputWarning("[PlayerInterface]: The snapshot of channel %d does not load: %s", channel,
                           path.toUtf8().constData());
    return image;
}
