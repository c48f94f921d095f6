// The export dialog on a private X server: what it shows in each language
// on both pages and during a video export, and a drag by its title with the
// real pointer.  Screenshots are kept in $HMX_SHOT_DIR when it is set.

#include "EngineFixtures.h"
#include "ExportFixtures.h"
#include "PlayerInterface.h"
#include "SaveAsView.h"
#include "SaveAsViewForm.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ScreenShots;

// Ties the short code used in screenshot names and failure traces to the translation file that is
// loaded for it.
struct Language
{
    const char* code;
    const char* file;
};
// The first test walks this table with a fixed bound of 3 and keeps one title image per row, so a
// new row needs both the bound and that array enlarged.
const Language kLanguages[] = {{"en", "trans_en.qm"}, {"ko", "trans_ko.qm"}, {"he", "trans_he.qm"}};

class SaveAsViewX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        // playInfo and viewInfo are static and outlive a test, so each test starts from the values
        // set here and TearDown puts default objects back.
        PlayInfo& play = PlayerInterface::playInfo;
        play.fileInfo.filePath = QStringLiteral("/r/20230101_120000_EVT.mp4");
        play.fileInfo.fileName = QStringLiteral("20230101_120000_EVT.mp4");
        play.isFileLoaded = true;
        // Three channels is what makes the first test expect boxes 1 to 3 drawn and the fourth
        // hidden.
        PlayerInterface::viewInfo.channelCount = 3;
        SettingInfo::programSetting->setValue(QStringLiteral("videoPath"),
                                              QDir::homePath() + QStringLiteral("/Videos/NEVKO"));
    }
    void TearDown() override
    {
        // A load discards what the translator held before, so the last language of the first test
        // does not leak into the next one.
        SettingInfo::translator->load(QString());
        PlayerInterface::playInfo = PlayInfo();
        PlayerInterface::viewInfo = ViewInfo();
    }
};

TEST_F(SaveAsViewX11, BothPagesInEachLanguage)
{
    QImage titles[3];
    for (int i = 0; i < 3; ++i) {
        const Language& lang = kLanguages[i];
        SCOPED_TRACE(lang.code);
        // The language is loaded before the dialog is built, so texts set during construction
        // already come from it; a fresh dialog is made for each language.
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(lang.file)));
        SaveAsView dialog(nullptr);
        dialog.move(200, 150);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        settle();
        const SaveAsViewForm& ui = dialog.form();

        const QImage channels = onScreen(&dialog);
        keep(channels, QStringLiteral("saveas-%1-channels").arg(lang.code));
        // This has to hold before the pixel probe below, which takes its coordinates from the
        // height of the image.
        ASSERT_EQ(channels.size(), dialog.size());
        // The dialog's own background, not what lies behind a translucent window.
        EXPECT_EQ(channels.pixelColor(5, channels.height() - 5), QColor("#232428"));
        titles[i] = onScreen(ui.DlgName);
        EXPECT_GT(brightPixels(titles[i]), 40);
        // Three channel boxes drawn, checked, with their captions; no fourth.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(brightPixels(onScreen(ui.item[k])), 30) << "box " << k + 1;
        // isHidden() is true only for a widget that was itself hidden, whereas isVisible() would
        // also be false merely because a parent is not shown.
        EXPECT_TRUE(ui.item[3]->isHidden());

        ui.bSaveVideo->click();
        settle();
        const QImage video = onScreen(&dialog);
        keep(video, QStringLiteral("saveas-%1-video").arg(lang.code));
        // Same language, other page: the title has to change with the page, so it is compared with
        // the image taken before the click.
        EXPECT_NE(onScreen(ui.DlgName), titles[i]);
        EXPECT_GT(brightPixels(onScreen(ui.editPath)), 40);
        EXPECT_GT(brightPixels(onScreen(ui.rMp4)), 20);

        // The snapshot page is reached through the channel page, so the video page has to be left
        // first.
        ui.bBack->click();
        ui.bSaveSnapshot->click();
        settle();
        keep(onScreen(&dialog), QStringLiteral("saveas-%1-snapshot").arg(lang.code));
        EXPECT_FALSE(ui.rAvi->isVisible());
        EXPECT_NE(onScreen(&dialog), video);
    }
    // Each language has its own title.
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
}

// The pointer presses on the title and drags: the window follows; a press
// on the page area does not move it.
TEST_F(SaveAsViewX11, DraggedByItsTitle)
{
    SaveAsView dialog(nullptr);
    dialog.move(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    settle();
    // The real pointer goes from start to end by way of the midpoint, so the window gets a motion
    // with the button held before the last one; for a drag of (120, 80) that stop is at (60, 40).
    // execute() blocks this thread until xdotool exits, so the dialog can react only afterwards,
    // and settle(300) gives it that time.
    auto drag = [](QPoint from, QPoint to) {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                           QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                           QString::number((from.x() + to.x()) / 2), QString::number((from.y() + to.y()) / 2),
                           QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                           QStringLiteral("mouseup"), QStringLiteral("1")});
        settle(300);
    };
    const QPoint start = dialog.pos();
    // xdotool works in screen coordinates, so the point inside the label is mapped to global ones.
    const QPoint onTitle = dialog.form().DlgName->mapToGlobal(QPoint(40, 10));
    drag(onTitle, onTitle + QPoint(120, 80));
    EXPECT_EQ(dialog.pos(), start + QPoint(120, 80));

    const QPoint moved = dialog.pos();
    // Mapped only after the first drag, because the window has moved and an earlier global point
    // would be out of date.
    const QPoint onPage = dialog.form().context->mapToGlobal(QPoint(300, 150));
    drag(onPage, onPage + QPoint(100, 100));
    EXPECT_EQ(dialog.pos(), moved);
}

// During a video export the dialog keeps painting and shows ffmpeg's
// figures, and takes no input until the run has ended.
TEST_F(SaveAsViewX11, ShowsTheRunWhileFfmpegWorks)
{
    QString error;
    QTemporaryDir out;
    const QStringList cameras =
        enginetest::linkSiblings(out.filePath("card"), "20230101_120000_INF", {1, 2, 3}, 20, &error);
    ASSERT_EQ(cameras.size(), 3) << error.toStdString();
    // Replaces the path from SetUp with a recording that exists on disk, since ffmpeg needs real
    // input here; the channel count of 3 from SetUp stays and matches the three cameras.
    PlayerInterface::playInfo.fileInfo.filePath = cameras[0];
    PlayerInterface::playInfo.fileInfo.fileName = QFileInfo(cameras[0]).fileName();
    PlayerInterface::playInfo.totalTime = 20000;

    SaveAsView dialog(nullptr);
    dialog.move(200, 150);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const SaveAsViewForm& ui = dialog.form();
    ui.bSaveVideo->click();
    // Three camera files re-encoded: long enough to be seen at work.
    ui.editPath->setText(out.filePath("videos"));
    // Created before the save click so that the closing message cannot be missed; messages is a
    // reference, so the loop below sees new entries as they arrive.
    exporttest::MessageCatcher answer;
    const QStringList& messages = answer.messages;
    ui.bSave->click();

    QImage during;
    QElapsedTimer clock;
    clock.start();
    // The first message ends the wait, and after 120 seconds the loop gives up so that a stuck
    // export fails the checks below instead of hanging the test.
    while (messages.isEmpty() && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Runs once, at the first progress text that contains "frame", because during is no longer
        // null afterwards. The short settle lets the label be painted before the grab, and the
        // export has to outlast it for the checks that follow to hold.
        if (during.isNull() && ui.strProgress->text().contains(QLatin1String("frame"))) {
            settle(50);
            during = onScreen(&dialog);
            keep(during, QStringLiteral("saveas-en-exporting"));
            EXPECT_TRUE(dialog.exporting());
            EXPECT_FALSE(ui.bSave->isEnabled());
            EXPECT_FALSE(ui.bClose->isEnabled());
            EXPECT_FALSE(ui.editPath->isEnabled());
            EXPECT_GT(brightPixels(onScreen(ui.strProgress)), 20);
        }
    }
    EXPECT_FALSE(during.isNull()) << "no progress was seen";
    EXPECT_EQ(messages, QStringList({"Complete File Download!"}));
    EXPECT_FALSE(dialog.isVisible());
}

// A recording of five video tracks, opened as the list opens one and
// played into real surfaces: the controller counts five channels while the
// surfaces get three, and the dialog offers channels 4 and 5 and exports
// each one's own track.
TEST_F(SaveAsViewX11, ChannelsFourAndFiveOfAFiveTrackRecording)
{
    QString error;
    QTemporaryDir dir;
    const QString source = exporttest::fiveTrackMp4(dir.filePath("20230101_120000_USR.mp4"), &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();
    // Clears what SetUp stored, so the count of 5 checked later must come from opening the file
    // and not from the fixture.
    PlayerInterface::playInfo = PlayInfo();
    PlayerInterface::viewInfo = ViewInfo();
    // Declared before the controller, so the surfaces still exist while it is torn down.
    QWidget surfaces[3];
    for (QWidget& w : surfaces) {
        w.resize(320, 180);
        w.show();
    }
    auto ctrl = std::make_unique<PlayerInterface>(nullptr);
    QList<int> shown;
    // Connected before checkFileReady() so the signal is not missed. Each emission is recorded, so
    // comparing shown with a single 3 also proves that it came exactly once.
    QObject::connect(ctrl.get(), &PlayerInterface::onSendShowWindow, ctrl.get(), [&](int count) {
        shown << count;
        ctrl->setMainScreen(&surfaces[0]);
        ctrl->setSub1Screen(&surfaces[1]);
        ctrl->setSub2Screen(&surfaces[2]);
    });
    PlayerInterface::playInfo.fileInfo.filePath = source;
    PlayerInterface::playInfo.fileInfo.fileName = QFileInfo(source).fileName();
    ctrl->checkFileReady();
    QElapsedTimer clock;
    clock.start();
    while (PlayerInterface::playInfo.state != PlayState::Playing && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_EQ(PlayerInterface::viewInfo.channelCount, 5);
    EXPECT_EQ(shown, QList<int>({3}));
    ctrl->onPause();

    const QString folder = dir.filePath("out");
    exporttest::MessageCatcher answer;
    const QStringList& messages = answer.messages;
    {
        // The inner scope destroys the dialog before the output is checked and the controller is
        // stopped.
        SaveAsView dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const SaveAsViewForm& ui = dialog.form();
        for (int k = 0; k < SaveAsViewForm::kChannelBoxes; ++k) {
            EXPECT_TRUE(ui.item[k]->isVisible()) << "box " << k + 1;
            // Leaves boxes 1 to 3 unchecked and checks 4 and 5, whose zero-based indexes are 3 and
            // 4.
            ui.item[k]->setChecked(k >= 3);
        }
        settle();
        keep(onScreen(&dialog), QStringLiteral("saveas-en-five-channels"));
        ui.bSaveVideo->click();
        ui.rMp4->click();
        ui.editPath->setText(folder);
        ui.bSave->click();
        clock.restart();
        while (messages.isEmpty() && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(messages, QStringList({"Complete File Download!"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({"20230101_120000_USR_4.mp4", "20230101_120000_USR_5.mp4"}));
    // k is the zero-based track in the source, while file names count from 1: k = 3 is compared
    // with the file ending in _4. Equal packet hashes show that the track was copied without
    // re-encoding. The picture width tells the tracks apart: 416 for k = 3 and 448 for k = 4.
    for (int k : {3, 4}) {
        SCOPED_TRACE(k + 1);
        const QString out = folder + QStringLiteral("/20230101_120000_USR_%1.mp4").arg(k + 1);
        EXPECT_EQ(exporttest::packetHashes(out, 0), exporttest::packetHashes(source, k));
        EXPECT_EQ(exporttest::firstPicture(out, 0).size(), QSize(320 + 32 * k, 180));
    }
    // Playback is stopped and the controller destroyed while the surfaces it draws on are still
    // alive.
    ctrl->onClickStop(false);
    ctrl.reset();
}

}  // namespace
