// The recording list with the real controller and libvlc on a private X
// server: a folder chosen in the real folder dialog loads, its recordings
// play one after another in list order, the next starting by itself at
// the end of the last, a recording libvlc cannot play is passed by (once,
// and never again by previous) unless the user double-clicked it, which
// names it in a message instead, five seconds back at 0 opens the
// previous one, and deleting the recording being played or opened stops
// it first.  The control bar's part (end of a recording: ask the list
// for the next and open it; previous: stop, ask the list, open) is played
// by the fixture, as the main window's wiring would connect it.

#include "ControllerTestSupport.h"
#include "ListPlayerWindow.h"
#include "MenuDriver.h"
#include "MessageCatcher.h"
#include "KivFileListItem.h"
#include "PlayerInterface.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ControllerTestSupport;

// Runs `act` on the folder dialog once it shows; looks every 20 ms, so it
// works whatever runs between now and the dialog's own event loop.
class FolderDialogDriver
{
public:
    explicit FolderDialogDriver(std::function<void(QFileDialog*)> act)
        : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (dialog && dialog->isVisible() && !dialog->property("driven").toBool()) {
                    dialog->setProperty("driven", true);
                    ++seen;
                    m_act(dialog);
                    // Whatever the action found, the test must not hang.
                    if (dialog->isVisible())
                        dialog->reject();
                }
            }
        });
        m_timer.start(20);
    }
    int seen = 0;

private:
    std::function<void(QFileDialog*)> m_act;
    QTimer m_timer;
};

class ListPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        ViewerTestEnv::clearLog();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(ui.open(QStringLiteral("list playback")));
        list = ui.list;
        ctrl = ui.ctrl;
        wire();
    }

    void TearDown() override
    {
        ui.window.reset();
        resetShared();
    }

    // The connections of the main window and the control bar between the
    // list and the controller.
    void wire()
    {
        QObject::connect(list, &KivFileListItem::doubleClickedItem, ctrl, &PlayerInterface::checkFileReady);
        QObject::connect(list, &KivFileListItem::onSendStop, ctrl, &PlayerInterface::onStop);
        QObject::connect(list, &KivFileListItem::onSendRefreshFilter, list, [this] { list->onSortFile(15); });
        QObject::connect(list, &KivFileListItem::onSendLogoSet, list, [this](bool) { ++logos; });
        QObject::connect(ctrl, &PlayerInterface::onSendUnplayable, list, &KivFileListItem::onSetUnplayable);
        QObject::connect(ctrl, &PlayerInterface::onSendFileAllDelete, list, &KivFileListItem::onDeleteAllFileAtList);
        // The control bar at the end of a recording, and on previous.
        QObject::connect(ctrl, &PlayerInterface::onSendPlayNextFile, ctrl, [this] {
            if (PlayerInterface::playInfo.state != PlayState::Idle && list->onForwardItemSet())
                ctrl->checkFileReady();
        });
        QObject::connect(ctrl, &PlayerInterface::onSendPlayPreviusFile, ctrl, [this] {
            ctrl->onStop(1);
            if (list->onChangePlayItem(-1) != -1)
                ctrl->checkFileReady();
        });
        QObject::connect(ctrl, &PlayerInterface::onSetPlayData, ctrl,
                         [] { played << PlayerInterface::playInfo.fileInfo.fileName; });
    }

    // A copy of the named test recording under a camera name in the folder.
    QString place(const std::string& source, const QString& name)
    {
        const QString from = recording(source);
        EXPECT_FALSE(from.isEmpty());
        const QString to = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
        return to;
    }

    // Chooses the folder in the real folder dialog: its path put into the
    // dialog's name field, then its accept button clicked.
    void chooseInDialog(const QString& path)
    {
        FolderDialogDriver driver([path](QFileDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open Folder"));
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(name && buttons) << "not Qt's own dialog";
            // Pasted, as typing a path with "/" makes the dialog wander
            // into each folder on the way; then the dialog's own button.
            name->setText(path);
            QAbstractButton* accept = buttons->button(QDialogButtonBox::Open);
            if (!accept)
                accept = buttons->buttons().value(0);
            ASSERT_NE(accept, nullptr);
            EXPECT_TRUE(accept->isEnabled());
            QTest::mouseClick(accept, Qt::LeftButton);
        });
        list->onOpenFolderDlg();
        EXPECT_EQ(driver.seen, 1);
    }

    void cancelDialog()
    {
        FolderDialogDriver driver([](QFileDialog* dialog) { dialog->reject(); });
        list->onOpenFolderDlg();
        EXPECT_EQ(driver.seen, 1);
    }

    QStringList rowNames() const
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->item(r, 1)->text();
        return out;
    }

    // As a double click on the row: it becomes current and opens; true once
    // it plays.
    bool startAt(int row)
    {
        list->selectRow(row);
        list->onPlayItemSet();
        ctrl->checkFileReady();
        return waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000);
    }

    bool waitIdle(int ms)
    {
        return waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Idle; }, ms);
    }

    QTemporaryDir folder;
    ListPlayerWindow ui;
    KivFileListItem* list = nullptr;
    PlayerInterface* ctrl = nullptr;
    int logos = 0;
    MessageCatcher messages;
    static QStringList played;
};

QStringList ListPlayback::played;

// The folder dialog loads the folder's recordings sorted, hidden files
// left out; the play order runs through them by itself, past the one that
// does not play, and ends on the logo with nothing current.
TEST_F(ListPlayback, FolderPlaysThroughInListOrder)
{
    played.clear();
    place("short.mp4", "20230415_090300_INF_1.mp4");
    place("garbage.mp4", "20230415_090200_EVT_1.mp4");
    place("short.mp4", "20230415_090100_PRK_1.mp4");
    place("short.mp4", "20230415_090400_INF_1.mp4");
    place("short.mp4", ".20230415_090000_INF_1.mp4");

    chooseInDialog(folder.path());
    const QStringList names = {"20230415_090100_PRK_1.mp4", "20230415_090200_EVT_1.mp4", "20230415_090300_INF_1.mp4",
                               "20230415_090400_INF_1.mp4"};
    ASSERT_EQ(rowNames(), names) << ViewerTestEnv::logLines().filter("open folder").join(' ').toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
    ASSERT_TRUE(waitUntil([this] { return list->item(0, 2) && !list->item(0, 2)->text().isEmpty(); }, 5000));
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("00:01"));

    ASSERT_TRUE(startAt(0));
    ASSERT_TRUE(waitIdle(40000)) << played.join(' ').toStdString();
    EXPECT_EQ(played, (QStringList{names[0], names[2], names[3]}));
    EXPECT_TRUE(PlayerInterface::playInfo.fileInfo.filePath.isEmpty());
    EXPECT_GE(logos, 1);
    const QStringList log = ViewerTestEnv::logLines();
    EXPECT_EQ(log.filter("No picture of").size(), 1);
    EXPECT_EQ(log.filter(names[1] + " could not be played").size(), 1);

    // Previous passes the unplayable one by without trying it again.
    played.clear();
    ASSERT_TRUE(startAt(3));
    ctrl->onPause();
    PlayerInterface::playInfo.currentTime = 0;
    ctrl->on5sMove(false);
    ASSERT_TRUE(waitUntil([] { return played.size() >= 2; }, 15000)) << played.join(' ').toStdString();
    EXPECT_EQ(played, (QStringList{names[3], names[2]}));
    ctrl->onPause();
    PlayerInterface::playInfo.currentTime = 0;
    ctrl->on5sMove(false);
    ASSERT_TRUE(waitUntil([] { return played.size() >= 3; }, 15000)) << played.join(' ').toStdString();
    EXPECT_EQ(played.last(), names[0]);
    EXPECT_EQ(ViewerTestEnv::logLines().filter("skipped " + names[1] + ": it could not be played").size(), 1);
    EXPECT_EQ(ViewerTestEnv::logLines().filter("No picture of").size(), 1) << "opened once only";
}

// A recording the user double-clicks that cannot be played (a file of no
// bytes) is not passed over: it stays selected, nothing else starts, and a
// message names it.  The automatic next still passes it by later.
TEST_F(ListPlayback, DoubleClickedRecordingThatCannotBePlayedIsNamed)
{
    played.clear();
    const QString empty = folder.filePath(QStringLiteral("20230415_100200_INF_1.mp4"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList paths = {place("short.mp4", "20230415_100100_INF_1.mp4"), empty,
                               place("short.mp4", "20230415_100300_INF_1.mp4")};
    list->onLoadItem(paths);
    ASSERT_EQ(list->rowCount(), 3);
    QSignalSpy blocks(list, &KivFileListItem::onSetBlockEvent);

    // As a window system delivers a double click on the row's name.
    const QPoint at = list->visualRect(list->model()->index(1, 1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    const QString told = QStringLiteral("This recording cannot be played:\n20230415_100200_INF_1.mp4");
    EXPECT_TRUE(waitUntil([this] { return !messages.texts.isEmpty(); }, 15000)) << played.join(' ').toStdString();
    EXPECT_EQ(messages.texts, QStringList{told});
    // Had another recording been asked for, its open would be under way.
    waitUntil([] { return !played.isEmpty(); }, 2000);
    EXPECT_EQ(played, QStringList{}) << "nothing else started";
    EXPECT_FALSE(ctrl->checkTimer->isActive());
    EXPECT_NE(PlayerInterface::playInfo.state, PlayState::Playing);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->selectedRows, QList<int>{1});
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1) << "the chosen row stays selected";
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_FALSE(blocks.last().at(0).toBool()) << "input is released";

    // From the first one on, the automatic next passes it by.
    ASSERT_TRUE(startAt(0));
    ASSERT_TRUE(waitIdle(30000)) << played.join(' ').toStdString();
    EXPECT_EQ(played, (QStringList{"20230415_100100_INF_1.mp4", "20230415_100300_INF_1.mp4"}));
    EXPECT_EQ(messages.texts, QStringList{told}) << "told once";
}

// A recording removed from the disk is passed by when the next one comes.
TEST_F(ListPlayback, NextPassesARemovedRecording)
{
    played.clear();
    const QStringList paths = {place("short.mp4", "20230415_090100_INF_1.mp4"),
                               place("short.mp4", "20230415_090200_INF_1.mp4"),
                               place("short.mp4", "20230415_090300_INF_1.mp4")};
    list->onLoadItem(paths);
    ASSERT_TRUE(startAt(0));
    ASSERT_TRUE(QFile::remove(paths[1]));
    ASSERT_TRUE(waitIdle(30000)) << played.join(' ').toStdString();
    EXPECT_EQ(played, (QStringList{"20230415_090100_INF_1.mp4", "20230415_090300_INF_1.mp4"}));
    EXPECT_EQ(ViewerTestEnv::logLines().filter("skipped 20230415_090200_INF_1.mp4: its file is gone").size(), 1);
}

// Opening a folder while a recording plays stops it (reason 3) even when
// the dialog is cancelled; a cancelled dialog or a folder without files
// changes nothing else.
TEST_F(ListPlayback, FolderDialogWhilePlayingAndCancelled)
{
    const QStringList paths = {place("long.mp4", "20230415_090100_INF_1.mp4"),
                               place("short.mp4", "20230415_090200_INF_1.mp4")};
    list->onLoadItem(paths);
    ASSERT_TRUE(startAt(0));
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    cancelDialog();
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 3);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_EQ(list->rowCount(), 2);

    QTemporaryDir empty;
    chooseInDialog(empty.path());
    EXPECT_EQ(stop.count(), 1) << "nothing plays now";
    EXPECT_EQ(list->rowCount(), 2);
}

// "Delete from disk" of the current recording at each moment of its life:
// while the open delay runs, while the engine binds it, while it plays and
// while it is paused.  Playback has stopped (or the open was called off)
// when the file goes; nothing opens it afterwards, the list keeps its other
// rows, and the next one plays.
TEST_F(ListPlayback, DeletingTheRecordingBeingPlayed)
{
    const struct
    {
        const char* name;
        std::function<bool()> reach;  // from the open request to the moment
    } moments[] = {
        {"open delay", [] { return true; }},
        {"engine binding",
         [] { return waitUntil([] { return VLCComponent::currentState == EngineState::MediaSet; }, 5000); }},
        {"playing", [] { return waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000); }},
        {"paused",
         [this] {
             if (!waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000))
                 return false;
             ctrl->onPause();
             return PlayerInterface::playInfo.state == PlayState::Paused;
         }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        list->onDeleteAllFileAtList();
        QTemporaryDir dir;
        QStringList paths;
        for (const char* name : {"20230415_090100_INF_1.mp4", "20230415_090200_INF_1.mp4", "20230415_090300_INF_1.mp4"}) {
            paths << dir.filePath(QLatin1String(name));
            ASSERT_TRUE(QFile::copy(recording("long.mp4"), paths.last()));
        }
        list->onLoadItem(paths);
        const int fileClears = ViewerTestEnv::logLines().filter("PlayerInterface::callResetAll").size();

        list->selectRow(0);
        list->onPlayItemSet();
        ctrl->checkFileReady();
        ASSERT_TRUE(moment.reach());

        // What the engine and the file were when the controller had done
        // with the stop (connected after it, as the main window wires it).
        int engineAtStop = -1;
        bool fileAtStop = false;
        QMetaObject::Connection seen = QObject::connect(list, &KivFileListItem::onSendStop, list, [&](int) {
            engineAtStop = VLCComponent::currentState;
            fileAtStop = QFile::exists(paths[0]);
        });
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(0, 1)).center());
        MenuDriver driver(QStringLiteral("  Delete from disk  "));
        list->fileListShowContextMenu(QPoint(20, 20));
        QObject::disconnect(seen);

        EXPECT_NE(engineAtStop, -1) << "a stop was asked for";
        EXPECT_TRUE(fileAtStop) << "the file was still there when playback stopped";
        EXPECT_NE(engineAtStop, int(EngineState::Playing));
        EXPECT_NE(engineAtStop, int(EngineState::Paused));
        EXPECT_NE(engineAtStop, int(EngineState::MediaSet));
        EXPECT_FALSE(QFile::exists(paths[0]));
        EXPECT_EQ(rowNames(), (QStringList{"20230415_090200_INF_1.mp4", "20230415_090300_INF_1.mp4"}));
        EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
        EXPECT_TRUE(PlayerInterface::playInfo.fileInfo.filePath.isEmpty());

        // Nothing opens the deleted file later, nor empties the list for it.
        waitUntil([] { return false; }, 1200);
        EXPECT_NE(PlayerInterface::playInfo.state, PlayState::Playing);
        EXPECT_EQ(list->rowCount(), 2);
        EXPECT_EQ(ViewerTestEnv::logLines().filter("PlayerInterface::callResetAll").size(), fileClears);
        EXPECT_EQ(messages.texts, QStringList{}) << "no deletion failed";

        ASSERT_TRUE(startAt(0)) << "the next one plays";
        EXPECT_EQ(PlayerInterface::playInfo.fileInfo.filePath, paths[1]);
        ctrl->onStop(3);
    }
}

}  // namespace
