/*
 * Turns clicks, slider moves and outside requests on the playback bar into signals, and keeps the
 * bar's look in step with PlayerInterface. Many handlers read playInfo.state to decide what a
 * click may do; the sound handlers also write audioInfo. countMove collects previous and next
 * clicks, and onTimer sends them as one file change. Speed buttons work through eventFilter
 * instead of their clicked signal.
 */
#include "PlayControlView.h"

#include "ChartView.h"
#include "DBG.h"
#include "KivPlayButton.h"
#include "KivPlaySlider.h"
#include "KivVolumeProgressBar.h"
#include "PlayTimeText.h"
#include "PlayerInterface.h"
#include "SaveAsView.h"
#include "SettingInfo.h"
#include "VLCComponent.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <climits>

// Timer ticks since the last previous or next click, up to countLimit. Being static, it is one
// count for the class, not one per view.
int PlayControlView::countTime = 0;

namespace {

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

bool idle()
{
    return PlayerInterface::playInfo.state == PlayState::Idle;
}

}  // namespace

PlayControlView::PlayControlView(QWidget* parent)
    : QWidget(parent)
{
    DBG::OutputInfo("[PlayControlView]: Enter PlayControlView class.");
    // Play time runs left to right in every language: mirrored for Hebrew,
    // the timeline would fill from the right while the pointer maps from
    // the left, and previous and next would swap sides.
    setLayoutDirection(Qt::LeftToRight);
    Initialize();
    setupUi();
    // connectEvent wires widgets by their enabled state, so it has to run before the end of the
    // constructor, where bSound and bVolumeBar are turned off; run later, it would leave both
    // without connections.
    connectEvent();

    moveTimer = new QTimer(this);
    moveTimer->setTimerType(Qt::PreciseTimer);
    connect(moveTimer, &QTimer::timeout, this, &PlayControlView::onTimer);
    isSecUnit = true;
    moveFileCount = 0;
    countLimit = 100;

    AudioInfo& audio = PlayerInterface::audioInfo;
    if (QSettings* store = SettingInfo::programSetting) {
        audio.mute = store->value(QStringLiteral("mute"), false).toBool();
        // A stored 250 becomes 100 and -5 becomes 0; text that is not a number reads as 0.
        audio.volume = qBound(0, store->value(QStringLiteral("volume"), 50).toInt(), 100);
    } else {
        audio.mute = false;
        audio.volume = 50;
    }
    bSound->setChecked(!audio.mute);
    // While muted, the bar shows 0 and audio.volume keeps the level to return to: a stored volume
    // of 70 with mute on gives bar 0, and onClick_bSound later puts 70 back.
    bVolumeBar->setValue(audio.mute ? 0 : audio.volume);

    PlayerInterface::playInfo.speedIndex = 2;
    for (int i = 1; i <= 4; ++i)
        speedButton(i)->installEventFilter(this);

    // Enabled while video shows (onPlayerLogoSet).
    bSound->setEnabled(false);
    bVolumeBar->setEnabled(false);
}

QPushButton* PlayControlView::speedButton(int index) const
{
    switch (index) {
    case 1: return bHalfSpeed;
    case 2: return bDefaultSpeed;
    case 3: return bDefHalfSpeed;
    default: return bDoubleSpeed;
    }
}

void PlayControlView::connectEvent()
{
    DBG::OutputDebug("PlayControlView::connectEvent");
    // A widget its description disabled stays unwired.
    const auto wire = [this](QPushButton* button, void (PlayControlView::*slot)()) {
        if (button->isEnabled())
            connect(button, &QPushButton::clicked, this, slot);
    };
    wire(bUnit, &PlayControlView::onClick_bUnit);
    wire(bCapture, &PlayControlView::onClick_bCapture);
    wire(bDelete, &PlayControlView::onClick_bDelete);
    wire(bFlip, &PlayControlView::onClick_bFlip);
    wire(play, &PlayControlView::onClick_bPlay);
    wire(previous, &PlayControlView::onClick_bReward);
    wire(next, &PlayControlView::onClick_bForward);
    wire(rewind, &PlayControlView::onClick_b5sReward);
    wire(forward, &PlayControlView::onClick_b5sForward);
    if (playBar->isEnabled()) {
        connect(playBar, &KivPlaySlider::sliderValueChanged, this, &PlayControlView::onUpdateTimeText);
        connect(playBar, &KivPlaySlider::sendChangeTimeLine, this, &PlayControlView::onChange_sTimeLine);
        connect(playBar, &KivPlaySlider::onSendStopTimer, this, &PlayControlView::onSendStopTimer);
    }
    wire(bSound, &PlayControlView::onSoundButtonClicked);
    if (bVolumeBar->isEnabled()) {
        connect(bVolumeBar, &KivVolumeProgressBar::onValueChanged, this, &PlayControlView::onVolumeBarChanged);
        // Slots run in connection order, so the new volume goes out before the mute state drawn
        // from it.
        connect(bVolumeBar, &KivVolumeProgressBar::onValueChanged, this, &PlayControlView::onVolumeBarRefresh);
    }
    if (chartView->isEnabled()) {
        connect(this, &PlayControlView::onSendLoadChart, chartView, &ChartView::onloadChart);
        connect(this, &PlayControlView::onSendUpdateChart, chartView, &ChartView::onUpdateChart);
        connect(this, &PlayControlView::onSendClear, chartView, &ChartView::onClearData);
    }
    connect(this, &PlayControlView::onSendClear, this, &PlayControlView::onClearUi);
    if (PlayerInterface::player)
        connect(PlayerInterface::player, &VLCComponent::send_setLogo, this, &PlayControlView::onPlayerLogoSet);
}

// ------------------------------------------------------------ play, steps

void PlayControlView::onClick_bPlay()
{
    DBG::OutputDebug("PlayControlView::onClick_bPlay");
    const int state = PlayerInterface::playInfo.state;
    if (state == PlayState::Idle)
        return;
    if (state == PlayState::Ready || state == PlayState::Paused) {
        DBG::OutputInfo("[PlayControlView]: Play button is clicked.");
        play->setChecked(true);
        // The play button starts playback in the seconds unit; the frame unit is for a picture
        // standing still.
        if (!isSecUnit)
            setUnit(true);
        emit onSendPlay();
    } else if (state == PlayState::Playing) {
        DBG::OutputInfo("[PlayControlView]: Pause button is clicked.");
        play->setChecked(false);
        emit onClickedPause();
    }
}

void PlayControlView::setUnit(bool seconds)
{
    isSecUnit = seconds;
    bUnit->setText(seconds ? QStringLiteral("Sec") : QStringLiteral("Frm"));
    rewind->setEnabled(seconds);
}

void PlayControlView::onClick_bUnit()
{
    DBG::OutputDebug("PlayControlView::onClick_bUnit");
    if (PlayerInterface::playInfo.state == PlayState::Playing) {
        play->setChecked(false);
        emit onClickedPause();
    }
    setUnit(!isSecUnit);
}

void PlayControlView::onClick_b5sReward()
{
    DBG::OutputDebug("PlayControlView::onClick_b5sReward");
    stepClicked(false);
}

void PlayControlView::onClick_b5sForward()
{
    DBG::OutputDebug("PlayControlView::onClick_b5sForward");
    stepClicked(true);
}

void PlayControlView::stepClicked(bool forwardStep)
{
    if (idle())
        return;
    // rewind is switched off in the frame unit (there is no backward frame
    // step): its click and the Left key then do nothing.
    if (!forwardStep && !rewind->isButtonEnabled())
        return;
    DBG::OutputInfo(forwardStep ? "[PlayControlView]: button 5s_forward is clicked..."
                                : "[PlayControlView]: button 5s_reward is clicked...");
    emit onSendUpdateChart();
    if (isSecUnit) {
        DBG::OutputInfo(forwardStep ? "go to 5s next time!" : "go to 5s previous time!");
        emit onClicked5sMove(forwardStep);
    } else {
        DBG::OutputInfo(forwardStep ? "go to next frame!" : "go to previous frame!");
        emit onClickMoveFrame(forwardStep);
    }
}

// ------------------------------------------------- previous, next, debounce

void PlayControlView::onClick_bReward()
{
    DBG::OutputDebug("PlayControlView::onClick_bReward");
    countMove(-1);
}

void PlayControlView::onClick_bForward()
{
    DBG::OutputDebug("PlayControlView::onClick_bForward");
    countMove(+1);
}

void PlayControlView::onRecvPlayBackFile()
{
    DBG::OutputDebug("PlayControlView::onRecvPlayBackFile");
    countMove(-1);
}

// Adds the click to moveFileCount and starts the wait again, so a burst of clicks ends in one file
// change. Next, next, previous in quick succession leaves +1, and onChangePlayFile is emitted once
// with 1.
void PlayControlView::countMove(int step)
{
    if (idle())
        return;
    DBG::OutputInfo(step < 0 ? "[PlayControlView]: button reward is clicked."
                             : "[PlayControlView]: button forward is clicked.");
    if (!moveTimer->isActive())
        moveTimer->start(1);
    countTime = 0;
    moveFileCount += step;
}

// Runs about every millisecond. With countLimit at 100, the first 100 ticks just count and the
// next one acts, so the change comes roughly a tenth of a second after the last click.
void PlayControlView::onTimer()
{
    if (countTime < countLimit) {
        ++countTime;
        return;
    }
    countTime = 0;
    // The timer stops before the signals go out, so it cannot fire again while their receivers
    // work.
    moveTimer->stop();
    emit onSendStop(1);
    // The answer is the connected slot's return value, which a queued connection would not
    // deliver; -1 means nothing is to be opened. Clicks that cancel out still arrive here, with 0.
    const int answer = emit onChangePlayFile(moveFileCount);
    moveFileCount = 0;
    if (answer != -1)
        emit onSendOpenFile();
}

void PlayControlView::onRecvPlayNextFile()
{
    DBG::OutputDebug("PlayControlView::onRecvPlayNextFile");
    if (idle())
        return;
    // Opens at once: no wait for further clicks and no onSendStop, unlike onTimer. The bool is
    // again the receiver's answer.
    if (emit onCallNextFile())
        emit onSendOpenFile();
}

// ------------------------------------------------------------------ speed

bool PlayControlView::eventFilter(QObject* watched, QEvent* event)
{
    // Presses reach this filter before the button itself. Returning true swallows the other mouse
    // buttons; the false at the end lets the speed button go on with its own press handling.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return true;
    for (int i = 1; i <= 4; ++i) {
        if (watched == speedButton(i)) {
            onChangedSpeed(i);
            break;
        }
    }
    return false;
}

void PlayControlView::onChangedSpeed(int index)
{
    DBG::OutputDebug("PlayControlView::onChangedSpeed");
    PlayInfo& info = PlayerInterface::playInfo;
    qDebug() << "speed index" << info.speedIndex << "pressed" << index;
    // A speed is taken while playing and when it differs from the current one. A refused press
    // turns the described buttons off, and a disabled button ignores the press that eventFilter
    // passes on. The filter still sees presses on disabled buttons, so a later accepted one turns
    // them on again.
    const bool refused = info.state != PlayState::Playing || index == info.speedIndex;
    for (int i = 1; i <= 4; ++i) {
        QPushButton* button = speedButton(i);
        // A speed the description left out stays off.
        if (button->objectName().isEmpty())
            continue;
        if (refused) {
            button->setEnabled(false);
            continue;
        }
        button->setEnabled(true);
        if (i == index && !button->isChecked()) {
            button->setChecked(true);
            emit onSendChangeSpeed(index);
        }
        // The pressed button is unchecked again too: the press goes on to it, and a checkable
        // button toggles itself when the click completes.
        button->setChecked(false);
    }
}

// ---------------------------------------------------------- sound, volume

void PlayControlView::onSoundButtonClicked()
{
    // onClick_bSound ignores the value passed here; it goes by audio.mute and sets the button
    // itself.
    if (playingOrPaused()) {
        onClick_bSound(bSound->isChecked());
        return;
    }
    // Nothing to mute: the click's toggle is taken back.
    bSound->setChecked(!PlayerInterface::audioInfo.mute);
}

void PlayControlView::onClick_bSound(bool)
{
    DBG::OutputDebug("PlayControlView::onClick_bSound");
    if (!playingOrPaused())
        return;
    AudioInfo& audio = PlayerInterface::audioInfo;
    if (audio.mute) {
        DBG::OutputInfo("[PlayControlView]: unset mute");
        audio.mute = false;
        bSound->setChecked(true);
        bVolumeBar->setValue(audio.volume);
    } else {
        DBG::OutputInfo("[PlayControlView]: set mute");
        audio.mute = true;
        bSound->setChecked(false);
        // The level is saved before the bar drops to 0. From 70, volume becomes 70 and the bar 0,
        // and the next call restores 70. In the other order, 0 would be saved.
        audio.volume = bVolumeBar->value();
        bVolumeBar->setValue(0);
    }
    emit onClickedMute(audio.mute);
}

void PlayControlView::onVolumeBarChanged(int value)
{
    DBG::OutputDebug("PlayControlView::onVolumeBarChanged");
    if (playingOrPaused())
        emit onSendVolumeChange(value);
}

void PlayControlView::onVolumeBarRefresh(int value)
{
    DBG::OutputDebug("PlayControlView::onRefreshVolume");
    if (!playingOrPaused())
        return;
    AudioInfo& audio = PlayerInterface::audioInfo;
    audio.volume = value;
    bSound->setChecked(value > 0);
    // A bar at 0 counts as mute and anything above lifts it: 30 gives mute false and a checked
    // button, 0 the reverse.
    audio.mute = value <= 0;
    emit onClickedMute(value <= 0);
}

void PlayControlView::onPlayerLogoSet(bool shown)
{
    DBG::OutputDebug("PlayControlView::onPlayerLogoSet");
    // Controls the description left out stay off.
    if (!bSound->objectName().isEmpty())
        bSound->setEnabled(!shown);
    if (!bVolumeBar->objectName().isEmpty())
        bVolumeBar->setEnabled(!shown);
}

// ---------------------------------------------------------- time, timeline

void PlayControlView::showTime(QLabel* label, double ms)
{
    label->setText(PlayTimeText::format(ms, PlayerInterface::playInfo.totalTime));
}

void PlayControlView::onSetPlayData()
{
    DBG::OutputDebug("PlayControlView::onSetPlayData");
    onloadTotalTime();
    const AudioInfo& audio = PlayerInterface::audioInfo;
    // While muted, the bar stays at 0 rather than jumping to the kept volume.
    if (!audio.mute && bVolumeBar->value() != audio.volume)
        bVolumeBar->setValue(audio.volume);
}

void PlayControlView::onloadTotalTime()
{
    DBG::OutputDebug("PlayControlView::onloadTotalTime");
    const double total = PlayerInterface::playInfo.totalTime;
    showTime(totalTime, total);
    // The cap keeps the cast in range, as a double above INT_MAX has no defined int value; INT_MAX
    // milliseconds is about 24.8 days. A zero, negative or NaN total gives 0.
    playBar->setMaximum(total > 0 ? static_cast<int>(qMin<double>(total, INT_MAX)) : 0);
    onUpdateSlider();
}

void PlayControlView::onUpdateSlider()
{
    const PlayInfo& info = PlayerInterface::playInfo;
    // The negated >= also returns when either time is NaN. A position past the end, such as 60040
    // of 60000, leaves slider, label and chart as they are.
    if (!(info.totalTime >= info.currentTime))
        return;
    playBar->setValue(static_cast<int>(qBound<double>(0, info.currentTime, INT_MAX)));
    showTime(playTime, info.currentTime);
    emit onSendUpdateChart();
}

void PlayControlView::onUpdateTimeText()
{
    showTime(playTime, playBar->value());
}

void PlayControlView::onChange_sTimeLine()
{
    DBG::OutputDebug("PlayControlView::onChange_sTimeLine");
    showTime(playTime, playBar->value());
    emit onChangePlayPosition(playBar->value());
}

// ------------------------------------------------- capture, delete, flip

void PlayControlView::onClick_bCapture()
{
    DBG::OutputDebug("PlayControlView::onClick_bCapture");
    if (!PlayerInterface::playInfo.isFileLoaded)
        return;
    if (PlayerInterface::playInfo.state == PlayState::Playing) {
        play->setChecked(false);
        emit onClickedPause();
    }
    // exec runs its own event loop until the dialog closes, so without the pause above playback
    // would go on behind it.
    SaveAsView dlg(this);
    connect(&dlg, &SaveAsView::onRefreshImage, this, &PlayControlView::onSendRefreshImage);
    dlg.exec();
}

void PlayControlView::onClick_bDelete()
{
    DBG::OutputDebug("PlayControlView::onClick_bDelete");
    emit onClickedDelete();
}

void PlayControlView::onClick_bFlip()
{
    DBG::OutputDebug("PlayControlView::onClick_bFlip");
    // The first entry of screenChannel is sent plus one: 0 goes out as 1.
    emit onClickedFlip(PlayerInterface::viewInfo.screenChannel[0] + 1);
}

// ------------------------------------------------------ outside requests

void PlayControlView::onSetPause()
{
    qDebug() << "onSetPause";
    DBG::OutputDebug("PlayControlView::onSetPause");
    play->setChecked(false);
    emit onClickedPause();
}

void PlayControlView::onSetPlayButton()
{
    DBG::OutputDebug("PlayControlView::onSetPlayButton");
    // Brings the button in line with the state without asking for play or pause. Ready and Idle
    // leave it as it was.
    const int state = PlayerInterface::playInfo.state;
    if (state == PlayState::Playing)
        play->setChecked(true);
    else if (state == PlayState::Paused)
        play->setChecked(false);
}

void PlayControlView::onClearUi()
{
    qDebug() << "onClearUi";
    DBG::OutputDebug("PlayControlView::onClearUi");
    // setChecked emits no clicked signal, so resetting the buttons here runs none of the slots
    // that connectEvent wired to their clicks.
    setUnit(true);
    for (QPushButton* button : {bFlip, bHalfSpeed, bDefHalfSpeed, bDoubleSpeed}) {
        if (button->isChecked())
            button->setChecked(false);
    }
    if (!bDefaultSpeed->isChecked())
        bDefaultSpeed->setChecked(true);
    playTime->setText(QStringLiteral("00:00"));
    totalTime->setText(QStringLiteral("00:00"));
    playBar->setValue(0);
    play->setChecked(false);
    update();
}

void PlayControlView::onBlockEvent(bool setBlock)
{
    DBG::OutputDebug("PlayControlView::onBlockEvent");
    // Blocked widgets still take the mouse, but their signals no longer reach the slots. Speed
    // presses are unaffected, as they go through eventFilter. Blocking does not nest: one false
    // undoes any number of trues.
    for (QObject* widget : std::initializer_list<QObject*>{previous, rewind, play, forward, next, bFlip, bCapture,
                                                           bDelete, bUnit, playBar})
        widget->blockSignals(setBlock);
}

void PlayControlView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // centralWidget is sized by hand to fill the view.
    centralWidget->resize(size());
}
