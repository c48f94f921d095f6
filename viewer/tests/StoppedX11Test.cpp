// What the window shows once playback has stopped: the real window, its
// controller and libvlc on a private X server play a three-channel
// recording with a route, and each way the user stops it (a dialog that
// stops playback, the same after a change of language, which only pauses,
// the control bar's bin) must leave every surface and the map as they
// were before anything played; a pulled card is checked in
// CardPulledX11Test.  The floating area is compared with the X server's
// own picture of it taken before the recording started; the map page is
// asked for its state.  Screenshots are kept in $HMX_SHOT_DIR when set.

#include "ControllerTestSupport.h"
#include "KivFileListItem.h"
#include "LanguageView.h"
#include "LanguageViewForm.h"
#include "MainWindow.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SDCardView.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TelemetryFixture.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"
#include "WaitPlayLogo.h"
#include "WindowTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

namespace {

using ControllerTestSupport::waitUntil;

// A recording of that many channels, 20 s, with the telemetry fixture's
// route; made once per process.
QString recordingOf(int channels)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/stopped%1").arg(channels);
    const QString file = folder + QStringLiteral("/20230415_093012_INF_4.mp4");
    if (QFileInfo::exists(file))
        return file;
    QDir().mkpath(folder);
    telemetry::Recipe recipe;
    recipe.videoTracks = channels;
    recipe.frames = 100;
    const std::string error = telemetry::MakeCameraMp4(file.toStdString(), recipe);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return QString();
    }
    return file;
}

// Pixels of the area close to a pure colour.
int pixelsOf(const QImage& picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            n += std::abs(qRed(p) - qRed(colour)) < 60 && std::abs(qGreen(p) - qGreen(colour)) < 60
                && std::abs(qBlue(p) - qBlue(colour)) < 60;
        }
    return n;
}

// The floating windows show their channels: the top thirds of channels 1
// and 2 are lime and blue.
bool showsChannels(const QImage& area, int channels = 3)
{
    return pixelsOf(area, qRgb(0, 255, 0)) > 2000 && (channels < 3 || pixelsOf(area, qRgb(0, 0, 255)) > 2000);
}

struct StopPath
{
    const char* name;
    // Stops playback the way a user does.
    std::function<void(MainWindow*)> stop;
    int channels = 3;
};

void PrintTo(const StopPath& path, std::ostream* os)
{
    *os << path.name;
}

// The card dialog stops playback when it opens; the user closes it.
void openCardDialog(MainWindow* window)
{
    QTimer::singleShot(500, window, [window] {
        ASSERT_TRUE(window->sdCardDlg);
        window->sdCardDlg->reject();
    });
    window->openSDCardDlg();
}

// Another language chosen in the language dialog and taken.  The dialog
// only pauses playback: the paused recording keeps its pictures until the
// card dialog stops it.
void changeLanguage(MainWindow* window)
{
    QTimer::singleShot(500, window, [window] {
        ASSERT_TRUE(window->languageDlg);
        const LanguageViewForm& form = window->languageDlg->form();
        form.comboLanguage->setCurrentIndex(form.comboLanguage->currentIndex() == 1 ? 0 : 1);
        form.bOk->click();
    });
    window->openLangaugeDlg();
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
    EXPECT_EQ(window->ui.stackedWidget->currentWidget(), static_cast<QWidget*>(window->ui.playScreenView));
    EXPECT_TRUE(waitUntil([window] { return showsChannels(ScreenShots::onScreen(window->ui.subSceneBackWidget)); }, 5000))
        << "the paused recording's channels";
    openCardDialog(window);
}

// The control bar's bin takes the selected, playing recording off the list.
void binThePlayingOne(MainWindow* window)
{
    QTest::mouseClick(window->ui.controlView->bDelete, Qt::LeftButton);
}

class StoppedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        WindowTestSupport::resetShared();
        ControllerTestSupport::resetShared();
        SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kTileUrlSetting), QString());
        ViewerTestEnv::clearLog();
        recording = recordingOf(channels());
        ASSERT_FALSE(recording.isEmpty());
        window.reset(WindowTestSupport::makeWindow());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->onRaiseMap();
        ASSERT_TRUE(waitUntil([this] { return window->ui.mapView->pageState() != MapView::PageState::Loading; }, 20000));
        ASSERT_EQ(window->ui.mapView->pageState(), MapView::PageState::Loaded);
    }

    void TearDown() override
    {
        window.reset();
        SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kTileUrlSetting));
        ControllerTestSupport::resetShared();
    }

    QVariant evalPage(const QString& script)
    {
        auto result = std::make_shared<QVariant>();
        auto done = std::make_shared<bool>(false);
        window->ui.mapView->webEngineView->page()->runJavaScript(script, [result, done](const QVariant& v) {
            *result = v;
            *done = true;
        });
        waitUntil([done] { return *done; }, 5000);
        return *result;
    }

    QString pageState()
    {
        return evalPage(QStringLiteral("JSON.stringify([route === null, marker === null, speedText.textContent,"
                                       " map.getZoom(), map.getCenter().lat, map.getCenter().lng])"))
            .toString();
    }

    QImage floatingArea(const QString& name)
    {
        ScreenShots::settle(50);
        const QImage shot = ScreenShots::onScreen(window->ui.subSceneBackWidget);
        ScreenShots::keep(shot, QStringLiteral("stopped_") + name);
        return shot;
    }

    // A double click on the row's name, as a window system delivers it.
    void doubleClick(int row)
    {
        KivFileListItem* list = window->ui.fileList;
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Double-clicks the one row and waits until the recording plays on
    // every surface.
    void play()
    {
        KivFileListItem* list = window->ui.fileList;
        window->onRaiseFilelist();
        list->onLoadItem({recording});
        ASSERT_EQ(list->rowCount(), 1);
        doubleClick(0);
        ASSERT_TRUE(waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 20000));
        EXPECT_EQ(PlayerInterface::viewInfo.channelCount, channels());
        EXPECT_TRUE(window->ui.subPlayerWindow1->isVisible());
        EXPECT_EQ(window->ui.subPlayerWindow2->isVisible(), channels() == 3);
        window->onRaiseMap();
    }

    virtual int channels() const { return 3; }

    std::unique_ptr<MainWindow> window;
    QString recording;
};

class StoppedX11 : public StoppedWindow, public ::testing::WithParamInterface<StopPath>
{
protected:
    int channels() const override { return GetParam().channels; }

    QImage floatingArea(const QString& name)
    {
        return StoppedWindow::floatingArea(QLatin1String(GetParam().name) + QLatin1Char('_') + name);
    }
};

TEST_P(StoppedX11, EverySurfaceAndTheMapShowWhatTheyShowedBeforePlaying)
{
    const QImage before = floatingArea(QStringLiteral("before"));
    const QString freshPage = pageState();
    ASSERT_FALSE(freshPage.isEmpty());
    ASSERT_EQ(window->ui.stackedWidget->currentWidget(), window->ui.waitPlayLogo);

    ASSERT_NO_FATAL_FAILURE(play());
    EXPECT_TRUE(waitUntil([this] { return showsChannels(floatingArea(QStringLiteral("playing")), channels()); }, 10000))
        << "the floating windows show the channels";
    EXPECT_TRUE(waitUntil([this, &freshPage] { return pageState() != freshPage; }, 10000))
        << "the route is on the map";

    ASSERT_NO_FATAL_FAILURE(GetParam().stop(window.get()));
    ASSERT_TRUE(waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Ready
                                   || PlayerInterface::playInfo.state == PlayState::Idle; }, 10000))
        << "stopped, play state " << PlayerInterface::playInfo.state;
    ASSERT_TRUE(waitUntil([] { return VLCComponent::currentState == EngineState::Stopped; }, 10000));
    EXPECT_EQ(window->ui.stackedWidget->currentWidget(), window->ui.waitPlayLogo);

    for (const QWidget* w : {static_cast<QWidget*>(window->ui.subPlayerWindow1),
                             static_cast<QWidget*>(window->ui.subPlayerWindow2),
                             static_cast<QWidget*>(window->ui.subInfo1), static_cast<QWidget*>(window->ui.subInfo2)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " is hidden, as before playing";
    int left = 0;
    waitUntil([&] { return (left = ScreenShots::differingPixels(floatingArea(QStringLiteral("after")), before)) == 0; }, 5000);
    EXPECT_EQ(left, 0) << "pixels of the floating area unlike before playing";
    EXPECT_EQ(pageState().toStdString(), freshPage.toStdString()) << "the map page as before playing";
    EXPECT_TRUE(MapView::mapData.empty());
}

// A double-clicked recording that cannot be played (a file of no bytes)
// starts nothing else in its place: its row stays selected, a message names
// it, and the window takes input again.
TEST_F(StoppedWindow, DoubleClickedRecordingThatCannotBePlayedStartsNothingElse)
{
    const QString empty = QFileInfo(recording).path() + QStringLiteral("/20230415_100200_INF_1.mp4");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    KivFileListItem* list = window->ui.fileList;
    window->onRaiseFilelist();
    list->onLoadItem({recording, empty});
    ASSERT_EQ(list->rowCount(), 2);
    ASSERT_EQ(KivFileListItem::l_totalfileInfo.at(0).filePath, recording);
    WindowTestSupport::ModalDriver messages(WindowTestSupport::ModalDriver::Agreement::Agree);
    const QImage before = floatingArea(QStringLiteral("unplayable_before"));

    doubleClick(1);
    ASSERT_TRUE(waitUntil([&messages] { return !messages.messages.isEmpty(); }, 15000))
        << "played: " << PlayerInterface::playInfo.fileInfo.fileName.toStdString();
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("This recording cannot be played:\n20230415_100200_INF_1.mp4")});
    // Had the next one been asked for, its open would be under way.
    waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 2000);
    EXPECT_NE(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_FALSE(window->playerInterface->checkTimer->isActive());
    EXPECT_EQ(int(VLCComponent::currentState), int(EngineState::Stopped));
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().first().row(), 1);
    EXPECT_TRUE(window->eventsAllowed) << "input is released";
    EXPECT_FALSE(list->isBlocked);
    EXPECT_EQ(window->ui.stackedWidget->currentWidget(), window->ui.waitPlayLogo);
    EXPECT_EQ(ScreenShots::differingPixels(floatingArea(QStringLiteral("unplayable_after")), before), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, StoppedX11,
                         ::testing::Values(StopPath{"card_dialog", openCardDialog},
                                           StopPath{"language", changeLanguage},
                                           StopPath{"bin", binThePlayingOne},
                                           StopPath{"bin_two_channels", binThePlayingOne, 2}),
                         [](const ::testing::TestParamInfo<StopPath>& info) { return std::string(info.param.name); });

}  // namespace
