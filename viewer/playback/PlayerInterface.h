#pragma once

#include "AudioInfo.h"
#include "PlayInfo.h"
#include "ViewInfo.h"

#include <QImage>
#include <QObject>
#include <QSize>

class HMXData;
class QTimer;
class QWidget;
class VLCComponent;

// The playback controller: the one object between the panels and the
// playback engine.  It keeps the shared play, view and audio records as
// statics, drives time with two counted 1 ms timers, opens a chosen
// recording after a short delay, reads its telemetry through HMXData,
// starts the engine and announces everything through its signals.  The
// main window makes it as its child and wires it; it lives on the GUI
// thread, and the engine's reports reach it queued.
class PlayerInterface : public QObject
{
    Q_OBJECT

public:
    explicit PlayerInterface(QWidget* parent);
    ~PlayerInterface() override;

    static PlayInfo playInfo;
    static ViewInfo viewInfo;
    static AudioInfo audioInfo;

    // The engine: made by the first controller, kept for the program's life.
    static VLCComponent* player;
    // The one controller, for the timeline slider's direct calls.
    static PlayerInterface* m_interface;
    // Ticks of the tick timer since the last half second (0 to 499).
    static int countmsTime;
    // Ticks of the open delay.
    static int countCheckTime;

    // Ticks per half second, and the two open delays.
    static constexpr int kHalfSecondTicks = 500;
    static constexpr int kOpenDelayTicks = 300;
    static constexpr int kStoppingCheckTicks = 1000;
    // Open-delay checks of a stopping engine before the open is given up:
    // a stop that never completes must not keep every later open out.
    static constexpr int kMaxStoppingChecks = 10;
    // A recording offers up to five channels (its video tracks), as many as
    // the view record keeps pictures for: each can be exported.
    static constexpr int kMaxChannels = ViewInfo::kSurfaces;
    // The engine has three players: the surfaces show the first three.
    static constexpr int kPlayedChannels = 3;

    // Half-second signals since the last one-second signal, 0 to 2.
    int halfSecondCount = 0;
    // The container front of the recording being played; null when none.
    HMXData* hmxData = nullptr;
    QTimer* playTimer = nullptr;
    QTimer* checkTimer = nullptr;
    // Ticks of the open delay: kOpenDelayTicks, or kStoppingCheckTicks
    // while the engine still stops.
    int checkPeriod = kOpenDelayTicks;

    void onClearData();
    void onClearFileInfo();

    // Video widgets of players 0, 1 and 2, handed over by the main window
    // while it lays out the surfaces.
    void setMainScreen(QWidget* widget);
    void setSub1Screen(QWidget* widget);
    void setSub2Screen(QWidget* widget);
    // A snapshot of the channel's player, null when none could be taken
    // (written to Snapshot/<channel>.png in the application-data folder).
    QImage getScreenImage(int channel);

public slots:
    void checkFileReady();
    void onCheckSetReady();
    void onOpenFile();
    void onPlay();
    void onPause();
    void on5sMove(bool move);
    void onFrameMove(bool move);
    void onPlayPosMove(int pos);
    void onControlSpeed(int speedNum);
    void onControlVolume(int volume);
    void onSetMute(bool mute);
    void onFlip(int ScreenNum);
    void onStopTimer();
    void onRestartTimer();
    void onResizeVideo(int id, QSize size);
    void onSetComplete();
    void onTimer();
    void onCheckFileEnd();
    void onUpdatePlayTime();
    void onRecvStop();
    void onPlayBackFile();
    void onStop(int type);
    void onClickStop(bool isClick);

signals:
    void onSendLogoSet(bool showLogo);
    void onSetBlockEvent(bool block);
    void onSendShowWindow(int channelCount);
    void onSetPlayData();
    void onSetTextData();
    void onTimeout_500ms();
    void onUpdateTimeNow();
    void onTimeout_1s();
    void onSendClear();
    void onSendZoomReset();
    void onSendFileAllDelete();
    void onSendPlayNextFile();
    void onSendPlayPreviusFile();
    void onSendSetPlayButton();
    void onInitResizeView(int totalViewCount);
    // The recording could not be played (the engine showed no picture of
    // it, or could not start): the list's next and previous pass it by.
    void onSendUnplayable(const QString& filePath);

private:
    void openAndStart();
    int describeRecording();
    void loadTelemetry();
    void releaseRecording();
    void resetTexts();
    void clearFlips();
    void stopForVanishedFile();
    void callOffOpen(int type);
    void changeFileAfterStop(void (PlayerInterface::*askFor)());
    bool currentFileExists() const;
    bool currentFileVanished() const;
    void restartTicks();
    // Blocks until the engine reports stopped, at most the engine's bound
    // of a few seconds; false (and a log line) when it runs out.
    bool waitEngineStopped(const char* where);

    // Open-delay checks made while the engine was still stopping.
    int m_stoppingChecks = 0;
};
