#pragma once

#include "AudioInfo.h"
#include "PlayInfo.h"
#include "ViewInfo.h"

#include <QObject>

class QWidget;

// The playback controller.  It owns the shared play, view and audio records
// as statics; the engine, its timers and its commands come with playback.
// The main window makes it as its child and wires the signals below.
class PlayerInterface : public QObject
{
    Q_OBJECT

public:
    explicit PlayerInterface(QWidget* parent);

    static PlayInfo playInfo;
    static ViewInfo viewInfo;
    static AudioInfo audioInfo;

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
};
