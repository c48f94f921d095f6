// The main window's connections between the panels, each checked by what
// its receiver does, the kind buttons' rules, the version comparison and the
// card watch's one connection.

#include "CheckSDThread.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "MainWindow.h"
#include "MapView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "PrintChannelSelectView.h"
#include "SDCardView.h"
#include "SettingInfo.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TopBar.h"
#include "UpdateView.h"
#include "updateNetwork.h"
#include "ViewerTestEnv.h"
#include "WaitPlayLogo.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QMetaMethod>
#include <QThread>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WindowTestSupport;

// Each test runs against a window built for it alone, so shared state that one test changes must
// not leak into the next. The tests emit a panel's signal directly and then look at what the
// receiver changed, which works because a direct connection in the same thread finishes before
// emit returns.
class MainWindowWiringTest : public ::testing::Test
{
protected:
    // The window is built after freshStart, so whatever its constructor reads is what freshStart
    // left behind.
    void SetUp() override
    {
        freshStart();
        window.reset(makeWindow());
    }
    // The window goes first, so its destructor still finds the shared state it ran with; resetting
    // before that would pull the state from under a live window.
    void TearDown() override
    {
        window.reset();
        resetShared();
    }

    // True only when all three shortcuts are on. A false result therefore means that at least one
    // is off, not that all of them are.
    bool returnKeysOn() const
    {
        return window->returnShortcut->isEnabled() && window->enterShortcut->isEnabled()
            && window->escapeShortcut->isEnabled();
    }

    // Declared before the window, so it is destroyed after it.
    ExitHook hook;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowWiringTest, ControllerAndPanelSignalsReachTheWindow)
{
    MainWindowForm& ui = window->ui;
    PlayerInterface* ctrl = window->playerInterface;

    // Rows 1 and 80: the logo page or the video page.
    emit ctrl->onSendLogoSet(false);
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.playScreenView);
    emit ui.fileList->onSendLogoSet(true);
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.waitPlayLogo);

    // Rows 2 and 81: the input block, and its relay to the list (row 83).
    QSignalSpy relayed(window.get(), &MainWindow::onSendBlockEvent);
    // The block comes from the player and the release below from the file list, so one on/off pair
    // exercises both connections. Each passes through the window's relay, which gives the count of
    // 2 further down.
    emit ctrl->onSetBlockEvent(true);
    EXPECT_FALSE(window->eventsAllowed);
    EXPECT_FALSE(ui.shortcutTable->isEnabled());
    EXPECT_FALSE(window->returnShortcut->isEnabled());
    EXPECT_TRUE(ui.topBar->signalsBlocked());
    emit ui.fileList->onSetBlockEvent(false);
    EXPECT_TRUE(window->eventsAllowed);
    EXPECT_TRUE(ui.shortcutTable->isEnabled());
    EXPECT_FALSE(ui.topBar->signalsBlocked());
    // The playback keys work from the first unblock on.
    EXPECT_TRUE(window->spaceShortcut->isEnabled());
    EXPECT_TRUE(window->leftShortcut->isEnabled());
    EXPECT_TRUE(window->rightShortcut->isEnabled());
    EXPECT_EQ(relayed.count(), 2);

    // Row 3: the channel count lays out the surfaces.
    emit ctrl->onSendShowWindow(2);
    EXPECT_EQ(window->shownViewCount, 2);

    // Rows 26 and 101: the map and the sub-scene area take the keyboard.
    emit ui.mapView->onSendBlockKeyboardEvent(true);
    EXPECT_FALSE(returnKeysOn());
    emit ui.mapView->onSendBlockKeyboardEvent(false);
    EXPECT_TRUE(returnKeysOn());
    emit ui.subSceneBackWidget->onSendBlockKeyboardEvent(true);
    EXPECT_FALSE(returnKeysOn());
    emit ui.subSceneBackWidget->onSendBlockKeyboardEvent(false);
    EXPECT_TRUE(returnKeysOn());

    // Rows 95 and 99: a swap asked for while nothing plays only blocks and
    // unblocks.
    QSignalSpy blocks(window.get(), &MainWindow::onSendBlockEvent);
    for (SubPlayerWindow* sub : {ui.subPlayerWindow1, ui.subPlayerWindow2})
        emit sub->onChangeView(sub == ui.subPlayerWindow1 ? 1 : 2);
    ASSERT_EQ(blocks.count(), 4);
    EXPECT_EQ(blocks.at(0).at(0).toBool(), true);
    EXPECT_EQ(blocks.at(1).at(0).toBool(), false);
    // Still channel 0 on the first screen: the swap was turned down, not carried out.
    EXPECT_EQ(PlayerInterface::viewInfo.screenChannel[0], 0);

    // Row 8 and its answer to the title bar (row 10).
    QSignalSpy topUi(window.get(), &MainWindow::onSendAlwaysTopUiChange);
    // A QObject whose signals are blocked emits nothing, so this step depends on every block above
    // having been released.
    emit ui.topBar->onClickAlwaysViewTop();
    EXPECT_EQ(window->alwaysOnTop, 1);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    emit ui.topBar->onClickAlwaysViewTop();
    EXPECT_EQ(window->alwaysOnTop, 0);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(topUi.count(), 2);
    EXPECT_EQ(topUi.at(0).at(0).toInt(), 1);
    EXPECT_EQ(topUi.at(1).at(0).toInt(), 0);
}

TEST_F(MainWindowWiringTest, RecordingListRowsCarryTheirPaths)
{
    // The files only need to exist under these names; nothing is written to them. Each QFile
    // closes at the end of its loop pass, before the list looks at the paths.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList paths;
    for (const char* name : {"20230415_090100_INF_1.mp4", "20230415_090200_EVT_1.mp4"}) {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        paths << path;
    }
    // Row 71: the window's list of paths fills the recording list.
    emit window->onSendFileList(paths);
    // Checked straight after the emit, so the rows must be in place without waiting for the worker
    // that reads the play times.
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.size(), 2);
    // Row 73: the batch's play times, read on the list's worker, are
    // applied on this thread, once.
    const auto applied = [] { return countLines(parseLog(ViewerTestEnv::logLines()), "onFinishReadFileTime"); };
    // qWaitFor keeps the event loop turning, which a result handed over from the worker's thread
    // needs in order to arrive. It gives up after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return applied() > 0; }, 10000));
    // Keeps events running a little longer so that a second delivery would show up in the count;
    // without this pause the check for exactly one could pass too early.
    QTest::qWait(200);
    EXPECT_EQ(applied(), 1);
    // Row 59: the window's clear empties it again.
    emit window->onSendClear();
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.size(), 0);
}

// The masks add up by kind: infinity 1, event 2, parking 4. Parking and infinity give 4 + 1 = 5,
// but adding event gives 15 and not 7, because a full set of kinds counts as "all".
TEST_F(MainWindowWiringTest, KindButtonsFollowTheFilterRules)
{
    MainWindowForm& ui = window->ui;
    QSignalSpy masks(window.get(), &MainWindow::onSendSelectType);
    struct Step
    {
        KivTypeButton* button;
        // Expected both in the signal and in the window's stored mask.
        int mask;
        bool all, infinity, parking, event;
    };
    // Each row starts from the state the row before it left, beginning with everything on, so rows
    // can't be reordered or dropped alone. Clicking event at 15 gives 2, since a kind clicked
    // while all are on is kept by itself; clicking it again gives 0.
    const Step steps[] = {
        {ui.bParking, 4, false, false, true, false},   // with all on, one kind keeps only that kind
        {ui.bInfinity, 5, false, true, true, false},
        {ui.bEvent, 15, true, true, true, true},       // all three kinds turn every button on
        {ui.bAllType, 0, false, false, false, false},  // all off
        {ui.bAllType, 15, true, true, true, true},     // all on
        {ui.bEvent, 2, false, false, false, true},
        {ui.bEvent, 0, false, false, false, false},    // the last kind off
    };
    int k = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(k++);
        s.button->click();
        // takeLast needs a non-empty list, so a click that sent nothing must end the test here.
        ASSERT_FALSE(masks.isEmpty());
        EXPECT_EQ(masks.takeLast().at(0).toInt(), s.mask);
        EXPECT_EQ(window->typeMask, s.mask);
        EXPECT_EQ(ui.bAllType->toggleState, s.all);
        EXPECT_EQ(ui.bInfinity->toggleState, s.infinity);
        EXPECT_EQ(ui.bParking->toggleState, s.parking);
        EXPECT_EQ(ui.bEvent->toggleState, s.event);
    }
}

TEST_F(MainWindowWiringTest, CardWatchConnectsOnceAndStopWaitsForTheThread)
{
    QTemporaryDir card;
    ASSERT_TRUE(card.isValid());
    SettingInfo::SettingValue::sdCardPath = card.path();
    CheckSDThread* watch = window->sdCheckThread;
    ASSERT_NE(watch, nullptr);
    // The stop has to return only after the thread has ended, since isRunning is read right after
    // it.
    window->onStartSDCheck(true);
    window->onStartSDCheck(false);
    EXPECT_FALSE(watch->isRunning()) << "a stop leaves the run ended";
    // Two starts in a row: if each made its own connection, one removal would be handled twice and
    // the clear count below would be 2.
    window->onStartSDCheck(true);
    window->onStartSDCheck(true);
    EXPECT_TRUE(watch->isRunning());

    // The card goes: the window forgets it and clears the views once.
    SettingInfo::SettingValue::modelName = QStringLiteral("model");
    QSignalSpy clears(window.get(), &MainWindow::onSendClear);
    ASSERT_TRUE(QDir(card.path()).removeRecursively());
    ASSERT_TRUE(clears.wait(5000));
    // Sleeping holds this thread while the watch thread runs on; processEvents then delivers
    // whatever it posted meanwhile, so a duplicate would be counted.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(clears.count(), 1) << "the two starts handled the card's removal twice";
    EXPECT_TRUE(SettingInfo::SettingValue::sdCardPath.isEmpty());
    EXPECT_TRUE(SettingInfo::SettingValue::modelName.isEmpty());
    EXPECT_TRUE(window->eventsAllowed);
    // Ends the watch before the fixture destroys the window.
    window->onStartSDCheck(false);
}

// The card dialog's stop request reaches the recording list through the
// window's relay.
TEST_F(MainWindowWiringTest, CardDialogStopRequestReachesTheList)
{
    QSignalSpy listStops(window->ui.fileList, &KivFileListItem::onSendThreadStop);
    QPointer<SDCardView> seen;
    bool emitted = false;
    // The emit below doesn't return while the modal dialog is open, so this zero timer is queued
    // first and fires inside the dialog's own event loop. The reject is what lets the emit return.
    QTimer::singleShot(0, [&] {
        seen = window->sdCardDlg;
        if (!seen)
            return;
        // Called by name at run time, so a missing signal gives false and a failed expectation.
        emitted = QMetaObject::invokeMethod(seen, "onSendStopThread");
        seen->reject();
    });
    emit window->ui.shortcutTable->onSendSignalMemory();
    // The dialog object must still exist here, although it has closed.
    ASSERT_FALSE(seen.isNull()) << "the card dialog opened modally";
    EXPECT_TRUE(emitted) << "the dialog has no such signal";
    EXPECT_EQ(listStops.count(), 1);
    EXPECT_EQ(window->sdCardDlg, nullptr);
}

TEST_F(MainWindowWiringTest, PrintIconOpensTheChannelChoiceAndReleasesItOnce)
{
    // Nothing loaded: the icon does nothing.
    emit window->ui.shortcutTable->onSendSignalPrint();
    EXPECT_EQ(window->printDlg, nullptr);

    // Both a loaded file and a channel picture are set up before the icon is tried again. The
    // picture's pixels are never looked at.
    PlayerInterface::playInfo.isFileLoaded = true;
    PlayerInterface::viewInfo.channelImage[0] = QImage(64, 36, QImage::Format_RGB32);
    QPointer<PrintChannelSelectView> seen;
    QTimer::singleShot(0, [&] {
        seen = window->printDlg;
        if (seen)
            seen->reject();
    });
    emit window->ui.shortcutTable->onSendSignalPrint();
    ASSERT_FALSE(seen.isNull()) << "the channel choice opened modally";
    EXPECT_EQ(seen->parent(), window.get());
    EXPECT_EQ(window->printDlg, nullptr) << "the window let go of it when it finished";
    // deleteLater only posts an event, and no event loop is running here to handle it, so the
    // deletion is delivered by hand. Until then the dialog is still alive, as the parent check
    // above relies on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "released through the event loop";
}

TEST_F(MainWindowWiringTest, SavedOrFoundArchiveOpensTheUpdateDialog)
{
    for (int code : {1, 4}) {
        SCOPED_TRACE(code);
        // Input starts blocked, so finding it allowed at the end proves that this path released
        // it.
        window->onBlockEvent(true);
        QPointer<UpdateView> seen;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<UpdateView*>(QApplication::activeModalWidget());
            // Compared while the dialog is open, because the window's pointer is null again once
            // the call returns.
            shown = seen && seen == window->updateDlg;
            if (seen)
                seen->reject();
        });
        window->onUpdateMsgShow(code);
        EXPECT_TRUE(shown) << "the update dialog ran modally";
        // No events are processed in between, so the dialog must be gone by the time
        // onUpdateMsgShow returns, unlike the channel choice, which waits for a deferred delete.
        EXPECT_TRUE(seen.isNull()) << "the dialog was deleted after it ran";
        EXPECT_EQ(window->updateDlg, nullptr);
        EXPECT_TRUE(window->eventsAllowed) << "input comes back";
    }
}

TEST_F(MainWindowWiringTest, YesToANewerVersionStartsTheDownload)
{
    // Too little room: the client answers 2 at once, which proves it was
    // asked to download.
    const auto keep = updateNetwork::availableBytes;
    updateNetwork::availableBytes = [](const QString&) { return qint64(1024); };
    SettingInfo::SettingValue::programVersion = QStringLiteral("1.0.8");
    window->updateClient->newestVersion = QStringLiteral("1.0.9");
    QStringList texts;
    // A repeating timer, because two boxes appear one after the other and a single shot would
    // answer only the first. A tick that finds no message box does nothing and leaves it to the
    // next.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->text();
        // The question has a Yes button; a plain notice does not and is simply accepted.
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->accept();
    });
    answer.start(20);
    window->onUpdateMsgShow(0);
    answer.stop();
    updateNetwork::availableBytes = keep;
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("newer version")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("not enough space"))) << texts[1].toStdString();
    EXPECT_EQ(window->waitDlg, nullptr);
    EXPECT_TRUE(window->eventsAllowed);
}

// A connection by signature strings that Qt refuses fails the test that
// made it, in every suite on the shared test main.
void connectMissingSignal()
{
    QObject sender;
    QObject receiver;
    QObject::connect(&sender, SIGNAL(noSuchSignal()), &receiver, SLOT(deleteLater()));
}

// destroyed() does exist, so the slot is the only thing Qt can refuse.
void connectMissingSlot()
{
    QObject sender;
    QObject receiver;
    QObject::connect(&sender, SIGNAL(destroyed()), &receiver, SLOT(noSuchSlot()));
}

// A slot may take fewer arguments than the signal sends, never more: timeout() sends none and
// start(int) needs one.
void connectIncompatibleArguments()
{
    QTimer sender;
    QTimer receiver;
    QObject::connect(&sender, SIGNAL(timeout()), &receiver, SLOT(start(int)));
}

// These checks pass only if the statement raises exactly one non-fatal failure containing the
// given text. The statement can't use local variables of the test, hence the free functions above.
TEST(StringConnectionTest, RefusedConnectionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(connectMissingSignal(), "No such signal QObject::noSuchSignal()");
    EXPECT_NONFATAL_FAILURE(connectMissingSlot(), "No such slot QObject::noSuchSlot()");
    EXPECT_NONFATAL_FAILURE(connectIncompatibleArguments(), "Incompatible sender/receiver arguments");
}

TEST(MainWindowVersionTest, VersionsCompareBySignificance)
{
    struct Case
    {
        const char* current;
        const char* newest;
        bool newer;
    };
    // Parts compare as numbers from the left: 1.10.0 beats 1.9.9 because 10 > 9, where comparing
    // text would say the opposite. The last five rows each hold a string that isn't three dotted
    // numbers, on either side, and the answer is then false, so no update is offered.
    const Case cases[] = {
        {"1.0.8", "1.0.8", false}, {"1.0.8", "1.1.0", true}, {"1.0.8", "1.0.9", true},
        {"1.0.8", "0.9.9", false}, {"0.9.9", "1.0.8", true}, {"1.0.8", "2.0.0", true},
        {"1.10.0", "1.9.9", false}, {"1.0.8", "", false},    {"1.0.8", "latest", false},
        {"1.0.8", "1.0.8<b>", false}, {"108", "1.0.9", false}, {"1.0.8", "1.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::checkNewVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.newest)),
                  c.newer)
            << c.current << " against " << c.newest;
}

}  // namespace
