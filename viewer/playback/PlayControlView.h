#pragma once

#include <QWidget>

// The playback control bar below the video area (object name
// "ControlView").  Its buttons, timeline and chart come with playback; the
// main window places it and wires the signals below.
class PlayControlView : public QWidget
{
    Q_OBJECT

public:
    explicit PlayControlView(QWidget* parent = nullptr);

signals:
    void onSendRefreshImage();
    void onSendOpenFile();
    void onSendPlay();
    void onClickedPause();
    void onClickedStop(bool isClick);
    void onSendStop(int reason);
    void onClicked5sMove(bool forward);
    void onClickMoveFrame(bool forward);
    void onChangePlayPosition(int value);
    void onSendChangeSpeed(int speed);
    void onClickedMute(bool mute);
    void onSendVolumeChange(int volume);
    void onClickedFlip(int channel);
    void onSendStopTimer();
    void onSendRestartTimer();
    void onClickedDelete();
    // Answered directly by the recording list (same thread).
    bool onCallNextFile();
    int onChangePlayFile(int offset);
    void onSendLoadChart();
    void onSendUpdateChart();
    void onSendClear();
};
