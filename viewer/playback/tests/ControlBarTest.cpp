// The control bar offscreen: the image buttons' pictures per state, the
// timeline's pointer mapping at both edges, the previous/next debounce, the
// speed buttons, sound and volume, the time texts and the form against
// descriptions that leave elements out.  No engine: the commands are the
// bar's signals.

#include "ChartView.h"
#include "ControllerTestSupport.h"
#include "KivPlayButton.h"
#include "KivPlaySlider.h"
#include "KivVolumeProgressBar.h"
#include "PlayControlView.h"
#include "PlayTimeText.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ControllerTestSupport::resetShared;
using ControllerTestSupport::waitUntil;

// The bar reads the play state from the static playInfo, so writing it here stands in for the
// controller. No signal goes out with it, and since nothing listens to the bar's commands, a test
// has to call this again after each command that would change the state.
void setState(int state)
{
    PlayerInterface::playInfo.state = state;
}

// Delivers the event straight to the widget, before the call returns and without looking up what
// lies under the point. Positions outside the widget, such as w + 40 or -10, therefore arrive as
// they would in a real drag that leaves it. A release reports no button as held, because Qt
// describes the buttons as they are after the event.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Enter and leave are sent by hand, so the pictures can be tested without moving a real pointer.
void hover(QWidget* widget, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

// Gives each test a new bar over cleared shared state. The player state and the stored settings
// outlive a bar, so both have to be put back around it or one test would leak into the next.
class ControlBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        // The stored mute and volume go before make(), because the bar takes them over while it is
        // built. A value left by StoredMuteAndVolumeAtStart would otherwise break the start
        // values, sound on and volume 50, that SoundAndVolume expects.
        SettingInfo::programSetting->remove(QStringLiteral("mute"));
        SettingInfo::programSetting->remove(QStringLiteral("volume"));
        make();
    }
    void TearDown() override
    {
        // The bar goes before the shared state is reset, so no live bar is left to see the statics
        // change.
        bar.reset();
        resetShared();
    }
    // Kept apart from SetUp so that a test can change the settings and build a second bar. The
    // fixed size gives the timeline and volume bar a real width for the pointer tests, and show()
    // is needed because isVisible() is false under a hidden parent.
    void make()
    {
        bar = std::make_unique<PlayControlView>();
        bar->resize(953, 150);
        bar->show();
    }

    std::unique_ptr<PlayControlView> bar;
};

TEST(ControlBarTimeText, HoursShownFromAnHour)
{
    // Times are in milliseconds and are cut, not rounded, to whole seconds: 59999 gives 00:59. The
    // hour appears once either the time or the total reaches 3600000, so 3599000 of 3599000 still
    // reads 59:59. Negative times and NaN show as zero; converting NaN to an integer has no
    // defined result in C++.
    struct Case { double t, total; const char* text; };
    const Case cases[] = {
        {0, 0, "00:00"},
        {-5, 60000, "00:00"},
        {59999, 600000, "00:59"},
        {3599000, 3599000, "59:59"},
        {3725000, 4000000, "01:02:05"},  // the hour is kept, not dropped
        {5000, 3600000, "00:00:05"},     // one form for both labels of a long recording
        {3725000, 0, "01:02:05"},        // past an hour before the length is known
        {std::numeric_limits<double>::quiet_NaN(), 0, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlayTimeText::format(c.t, c.total).toStdString(), c.text);
    }
}

TEST(PlaySliderPointer, EdgesAndNoWidth)
{
    // The pointer is held within 0 to width and then scaled as x * maximum / width, so 250 of 500
    // with maximum 10000 gives 5000. A zero or negative width gives 0 instead of a division. In
    // the ten-hour case the product is 1900 * 36000000 = 68400000000, far beyond a 32-bit int.
    struct Case { int x, width, maximum, value; };
    const Case cases[] = {
        {0, 500, 10000, 0},        {500, 500, 10000, 10000}, {-30, 500, 10000, 0},
        {900, 500, 10000, 10000},  {250, 500, 10000, 5000},  {10, 0, 10000, 0},
        {10, -4, 10000, 0},        {10, 500, 0, 0},
        // A ten-hour recording on a wide screen: no overflow.
        {1900, 1900, 36000000, 36000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " of " << c.width);
        EXPECT_EQ(KivPlaySlider::pointerValue(c.x, c.width, c.maximum), c.value);
    }
}

TEST_F(ControlBar, FormNamesAndLooks)
{
    EXPECT_EQ(bar->centralWidget->objectName(), QStringLiteral("centralWidget"));
    EXPECT_TRUE(bar->row1Widget->objectName().isEmpty());
    // The list type is spelled out because the pointers have different classes, from which a plain
    // braced list cannot deduce one type. An empty object name is also how ControlBarForm
    // recognises elements missing from the description, so a name here shows that the element was
    // found in it.
    for (QWidget* w : std::initializer_list<QWidget*>{bar->previous, bar->rewind, bar->play, bar->forward, bar->next,
                                                      bar->bUnit, bar->bCapture, bar->bDelete, bar->bFlip,
                                                      bar->playBar, bar->playTime, bar->totalTime, bar->chartView}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->objectName().isEmpty());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(bar->bUnit->text(), QStringLiteral("Sec"));
    EXPECT_TRUE(bar->bDefaultSpeed->isChecked());
    EXPECT_FALSE(bar->bSound->isEnabled());  // until video shows
    EXPECT_FALSE(bar->bVolumeBar->isEnabled());
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("play_off.svg"));
    // Every picture the bar names is shipped.
    const QString images = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
    for (const char* name : {"previous", "rewind", "play", "pause", "forward", "next"}) {
        for (const char* state : {"_on.svg", "_off.svg"}) {
            const QString file = images + QLatin1String(name) + QLatin1String(state);
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        }
    }
}

TEST_F(ControlBar, ImageButtonPicturesPerState)
{
    // Two things choose a picture: hover selects _on or _off, and for play the checked state
    // selects play or pause. The loop covers hover on unchecked buttons, the steps after it the
    // combinations with checked.
    struct Case { KivPlayButton* button; const char* on; const char* off; };
    const Case cases[] = {
        {bar->previous, "previous_on.svg", "previous_off.svg"},
        {bar->rewind, "rewind_on.svg", "rewind_off.svg"},
        {bar->forward, "forward_on.svg", "forward_off.svg"},
        {bar->next, "next_on.svg", "next_off.svg"},
        {bar->play, "play_on.svg", "play_off.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        EXPECT_EQ(c.button->iconImage(), QString::fromLatin1(c.off));
        hover(c.button, true);
        EXPECT_EQ(c.button->iconImage(), QString::fromLatin1(c.on));
        hover(c.button, false);
        EXPECT_EQ(c.button->iconImage(), QString::fromLatin1(c.off));
    }
    // Play shows pause while checked.
    bar->play->setChecked(true);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("pause_off.svg"));
    hover(bar->play, true);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("pause_on.svg"));
    bar->play->setChecked(false);
    // An enter with no leave before it; the picture still follows the new checked state.
    hover(bar->play, true);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("play_on.svg"));
    // A left release on play toggles its picture state.
    sendMouse(bar->play, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(bar->play->isChecked());
    // Switched off: no hover pictures and no toggle, the widget stays enabled.
    bar->play->setEnabled(false);
    // play_on dates from the enter above. On a working button this leave would bring an _off
    // picture, so an unchanged picture shows that the event was ignored.
    hover(bar->play, false);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("play_on.svg"));
    sendMouse(bar->play, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(bar->play->isChecked());
    // The qualified call reads Qt's own enabled flag, which stays set. The button keeps its
    // switched-off state separately, and isButtonEnabled() reports that one.
    EXPECT_TRUE(bar->play->QWidget::isEnabled());
}

TEST_F(ControlBar, PlayPauseAndIdleDoesNothing)
{
    QSignalSpy play(bar.get(), &PlayControlView::onSendPlay);
    QSignalSpy pause(bar.get(), &PlayControlView::onClickedPause);
    setState(PlayState::Idle);
    bar->play->click();
    bar->onClick_bPlay();  // the Space shortcut
    EXPECT_EQ(play.count() + pause.count(), 0);
    // Ready is enough to start playing. The bar changes its picture when it sends the command,
    // without waiting for an answer, which is why pause_off shows although playInfo still says
    // Ready.
    setState(PlayState::Ready);
    bar->play->click();
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("pause_off.svg"));
    setState(PlayState::Playing);
    bar->onClick_bPlay();
    EXPECT_EQ(pause.count(), 1);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("play_off.svg"));
}

TEST_F(ControlBar, StepsFollowUnitAndKeysMatchClicks)
{
    QSignalSpy five(bar.get(), &PlayControlView::onClicked5sMove);
    QSignalSpy frame(bar.get(), &PlayControlView::onClickMoveFrame);
    QSignalSpy pause(bar.get(), &PlayControlView::onClickedPause);
    setState(PlayState::Idle);
    bar->forward->click();
    bar->onClick_b5sReward();
    EXPECT_EQ(five.count(), 0);

    setState(PlayState::Playing);
    bar->forward->click();       // mouse
    bar->onClick_b5sReward();    // Left key
    ASSERT_EQ(five.count(), 2);
    // The argument is the direction: true from the forward click, false from the key that steps
    // back.
    EXPECT_TRUE(five.at(0).at(0).toBool());
    EXPECT_FALSE(five.at(1).at(0).toBool());

    // To frames while playing pauses first.
    bar->bUnit->click();
    EXPECT_EQ(pause.count(), 1);
    EXPECT_EQ(bar->bUnit->text(), QStringLiteral("Frm"));
    // The pause signal has no receiver here, so the state it would lead to is set by hand.
    setState(PlayState::Paused);
    bar->onClick_b5sForward();   // Right key
    ASSERT_EQ(frame.count(), 1);
    EXPECT_TRUE(frame.at(0).at(0).toBool());
    // There is no backward frame step: rewind is off, by click and by key.
    bar->rewind->click();
    bar->onClick_b5sReward();
    EXPECT_EQ(frame.count(), 1);
    EXPECT_EQ(five.count(), 2);
    // Play switches back to seconds.
    bar->play->click();
    EXPECT_EQ(bar->bUnit->text(), QStringLiteral("Sec"));
    EXPECT_TRUE(bar->rewind->isButtonEnabled());
}

TEST_F(ControlBar, DebounceLetsOneRequestThroughPerWindow)
{
    QSignalSpy stop(bar.get(), &PlayControlView::onSendStop);
    QSignalSpy open(bar.get(), &PlayControlView::onSendOpenFile);
    QList<int> asked;
    int answer = 0;
    // The signal returns a value: emitting it yields what the connected slot returns. The lambda
    // plays the recording list, noting each offset asked for and returning answer, which is
    // captured by reference so that the test can change it later.
    QObject::connect(bar.get(), &PlayControlView::onChangePlayFile, bar.get(), [&](int offset) {
        asked << offset;
        return answer;
    });

    setState(PlayState::Idle);
    // While idle the click does not even start the timer, so no late request can follow.
    bar->next->click();
    EXPECT_FALSE(bar->moveTimer->isActive());

    setState(PlayState::Playing);
    for (int i = 0; i < 3; ++i)
        bar->next->click();
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }, 3000));
    // Waits on after the first request, so that a second one from the same three clicks would be
    // caught. The clicks add up to one offset of 3, and the count returns to 0 so that the next
    // window starts fresh.
    QTest::qWait(300);
    EXPECT_EQ(asked, QList<int>{3});
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 1);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(bar->moveFileCount, 0);

    // A previous and a next in one window reopen the current recording.
    bar->previous->click();
    bar->next->click();
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }, 3000));
    // The offsets -1 and +1 cancel to 0, yet the list is still asked and a stop and an open still
    // go out. That makes two stops so far, and the refused request below brings the third.
    EXPECT_EQ(asked.last(), 0);
    EXPECT_EQ(open.count(), 2);

    // Nothing playable: the stop goes out, no open; the end of the list
    // reached through the engine asks the same way.
    answer = -1;
    bar->onRecvPlayBackFile();
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 3; }, 3000));
    EXPECT_EQ(asked.last(), -1);
    EXPECT_EQ(stop.count(), 3);
    EXPECT_EQ(open.count(), 2);
}

TEST_F(ControlBar, DebounceFiresOnTheTickAfterTheLimit)
{
    QSignalSpy stop(bar.get(), &PlayControlView::onSendStop);
    setState(PlayState::Playing);
    bar->onClick_bForward();
    // With the real timer stopped, only the calls below count as ticks. The first countLimit ticks
    // pass without effect and the next one sends the stop.
    bar->moveTimer->stop();  // ticks by hand
    for (int i = 0; i < bar->countLimit; ++i)
        bar->onTimer();
    EXPECT_EQ(stop.count(), 0);
    bar->onTimer();
    EXPECT_EQ(stop.count(), 1);
}

TEST_F(ControlBar, EndOfRecordingOpensOnlyWhenTheListAnswersTrue)
{
    QSignalSpy open(bar.get(), &PlayControlView::onSendOpenFile);
    setState(PlayState::Playing);
    // Emitting a signal that returns bool gives false when no slot is connected, so without a list
    // nothing is opened.
    bar->onRecvPlayNextFile();  // no list: false
    EXPECT_EQ(open.count(), 0);
    QObject::connect(bar.get(), &PlayControlView::onCallNextFile, bar.get(), [] { return true; });
    bar->onRecvPlayNextFile();
    EXPECT_EQ(open.count(), 1);
    // The list would still answer true here; the idle state alone holds back the open.
    setState(PlayState::Idle);
    bar->onRecvPlayNextFile();
    EXPECT_EQ(open.count(), 1);
}

TEST_F(ControlBar, SpeedButtons)
{
    QSignalSpy speed(bar.get(), &PlayControlView::onSendChangeSpeed);
    const auto press = [&](QPushButton* b, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(b, button);
    };
    // Refused while paused: all four off, no speed.
    setState(PlayState::Paused);
    press(bar->bDoubleSpeed);
    EXPECT_EQ(speed.count(), 0);
    for (QPushButton* b : {bar->bHalfSpeed, bar->bDefaultSpeed, bar->bDefHalfSpeed, bar->bDoubleSpeed})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(bar->bDefaultSpeed->isChecked());

    // The refusal above left all four buttons disabled, yet the next press goes through. Each
    // press is judged by the state at that moment, so a refusal while paused does not last.
    setState(PlayState::Playing);
    press(bar->bDoubleSpeed);
    ASSERT_EQ(speed.count(), 1);
    EXPECT_EQ(speed.at(0).at(0).toInt(), 4);
    // The bar only sends the index and compares later presses with the stored one. Without this
    // line the second press on double speed would not count as the current speed.
    PlayerInterface::playInfo.speedIndex = 4;  // as the controller stores it
    EXPECT_TRUE(bar->bDoubleSpeed->isChecked());
    EXPECT_FALSE(bar->bDefaultSpeed->isChecked());
    // The current speed again: refused.
    press(bar->bDoubleSpeed);
    EXPECT_EQ(speed.count(), 1);
    EXPECT_FALSE(bar->bHalfSpeed->isEnabled());
    EXPECT_TRUE(bar->bDoubleSpeed->isChecked());
    // A right press is swallowed.
    bar->bHalfSpeed->setEnabled(true);
    press(bar->bHalfSpeed, Qt::RightButton);
    EXPECT_EQ(speed.count(), 1);
    EXPECT_FALSE(bar->bHalfSpeed->isChecked());
    // The bar's buttons take no keyboard focus: keys reach it through the
    // window's shortcuts only.
    EXPECT_EQ(bar->bHalfSpeed->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bar->play->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlBar, SoundAndVolume)
{
    QSignalSpy mute(bar.get(), &PlayControlView::onClickedMute);
    QSignalSpy volume(bar.get(), &PlayControlView::onSendVolumeChange);
    EXPECT_TRUE(bar->bSound->isChecked());
    EXPECT_EQ(bar->bVolumeBar->value(), 50);
    // Both controls stay off until video shows, which never happens here, so they are enabled by
    // hand.
    bar->bSound->setEnabled(true);
    bar->bVolumeBar->setEnabled(true);

    // Nothing plays: the click is taken back.
    setState(PlayState::Ready);
    // The click flips the checked state before the bar can judge it, so a refusal has to set it
    // back.
    bar->bSound->click();
    EXPECT_TRUE(bar->bSound->isChecked());
    EXPECT_EQ(mute.count(), 0);

    setState(PlayState::Playing);
    // Muting saves the shown 70 in audioInfo.volume and drops the bar to 0; unmuting brings 70
    // back from there. None of this sends a volume change, as the count of 0 after the right press
    // confirms.
    bar->bVolumeBar->setValue(70);
    bar->bSound->click();
    ASSERT_EQ(mute.count(), 1);
    EXPECT_TRUE(mute.at(0).at(0).toBool());
    EXPECT_EQ(PlayerInterface::audioInfo.volume, 70);
    EXPECT_EQ(bar->bVolumeBar->value(), 0);
    bar->bSound->click();
    EXPECT_FALSE(mute.at(1).at(0).toBool());
    EXPECT_EQ(bar->bVolumeBar->value(), 70);

    // The volume bar: a right press starts no drag; a left drag to the far
    // right reports 100 once, on release; a release at 0 mutes.
    KivVolumeProgressBar* v = bar->bVolumeBar;
    const int w = v->width();
    sendMouse(v, QEvent::MouseButtonPress, Qt::RightButton, QPoint(w / 2, 5));
    sendMouse(v, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(w / 2, 5));
    EXPECT_EQ(volume.count(), 0);
    sendMouse(v, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(w / 2, 5));
    sendMouse(v, QEvent::MouseMove, Qt::LeftButton, QPoint(w + 40, 5));
    EXPECT_EQ(volume.count(), 0);
    sendMouse(v, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(w + 40, 5));
    ASSERT_EQ(volume.count(), 1);
    EXPECT_EQ(volume.at(0).at(0).toInt(), 100);
    EXPECT_EQ(PlayerInterface::audioInfo.volume, 100);
    // The release at -10 is held to 0, and a volume of 0 also sends mute and unchecks the sound
    // button, so both controls agree.
    sendMouse(v, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 5));
    sendMouse(v, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-10, 5));
    EXPECT_EQ(volume.last().at(0).toInt(), 0);
    EXPECT_TRUE(mute.last().at(0).toBool());
    EXPECT_FALSE(bar->bSound->isChecked());
}

TEST_F(ControlBar, StoredMuteAndVolumeAtStart)
{
    bar.reset();
    SettingInfo::programSetting->setValue(QStringLiteral("mute"), true);
    SettingInfo::programSetting->setValue(QStringLiteral("volume"), 30);
    make();
    EXPECT_FALSE(bar->bSound->isChecked());
    // The bar shows 0 because of the mute, while the stored 30 is kept in audioInfo as the volume
    // to return to.
    EXPECT_EQ(bar->bVolumeBar->value(), 0);
    EXPECT_TRUE(PlayerInterface::audioInfo.mute);
    EXPECT_EQ(PlayerInterface::audioInfo.volume, 30);
}

TEST_F(ControlBar, TimelineMapsPointerToPositionAndBack)
{
    QSignalSpy seek(bar.get(), &PlayControlView::onChangePlayPosition);
    QSignalSpy stopTimer(bar.get(), &PlayControlView::onSendStopTimer);
    KivPlaySlider* s = bar->playBar;
    const int w = s->width();
    // Stops here if the layout left the timeline without a usable width, since the cases below
    // divide by w.
    ASSERT_GT(w, 100);

    // Before the length is known: no division, the value stays 0.
    setState(PlayState::Playing);
    PlayerInterface::playInfo.totalTime = 0;
    bar->onSetPlayData();
    sendMouse(s, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(w / 2, 4));
    sendMouse(s, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(w / 2, 4));
    ASSERT_EQ(seek.count(), 1);
    EXPECT_EQ(seek.last().at(0).toInt(), 0);

    // Idle or Ready: the slider ignores the pointer.
    for (int state : {PlayState::Idle, PlayState::Ready}) {
        setState(state);
        sendMouse(s, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(w / 2, 4));
        sendMouse(s, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(w / 2, 4));
    }
    EXPECT_EQ(seek.count(), 1);
    // The one stop comes from the press made while playing; the presses in Idle and Ready sent
    // none.
    EXPECT_EQ(stopTimer.count(), 1);

    setState(PlayState::Paused);
    PlayerInterface::playInfo.totalTime = 10000;
    PlayerInterface::playInfo.currentTime = 0;
    bar->onSetPlayData();
    EXPECT_EQ(bar->totalTime->text(), QStringLiteral("00:10"));
    struct Case { int x; int value; };
    // The last value uses the same whole-number arithmetic as the slider: with w = 900, x is 225
    // and the value 225 * 10000 / 900 = 2500.
    const Case cases[] = {{-40, 0}, {0, 0}, {w, 10000}, {w + 40, 10000}, {w / 4, (w / 4) * 10000 / w}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Each drag starts in the middle and ends at the case's x, so the seek must come from the
        // release point and not from the press.
        sendMouse(s, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(w / 2, 4));
        sendMouse(s, QEvent::MouseMove, Qt::LeftButton, QPoint(c.x, 4));
        sendMouse(s, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(c.x, 4));
        EXPECT_EQ(seek.last().at(0).toInt(), c.value);
        EXPECT_EQ(bar->playTime->text(), PlayTimeText::format(c.value, 10000));
        // And back: the controller's time puts the handle under the pointer.
        PlayerInterface::playInfo.currentTime = c.value;
        bar->onUpdateSlider();
        EXPECT_EQ(s->value(), c.value);
        // Qt's own mapping from value to pixel checks the way back. Both directions round, hence
        // the tolerance of one pixel, and an x outside the widget is compared with the edge it was
        // held to.
        const int handle = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), w);
        EXPECT_NEAR(handle, qBound(0, c.x, w), 1);
    }
    // A time past the length leaves the timeline and label alone.
    PlayerInterface::playInfo.currentTime = 12000;
    bar->onUpdateSlider();
    EXPECT_EQ(s->value(), cases[4].value);
}

TEST_F(ControlBar, LongRecordingShowsHours)
{
    setState(PlayState::Playing);
    PlayerInterface::playInfo.totalTime = 2 * 3600 * 1000 + 5000;
    PlayerInterface::playInfo.currentTime = 3725000;
    bar->onSetPlayData();
    EXPECT_EQ(bar->totalTime->text(), QStringLiteral("02:00:05"));
    EXPECT_EQ(bar->playTime->text(), QStringLiteral("01:02:05"));
    // The timeline counts in milliseconds, one step each: two hours and five seconds make a
    // maximum of 7205000.
    EXPECT_EQ(bar->playBar->maximum(), 2 * 3600 * 1000 + 5000);
}

TEST_F(ControlBar, ClearAndBlock)
{
    setState(PlayState::Playing);
    bar->bFlip->click();
    bar->bUnit->click();
    PlayerInterface::playInfo.totalTime = 10000;
    PlayerInterface::playInfo.currentTime = 4000;
    bar->onSetPlayData();
    // Clearing is a signal of the bar that the bar itself reacts to. Flip, unit, length and time
    // were all moved off their defaults first, so that each reset can be seen.
    emit bar->onSendClear();
    EXPECT_FALSE(bar->bFlip->isChecked());
    EXPECT_EQ(bar->bUnit->text(), QStringLiteral("Sec"));
    EXPECT_EQ(bar->playTime->text(), QStringLiteral("00:00"));
    EXPECT_EQ(bar->totalTime->text(), QStringLiteral("00:00"));
    EXPECT_EQ(bar->playBar->value(), 0);
    EXPECT_TRUE(bar->bDefaultSpeed->isChecked());

    QSignalSpy five(bar.get(), &PlayControlView::onClicked5sMove);
    QSignalSpy flip(bar.get(), &PlayControlView::onClickedFlip);
    bar->onBlockEvent(true);
    bar->forward->click();
    bar->bFlip->click();
    EXPECT_EQ(five.count() + flip.count(), 0);
    bar->onBlockEvent(false);
    // The flip signal carries the stored channel plus one: 2 here gives 3.
    PlayerInterface::viewInfo.screenChannel[0] = 2;
    bar->bFlip->click();
    ASSERT_EQ(flip.count(), 1);
    EXPECT_EQ(flip.at(0).at(0).toInt(), 3);
}

TEST_F(ControlBar, CaptureOnlyWithARecording)
{
    setState(PlayState::Playing);
    QSignalSpy pause(bar.get(), &PlayControlView::onClickedPause);
    bar->onClick_bCapture();  // nothing loaded
    EXPECT_EQ(pause.count(), 0);

    PlayerInterface::playInfo.isFileLoaded = true;
    QString opened;
    // The click opens a modal dialog and returns only once that closes, so the timer is set
    // beforehand and fires inside the dialog's own event loop. If no dialog appears, opened stays
    // empty and the comparison fails instead of the test hanging.
    QTimer::singleShot(300, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            EXPECT_EQ(dialog->parentWidget(), bar.get());
            dialog->close();
        }
    });
    bar->bCapture->click();
    EXPECT_EQ(opened, QStringLiteral("SaveAsView"));
    EXPECT_EQ(pause.count(), 1);
}

// The form against descriptions that leave elements out.
TEST(ControlBarForm, DescriptionsLeavingElementsOut)
{
    resetShared();
    TestResources res;
    res.copyBuiltJson(QStringLiteral("KivPlayButton"));
    res.copyBuiltJson(QStringLiteral("KivPlaySlider"));
    res.copyBuiltJson(QStringLiteral("ChartView"));
    QFile shipped(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/ControlView.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray full = shipped.readAll();

    {   // bUnit disabled: hidden, unwired, the unit stays "Sec".
        QByteArray text = full;
        const int at = text.indexOf("\"bUnit\"");
        // Finds the first enable entry after the name bUnit; 14 is the length of the text being
        // replaced.
        const int en = text.indexOf("\"enable\": true", at);
        text.replace(en, 14, "\"enable\": false");
        res.writeJson(QStringLiteral("ControlView"), text);
        PlayControlView bar;
        bar.show();
        EXPECT_FALSE(bar.bUnit->isVisible());
        EXPECT_FALSE(bar.bUnit->isEnabled());
        // Enabling the button by hand rules out that the click fails only because it is disabled:
        // no handler is connected, so the unit stays in seconds.
        bar.bUnit->setEnabled(true);
        bar.bUnit->click();
        EXPECT_TRUE(bar.isSecUnit);
    }
    {   // No second row: hidden, its labels and timeline unnamed.
        QByteArray text = full;
        // Renaming the key makes the row impossible to find while the JSON stays valid. The row
        // and its children still exist as hidden widgets, so the bar's pointers remain usable.
        text.replace("\"row2Widget\"", "\"row2WidgetGone\"");
        res.writeJson(QStringLiteral("ControlView"), text);
        PlayControlView bar;
        bar.show();
        EXPECT_FALSE(bar.row2Widget->isVisible());
        EXPECT_TRUE(bar.playBar->objectName().isEmpty());
        EXPECT_TRUE(bar.playTime->objectName().isEmpty());
    }
    {   // No description: nothing shows, nothing breaks.
        res.writeJson(QStringLiteral("ControlView"), "{ broken");
        PlayControlView bar;
        bar.show();
        EXPECT_FALSE(bar.centralWidget->isVisible());
        // With a state that normally accepts commands, play, new play data and a clear must all
        // run through on widgets that no description has set up.
        setState(PlayState::Playing);
        bar.onClick_bPlay();
        bar.onSetPlayData();
        emit bar.onSendClear();
    }
    // There is no fixture to clean up here, and the Playing state set above would otherwise stay
    // behind for later tests.
    resetShared();
}

}  // namespace
