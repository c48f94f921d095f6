#pragma once

#include <QWidget>

class ChartView;
class KivPlayButton;
class KivPlaySlider;
class KivVolumeProgressBar;
class QLabel;
class QPushButton;
class QTimer;

// The playback control bar below the video area (object name
// "ControlView"): sound and volume, previous / step back / play / step
// forward / next, step unit, capture, delete, flip, the four speeds, the
// play and total times, the timeline and the G-sensor chart.  Its looks
// follow PlayInfo through the slots below; the main window wires its
// signals to the controller and the recording list.  GUI thread only.
class PlayControlView : public QWidget
{
    Q_OBJECT

public:
    explicit PlayControlView(QWidget* parent = nullptr);

    // Creates the widgets of the form with their parents.
    void Initialize();
    // Builds the form from the UI description "ControlView".
    void setupUi();
    void connectEvent();
    void onloadTotalTime();

    // The form's widgets, by object name.
    QWidget* centralWidget = nullptr;
    QWidget* row1Widget = nullptr;
    QWidget* row2Widget = nullptr;
    QWidget* row1Col1Widget = nullptr;
    QWidget* row1Col2Widget = nullptr;
    QWidget* row1Col3Widget = nullptr;
    QPushButton* bSound = nullptr;
    KivVolumeProgressBar* bVolumeBar = nullptr;
    KivPlayButton* previous = nullptr;
    KivPlayButton* rewind = nullptr;
    KivPlayButton* play = nullptr;
    KivPlayButton* forward = nullptr;
    KivPlayButton* next = nullptr;
    QPushButton* bUnit = nullptr;
    QPushButton* bCapture = nullptr;
    QPushButton* bDelete = nullptr;
    QPushButton* bFlip = nullptr;
    QPushButton* bHalfSpeed = nullptr;
    QPushButton* bDefaultSpeed = nullptr;
    QPushButton* bDefHalfSpeed = nullptr;
    QPushButton* bDoubleSpeed = nullptr;
    QLabel* deviderSpeed1 = nullptr;
    QLabel* deviderSpeed2 = nullptr;
    QLabel* deviderSpeed3 = nullptr;
    QLabel* playTime = nullptr;
    QLabel* dividerTime = nullptr;
    QLabel* totalTime = nullptr;
    KivPlaySlider* playBar = nullptr;
    ChartView* chartView = nullptr;

    // Step unit of rewind and forward: true five seconds ("Sec"), false one
    // frame ("Frm").
    bool isSecUnit = true;
    // Signed sum of previous (-1) and next (+1) clicks not yet acted on.
    int moveFileCount = 0;
    // Quiet ticks of moveTimer after which previous/next fires.
    int countLimit = 100;
    QTimer* moveTimer = nullptr;
    // Ticks counted since the last previous/next click.
    static int countTime;

public slots:
    void onClick_bPlay();
    void onClick_bReward();
    void onClick_bForward();
    void onClick_b5sReward();
    void onClick_b5sForward();
    void onClick_bUnit();
    void onClick_bCapture();
    void onClick_bDelete();
    void onClick_bFlip();
    void onClick_bSound(bool ck);
    void onChangedSpeed(int index);
    void onSetPlayData();
    void onUpdateSlider();
    void onUpdateTimeText();
    void onChange_sTimeLine();
    void onClearUi();
    void onRecvPlayNextFile();
    void onRecvPlayBackFile();
    void onSetPause();
    void onSetPlayButton();
    void onBlockEvent(bool setBlock);
    void onTimer();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onSoundButtonClicked();
    void onVolumeBarChanged(int value);
    void onVolumeBarRefresh(int value);
    void onPlayerLogoSet(bool shown);

private:
    // Previous (-1) or next (+1) click: counted into the debounce.
    void countMove(int step);
    void stepClicked(bool forwardStep);
    void setUnit(bool seconds);
    void showTime(QLabel* label, double ms);
    QPushButton* speedButton(int index) const;
};
