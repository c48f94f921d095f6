// The control bar driving real playback on a private X server: each
// button and the timeline on a recording whose pictures carry their frame
// number (EngineFixtures.h), the time labels following play time,
// previous/next and the end of a recording through a stand-in list, and a
// picture of the bar in each language.

#include "ControllerTestSupport.h"
#include "EngineFixtures.h"
#include "KivPlayButton.h"
#include "KivPlaySlider.h"
#include "KivVolumeProgressBar.h"
#include "PlayControlView.h"
#include "PlayerInterface.h"
#include "ScreenShots.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using enginetest::Reading;
using namespace ControllerTestSupport;

constexpr int kClipSeconds = 12;
constexpr int kWaitMs = 10000;
// The controller counts its open delay in 1 ms ticks, which a loaded
// machine stretches: an open after a stop can take many seconds.
constexpr int kOpenWaitMs = 40000;

class ControlBarX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("control bar"));
        window->setGeometry(0, 0, 953, 440);
        window->setStyleSheet(QStringLiteral("background: #232427;"));
        scene = new QWidget(window.get());
        scene->setGeometry(10, 10, 480, 270);
        ctrl = std::make_unique<PlayerInterface>(window.get());
        bar = new PlayControlView(window.get());
        bar->setGeometry(0, 290, 953, 150);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        wire();
    }

    void TearDown() override
    {
        // The controller is a child of the window: it goes first.
        ctrl.reset();
        window.reset();
        resetShared();
    }

    // The connections the main window makes between bar and controller.
    void wire()
    {
        PlayerInterface* c = ctrl.get();
        QObject::connect(c, &PlayerInterface::onSendShowWindow, c, [this](int) { ctrl->setMainScreen(scene); });
        QObject::connect(bar, &PlayControlView::onSendPlay, c, &PlayerInterface::onPlay);
        QObject::connect(bar, &PlayControlView::onClickedPause, c, &PlayerInterface::onPause);
        QObject::connect(bar, &PlayControlView::onClicked5sMove, c, &PlayerInterface::on5sMove);
        QObject::connect(bar, &PlayControlView::onClickMoveFrame, c, &PlayerInterface::onFrameMove);
        QObject::connect(bar, &PlayControlView::onChangePlayPosition, c, &PlayerInterface::onPlayPosMove);
        QObject::connect(bar, &PlayControlView::onSendChangeSpeed, c, &PlayerInterface::onControlSpeed);
        QObject::connect(bar, &PlayControlView::onSendVolumeChange, c, &PlayerInterface::onControlVolume);
        QObject::connect(bar, &PlayControlView::onClickedMute, c, &PlayerInterface::onSetMute);
        QObject::connect(bar, &PlayControlView::onClickedFlip, c, &PlayerInterface::onFlip);
        QObject::connect(bar, &PlayControlView::onSendStopTimer, c, &PlayerInterface::onStopTimer);
        QObject::connect(bar, &PlayControlView::onSendStop, c, &PlayerInterface::onStop);
        QObject::connect(bar, &PlayControlView::onSendOpenFile, c, &PlayerInterface::checkFileReady);
        QObject::connect(c, &PlayerInterface::onSetPlayData, bar, &PlayControlView::onSetPlayData);
        QObject::connect(c, &PlayerInterface::onTimeout_500ms, bar, &PlayControlView::onUpdateSlider);
        QObject::connect(c, &PlayerInterface::onUpdateTimeNow, bar, &PlayControlView::onUpdateSlider);
        QObject::connect(c, &PlayerInterface::onSendPlayNextFile, bar, &PlayControlView::onRecvPlayNextFile);
        QObject::connect(c, &PlayerInterface::onSendPlayPreviusFile, bar, &PlayControlView::onRecvPlayBackFile);
        QObject::connect(c, &PlayerInterface::onSendSetPlayButton, bar, &PlayControlView::onSetPlayButton);
        QObject::connect(c, &PlayerInterface::onSendClear, bar, &PlayControlView::onSendClear);
    }

    QString clip(int channel, int seconds = kClipSeconds)
    {
        QString error;
        const QString path = enginetest::channelClip(channel, seconds, &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        return path;
    }

    bool open(const QString& path)
    {
        PlayerInterface::playInfo.fileInfo = recordFor(path);
        ctrl->checkFileReady();
        if (!waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000))
            return false;
        return waitUntil([&] { return reading().valid(); }, kWaitMs);
    }

    Reading reading()
    {
        return enginetest::readPicture(enginetest::grabScreen(),
                                       QRect(scene->mapToGlobal(QPoint()), scene->size()));
    }
    int frame() { return reading().frame; }

    bool waitFrame(const std::function<bool(int)>& test, int* seen = nullptr, int ms = kWaitMs)
    {
        return waitForFrame([this] { return frame(); }, test, seen, ms);
    }

    int settledFrame()
    {
        return ControllerTestSupport::settledFrame([this] { return frame(); });
    }

    static int frameAt(double ms) { return int(ms * enginetest::kFps / 1000); }
    // mm:ss of the label as seconds.
    static int labelSeconds(const QLabel* label)
    {
        const QStringList parts = label->text().split(QLatin1Char(':'));
        return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
    }

    std::unique_ptr<QWidget> window;
    QWidget* scene = nullptr;
    PlayControlView* bar = nullptr;
    std::unique_ptr<PlayerInterface> ctrl;
};

// Pause, the frame unit and its step, five seconds on and back, a seek on
// the timeline and play again, each checked on the frame the picture shows.
TEST_F(ControlBarX11, ButtonsDriveARealRecording)
{
    ASSERT_TRUE(open(clip(1)));
    EXPECT_EQ(bar->totalTime->text(), QStringLiteral("00:12"));
    EXPECT_TRUE(waitUntil([&] { return bar->bSound->isEnabled(); }, kWaitMs)) << "sound controls on with video";
    ASSERT_TRUE(waitFrame([](int f) { return f > 30; }));

    QTest::mouseClick(bar->play, Qt::LeftButton);
    ASSERT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("play_off.svg"));
    const int paused = settledFrame();
    ASSERT_GE(paused, 0);

    // One frame on.
    QTest::mouseClick(bar->bUnit, Qt::LeftButton);
    ASSERT_EQ(bar->bUnit->text(), QStringLiteral("Frm"));
    QTest::mouseClick(bar->forward, Qt::LeftButton);
    int seen = -1;
    EXPECT_TRUE(waitFrame([&](int f) { return f == paused + 1; }, &seen)) << paused << " -> " << seen;
    // rewind is off in frames: the picture stays.
    QTest::mouseClick(bar->rewind, Qt::LeftButton);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(frame(), paused + 1);

    // Five seconds on and back, still paused.
    QTest::mouseClick(bar->bUnit, Qt::LeftButton);
    ASSERT_EQ(bar->bUnit->text(), QStringLiteral("Sec"));
    // A step starts from the shown time.
    settledFrame();
    const int on = frameAt(PlayerInterface::playInfo.currentTime + 5000);
    QTest::mouseClick(bar->forward, Qt::LeftButton);
    EXPECT_TRUE(waitFrame([&](int f) { return std::abs(f - on) <= 20; }, &seen)) << on << " wanted, " << seen;
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    // Back: the engine steps from its own time, which a paused player
    // reports late after a jump, so only the direction is certain.
    const int ahead = settledFrame();
    QTest::mouseClick(bar->rewind, Qt::LeftButton);
    EXPECT_TRUE(waitFrame([&](int f) { return f <= ahead - 100; }, &seen)) << ahead << " -> " << seen;

    // The timeline: a click at half way seeks there.
    KivPlaySlider* s = bar->playBar;
    const int x = s->width() / 2;
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(x, s->height() / 2));
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(x, s->height() / 2));
    const int target = KivPlaySlider::pointerValue(x, s->width(), s->maximum());
    EXPECT_NEAR(target, 6000, 200);
    EXPECT_TRUE(waitFrame([&](int f) { return std::abs(f - frameAt(target)) <= 20; }, &seen))
        << frameAt(target) << " wanted, " << seen << " shown";
    EXPECT_EQ(labelSeconds(bar->playTime), target / 1000);

    // Play again: picture and label run on together.
    QTest::mouseClick(bar->play, Qt::LeftButton);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_EQ(bar->play->iconImage(), QStringLiteral("pause_off.svg"));
    const int from = labelSeconds(bar->playTime);
    EXPECT_TRUE(waitUntil([&] { return labelSeconds(bar->playTime) >= from + 1; }, 4000))
        << from << " then " << bar->playTime->text().toStdString();
    const int labelled = labelSeconds(bar->playTime);
    const int shown = frame() / enginetest::kFps;
    EXPECT_NEAR(labelled, shown, 1) << "the label follows the picture";
    EXPECT_EQ(bar->playBar->value() / 1000, labelled);
}

// Speed, sound and flip reach the controller while playing.
TEST_F(ControlBarX11, SpeedSoundAndFlip)
{
    ASSERT_TRUE(open(clip(1)));
    ASSERT_TRUE(waitUntil([&] { return bar->bSound->isEnabled(); }, kWaitMs));

    QTest::mouseClick(bar->bDoubleSpeed, Qt::LeftButton);
    EXPECT_EQ(PlayerInterface::playInfo.speedIndex, 4);
    EXPECT_TRUE(bar->bDoubleSpeed->isChecked());
    EXPECT_FALSE(bar->bDefaultSpeed->isChecked());
    // Twice the rate: about 60 frames a second of picture.
    const int f0 = frame();
    waitUntil([] { return false; }, 2000);
    const int f1 = frame();
    EXPECT_GT(f1 - f0, 80) << f0 << " -> " << f1;
    QTest::mouseClick(bar->bDefaultSpeed, Qt::LeftButton);
    EXPECT_EQ(PlayerInterface::playInfo.speedIndex, 2);

    QTest::mouseClick(bar->bSound, Qt::LeftButton);
    EXPECT_TRUE(PlayerInterface::audioInfo.mute);
    EXPECT_EQ(bar->bVolumeBar->value(), 0);
    QTest::mouseClick(bar->bSound, Qt::LeftButton);
    EXPECT_FALSE(PlayerInterface::audioInfo.mute);

    KivVolumeProgressBar* v = bar->bVolumeBar;
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() / 4, v->height() / 2));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() / 4, v->height() / 2));
    EXPECT_NEAR(PlayerInterface::audioInfo.volume, 25, 2);

    const bool flipped = PlayerInterface::viewInfo.flip[0];
    QTest::mouseClick(bar->bFlip, Qt::LeftButton);
    EXPECT_NE(PlayerInterface::viewInfo.flip[0], flipped);
    EXPECT_TRUE(bar->bFlip->isChecked());
}

// next through the debounce opens the recording the list makes current;
// previous likewise; the end of a recording opens the next when the list
// says so.  The channel marker tells the recordings apart.
TEST_F(ControlBarX11, PreviousNextAndEndOfRecording)
{
    // Long enough that the clicks land before a recording runs out; the
    // middle one short, to run out into the last.
    const QStringList list = {clip(1, 10), clip(2, 4), clip(3, 10)};
    int current = 0;
    QList<int> asked;
    QObject::connect(bar, &PlayControlView::onChangePlayFile, bar, [&](int offset) {
        asked << offset;
        current = qBound(0, current + offset, int(list.size()) - 1);
        PlayerInterface::playInfo.fileInfo = recordFor(list[current]);
        return 0;
    });
    QObject::connect(bar, &PlayControlView::onCallNextFile, bar, [&] {
        if (current + 1 >= list.size())
            return false;
        PlayerInterface::playInfo.fileInfo = recordFor(list[++current]);
        return true;
    });

    ASSERT_TRUE(open(list[0]));
    EXPECT_EQ(reading().channel, 1);
    QTest::mouseClick(bar->next, Qt::LeftButton);
    QTest::mouseClick(bar->next, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return reading().channel == 3; }, kOpenWaitMs)) << "two nexts, one jump";
    EXPECT_EQ(asked, QList<int>{2});
    QTest::mouseClick(bar->previous, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return reading().channel == 2; }, kOpenWaitMs));
    // Channel 2's recording runs out into channel 3's.
    EXPECT_TRUE(waitUntil([&] { return current == 2 && reading().channel == 3; }, kOpenWaitMs));
    EXPECT_EQ(asked, (QList<int>{2, -1}));
}

// The real pointer through the X server: hover pictures come and go, and
// play shows pause while playing.
TEST_F(ControlBarX11, HoverPicturesUnderThePointer)
{
    ASSERT_TRUE(open(clip(1)));
    const auto pointAt = [](QWidget* w) { QCursor::setPos(w->mapToGlobal(w->rect().center())); };
    pointAt(bar->next);
    EXPECT_TRUE(waitUntil([&] { return bar->next->iconImage() == QLatin1String("next_on.svg"); }, 3000))
        << bar->next->iconImage().toStdString();
    pointAt(bar->play);
    EXPECT_TRUE(waitUntil([&] { return bar->play->iconImage() == QLatin1String("pause_on.svg"); }, 3000))
        << bar->play->iconImage().toStdString();
    EXPECT_TRUE(waitUntil([&] { return bar->next->iconImage() == QLatin1String("next_off.svg"); }, 3000));
    const QImage hovered = ScreenShots::onScreen(bar->play);
    ScreenShots::keep(hovered, QStringLiteral("controlbar_play_hover"));
    pointAt(bar->bUnit);
    EXPECT_TRUE(waitUntil([&] { return bar->play->iconImage() == QLatin1String("pause_off.svg"); }, 3000));
}

// The bar as a person sees it in each language, with a recording playing.
TEST_F(ControlBarX11, PictureInEachLanguage)
{
    ASSERT_TRUE(open(clip(1)));
    ASSERT_TRUE(waitUntil([&] { return labelSeconds(bar->playTime) >= 1; }, kWaitMs));
    for (const char* lang : {"en", "ko", "he"}) {
        SCOPED_TRACE(lang);
        QTranslator translator;
        ASSERT_TRUE(translator.load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/trans_")
                                    + QLatin1String(lang) + QStringLiteral(".qm")));
        QApplication::installTranslator(&translator);
        QApplication::setLayoutDirection(QByteArray(lang) == "he" ? Qt::RightToLeft : Qt::LeftToRight);
        ScreenShots::settle(300);
        const QImage shot = ScreenShots::onScreen(bar);
        ScreenShots::keep(shot, QStringLiteral("controlbar_") + QLatin1String(lang));
        EXPECT_GT(ScreenShots::brightPixels(shot), 500) << "buttons, texts and timeline drawn";
        // Left to right also for Hebrew: previous on the left, the handle
        // where the pointer mapping puts it.
        EXPECT_LT(bar->previous->mapTo(bar, QPoint()).x(), bar->next->mapTo(bar, QPoint()).x());
        KivPlaySlider* s = bar->playBar;
        QStyleOptionSlider option;
        option.initFrom(s);
        option.minimum = s->minimum();
        option.maximum = s->maximum();
        option.sliderPosition = s->value();
        option.upsideDown = s->invertedAppearance() != (s->layoutDirection() == Qt::RightToLeft);
        const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
        EXPECT_NEAR(KivPlaySlider::pointerValue(handle.center().x(), s->width(), s->maximum()), s->value(),
                    s->maximum() / 20);
        QApplication::removeTranslator(&translator);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

}  // namespace
