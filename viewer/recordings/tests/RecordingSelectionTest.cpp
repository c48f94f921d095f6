// The recording list's selection with the mouse and the Shift and Ctrl
// keys, the Delete key, the control bar's delete button and the context
// menu's two entries, on a temporary folder of camera-named files: which
// rows and files remain, and the play order and the current recording
// after each removal.  No player: the stop requests are only recorded.

#include "KivFileListItem.h"
#include "MenuDriver.h"
#include "MessageCatcher.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const QString kAskList = QStringLiteral("Do you want to delete the selected files at list?");
const QString kAskDisk = QStringLiteral("Do you want to delete the selected files at disk?");

// Counts the presses that reach it from the list.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class Selection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlayerInterface::playInfo = PlayInfo();
        ViewerTestEnv::clearLog();
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<QWidget>();
        window->resize(420, 700);
        panel = new Panel(window.get());
        panel->setGeometry(0, 0, 420, 700);
        list = new KivFileListItem(panel);
        list->setGeometry(0, 0, 400, 680);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QObject::connect(list, &KivFileListItem::onSendRefreshFilter, list, [this] { list->onSortFile(mask); });
    }

    void TearDown() override
    {
        window.reset();
        PlayerInterface::playInfo = PlayInfo();
        SettingInfo::SettingValue::sdCardPath.clear();
    }

    // Ten rows, I E I P E I I E P I, from empty files of the test's folder.
    void loadTen()
    {
        const char* const kinds[] = {"INF", "EVT", "INF", "PRK", "EVT", "INF", "INF", "EVT", "PRK", "INF"};
        QStringList paths;
        for (int i = 0; i < 10; ++i)
            paths << file(QStringLiteral("2023041%1_000000_%2_1.mp4").arg(i).arg(QLatin1String(kinds[i])));
        list->onLoadItem(paths);
        ASSERT_EQ(list->rowCount(), 10);
    }

    QString file(const QString& name)
    {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }

    QPoint at(int row, int column = 1) const
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    void press(int row, int column = 1)
    {
        list->scrollTo(list->model()->index(row, 1));
        // The view lays out and scrolls from its event loop.
        QTest::qWait(20);
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(row, column));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(row, column));
    }
    void hold(Qt::Key key) { QTest::keyPress(list, key); }
    void release(Qt::Key key) { QTest::keyRelease(list, key); }

    // The rows the table shows selected; checked against selectedRows.
    QList<int> selected() const
    {
        QList<int> rows;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, list->selectedRows) << "the table and selectedRows differ";
        return rows;
    }

    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) {
            out << list->item(r, 1)->text();
            EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(r).fileName, out.last());
            EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(r).index, r);
        }
        return out;
    }

    // As a double click makes the row current.
    void choose(int row, int state = PlayState::Playing)
    {
        list->selectRow(row);
        list->onPlayItemSet();
        PlayerInterface::playInfo.state = state;
        list->clearSelection();
        list->selectedRows.clear();
    }
    QString current() const { return PlayerInterface::playInfo.fileInfo.fileName; }
    QString nameOf(int row) const { return KivFileListItem::l_totalfileInfo.at(row).fileName; }

    void menu(const QString& entry)
    {
        MenuDriver driver(entry);
        list->fileListShowContextMenu(QPoint(20, 20));
        menuTexts = driver.texts;
    }

    QTemporaryDir folder;
    std::unique_ptr<QWidget> window;
    Panel* panel = nullptr;
    KivFileListItem* list = nullptr;
    MessageCatcher messages;
    QStringList menuTexts;
    int mask = 15;
};

// ---------------------------------------------------------------- mouse

TEST_F(Selection, PlainCtrlAndShiftPresses)
{
    loadTen();
    press(3);
    EXPECT_EQ(selected(), QList<int>{3});
    EXPECT_EQ(list->anchorRow, 3);
    hold(Qt::Key_Control);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    press(5);
    EXPECT_EQ(selected(), (QList<int>{3, 5}));
    press(5);
    EXPECT_EQ(selected(), QList<int>{3});
    release(Qt::Key_Control);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->lastReleasedModifier, 1);

    // A plain press, then Shift: the range, and the anchor moves with it.
    press(3);
    EXPECT_EQ(list->anchorRow, -1);
    hold(Qt::Key_Shift);
    press(7);
    EXPECT_EQ(selected(), (QList<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(list->anchorRow, 7);
    press(5);
    EXPECT_EQ(selected(), (QList<int>{3, 4, 5, 6, 7})) << "nothing is deselected";
    EXPECT_EQ(list->anchorRow, 5);
    EXPECT_EQ(list->lastClickedRow, 5);
    release(Qt::Key_Shift);
    EXPECT_EQ(list->lastReleasedModifier, 2);

    // Ctrl released last: a Shift press starts again from the last Ctrl row.
    press(0);
    hold(Qt::Key_Control);
    press(2);
    press(8);
    release(Qt::Key_Control);
    hold(Qt::Key_Shift);
    press(5);
    EXPECT_EQ(selected(), (QList<int>{5, 6, 7, 8}));
    release(Qt::Key_Shift);

    // A plain press selects the row alone and makes it current.
    press(9);
    EXPECT_EQ(selected(), QList<int>{9});
    EXPECT_EQ(list->currentRow(), 9);
}

// The icon column is no row: the selection falls back to the playing
// recording's row, or is cleared when nothing plays.
TEST_F(Selection, PressOnTheIconColumn)
{
    loadTen();
    choose(4, PlayState::Playing);
    press(1);
    press(6, 0);
    EXPECT_EQ(selected(), QList<int>{4});
    PlayerInterface::playInfo.state = PlayState::Paused;
    press(6, 0);
    EXPECT_EQ(selected(), QList<int>{4});
    PlayerInterface::playInfo.state = PlayState::Ready;
    press(2);
    press(6, 0);
    EXPECT_EQ(selected(), QList<int>{});
    EXPECT_EQ(list->anchorRow, -1);
}

// On an empty list or while the window shows a resize cursor the press
// changes nothing and reaches the parent; every other press reaches it too.
TEST_F(Selection, PressesTheParentSees)
{
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(panel->presses, 1) << "empty list";
    loadTen();
    press(2);
    EXPECT_EQ(panel->presses, 2);
    window->setCursor(Qt::SizeHorCursor);
    press(5);
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(panel->presses, 3);
    window->setCursor(Qt::ArrowCursor);
    list->onBlockEvent(true);
    press(5);
    EXPECT_EQ(panel->presses, 3) << "dropped while blocked";
    EXPECT_EQ(selected(), QList<int>{2});
    hold(Qt::Key_Shift);
    EXPECT_FALSE(list->isShiftPressed);
}

// A Shift range leaves out the rows the kind filter hides, and a range of
// thousands of rows is one change of the selection, not one per row.
TEST_F(Selection, LongRangesAndHiddenRows)
{
    QStringList paths;
    for (int i = 0; i < 3000; ++i)
        paths << file(QStringLiteral("20230415_%1_%2_1.mp4")
                          .arg(QTime(0, 0).addSecs(i).toString(QStringLiteral("hhmmss")))
                          .arg(QLatin1String(i % 3 ? "INF" : "EVT")));
    list->onLoadItem(paths);
    press(0);
    hold(Qt::Key_Shift);
    QSignalSpy changes(list->selectionModel(), &QItemSelectionModel::selectionChanged);
    press(2999);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(selected().size(), 3000);
    release(Qt::Key_Shift);

    // Events only (every third row); rows selected before the filter and
    // hidden by it leave the selection.
    list->onSortFile(2);
    EXPECT_EQ(selected().size(), 1000);
    press(0);
    hold(Qt::Key_Shift);
    press(2997);
    const QList<int> rows = selected();
    ASSERT_EQ(rows.size(), 1000);
    for (int row : rows)
        EXPECT_EQ(row % 3, 0);
    release(Qt::Key_Shift);

    // The selected thousand leave; the two thousand between them stay.
    list->onDeleteCurrentFile();
    ASSERT_EQ(list->rowCount(), 2000);
    for (int r = 0; r < 2000; ++r)
        EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(r).fileType, FileType::Infinity) << r;
    EXPECT_TRUE(KivFileListItem::l_fileInfo.isEmpty()) << "no event shown any more";
    list->onSortFile(15);
    EXPECT_EQ(KivFileListItem::l_fileInfo.size(), 2000);
    names();

    // A run broken by a file that cannot go: rows 10 to 20 selected, the
    // file of row 15 a folder now.
    const QString kept = KivFileListItem::l_totalfileInfo.at(15).filePath;
    ASSERT_TRUE(QFile::remove(kept) && QDir().mkpath(kept));
    press(10);
    hold(Qt::Key_Shift);
    press(20);
    release(Qt::Key_Shift);
    MenuDriver driver(QStringLiteral("  Delete from disk  "));
    list->fileListShowContextMenu(QPoint(20, 20));
    ASSERT_EQ(list->rowCount(), 1990);
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(10).filePath, kept);
    EXPECT_EQ(list->item(10, 1)->text(), QFileInfo(kept).fileName());
    names();
}

// ----------------------------------------------------------------- keys

TEST_F(Selection, DeleteKeyAsksFirst)
{
    loadTen();
    const QStringList before = names();
    press(2);
    hold(Qt::Key_Control);
    press(4);
    release(Qt::Key_Control);
    messages.answer = QMessageBox::No;
    QSignalSpy unblock(list, &KivFileListItem::onSetBlockEvent);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(messages.questions, QStringList{kAskList});
    EXPECT_EQ(messages.titles, QStringList{"Warning"});
    EXPECT_EQ(names(), before);
    EXPECT_EQ(unblock.count(), 0);

    // While playing, the recording pauses before the question.
    choose(8, PlayState::Playing);
    press(2);
    hold(Qt::Key_Control);
    press(4);
    release(Qt::Key_Control);
    QSignalSpy pause(list, &KivFileListItem::onSendPause);
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    messages.answer = QMessageBox::Yes;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(pause.count(), 1);
    QStringList expected = before;
    expected.removeAt(4);
    expected.removeAt(2);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(stop.count(), 0) << "the playing one stays";
    EXPECT_EQ(unblock.count(), 1);
    // The playing row is selected again, at its new place.
    EXPECT_EQ(selected(), QList<int>{6});
    for (const QString& name : before)
        EXPECT_TRUE(QFile::exists(folder.filePath(name))) << "no file is deleted";

    // Nothing selected: asked all the same, nothing removed.
    PlayerInterface::playInfo.state = PlayState::Idle;
    list->clearSelection();
    list->selectedRows.clear();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(messages.questions.size(), 3);
    EXPECT_EQ(names(), expected);
    // Other keys do nothing: no keyboard navigation.
    const int row = list->currentRow();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), row);
    EXPECT_EQ(selected(), QList<int>{});
}

// ------------------------------------------------------------- removals

// The play order and the current recording after rows above and below it
// leave: next and previous go on from its new place, skipping nothing.
TEST_F(Selection, PlayOrderFollowsTheCurrentRecording)
{
    loadTen();
    choose(5);
    const QString five = nameOf(5), four = nameOf(4), six = nameOf(6);
    press(1);
    hold(Qt::Key_Control);
    press(2);
    press(8);
    release(Qt::Key_Control);
    list->onDeleteCurrentFile();
    EXPECT_TRUE(messages.questions.isEmpty()) << "the button asks nothing";
    EXPECT_EQ(list->rowCount(), 7);
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.index, 3);
    EXPECT_EQ(list->currentPlayPos, 3);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), six);
    EXPECT_EQ(list->onChangePlayItem(-1), 0);
    EXPECT_EQ(current(), five);
    EXPECT_EQ(list->onChangePlayItem(-1), 0);
    EXPECT_EQ(current(), four);

    // Next and previous select the new current row; a removal then acts
    // on it, never on the rows of an earlier press.
    press(0);
    EXPECT_EQ(list->onChangePlayItem(+1), 0);
    EXPECT_EQ(selected(), QList<int>{3});
    EXPECT_EQ(current(), five);

    // Under a filter a shown one keeps its place in the play order.
    mask = 1;  // I: rows 0 3 4 6 of what is left (I P E I I E I)
    list->onSortFile(mask);
    choose(4);
    const QString afterFour = nameOf(6);
    press(0);
    list->onDeleteCurrentFile();
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.index, 3);
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{2, 3, 5}));
    EXPECT_EQ(list->currentPlayPos, 1);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), afterFour);

    // The current one itself removed while nobody stops it: next goes on
    // with the one that followed it.
    choose(2, PlayState::Ready);
    const QString followed = nameOf(3);
    press(2);
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    list->onDeleteCurrentFile();
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), followed);
}

TEST_F(Selection, MenuDeleteAtList)
{
    loadTen();
    SettingInfo::SettingValue::sdCardPath = folder.path();
    const QStringList before = names();
    // Nothing selected: nothing asked.
    menu(QStringLiteral("  Delete at list  "));
    EXPECT_EQ(menuTexts, (QStringList{"  Delete at list  ", "  Delete from disk  "}));
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(ViewerTestEnv::logLines().filter("No Select Items").size(), 1);

    choose(4, PlayState::Paused);
    press(2);
    hold(Qt::Key_Control);
    press(4);
    press(6);
    release(Qt::Key_Control);
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    menu(QStringLiteral("  Delete at list  "));
    EXPECT_EQ(messages.questions, QStringList{kAskList});
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 3);
    QStringList expected = before;
    for (int row : {6, 4, 2})
        expected.removeAt(row);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(KivFileListItem::l_fileInfo.size(), 7);
    for (const QString& name : before)
        EXPECT_TRUE(QFile::exists(folder.filePath(name)));
    EXPECT_EQ(SettingInfo::SettingValue::sdCardPath, folder.path());

    // The menu closed without a choice changes nothing.
    press(0);
    menu(QStringLiteral("nothing"));
    EXPECT_EQ(list->rowCount(), 7);

    // The last rows removed from the list: the card is no longer open.
    PlayerInterface::playInfo.state = PlayState::Idle;
    press(0);
    hold(Qt::Key_Shift);
    press(6);
    release(Qt::Key_Shift);
    menu(QStringLiteral("  Delete at list  "));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(KivFileListItem::l_fileInfo.isEmpty());
    EXPECT_TRUE(SettingInfo::SettingValue::sdCardPath.isEmpty());
}

// Delete from disk deletes the rows' regular files; a path where a folder
// or a link now stands is refused, its row kept and reported; a file
// already gone just leaves the list.
TEST_F(Selection, MenuDeleteFromDisk)
{
    loadTen();
    SettingInfo::SettingValue::sdCardPath = folder.path();
    const QStringList before = names();
    const auto path = [this, &before](int row) { return folder.filePath(before.at(row)); };
    // Row 3 is a folder now, row 5 a link to a file outside, row 7 gone.
    ASSERT_TRUE(QFile::remove(path(3)) && QDir().mkpath(path(3)));
    QTemporaryDir outside;
    const QString target = outside.filePath("keep.mp4");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::remove(path(5)) && QFile::link(target, path(5)));
    ASSERT_TRUE(QFile::remove(path(7)));

    for (int row : {1, 3, 5, 7, 9}) {
        hold(Qt::Key_Control);
        press(row);
        release(Qt::Key_Control);
    }
    EXPECT_EQ(selected(), (QList<int>{1, 3, 5, 7, 9}));
    QSignalSpy failed(list, &KivFileListItem::onSendDeleteFailed);
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    messages.answer = QMessageBox::No;
    menu(QStringLiteral("  Delete from disk  "));
    EXPECT_EQ(messages.questions, QStringList{kAskDisk});
    EXPECT_EQ(list->rowCount(), 10);
    EXPECT_TRUE(QFile::exists(path(1)));

    messages.answer = QMessageBox::Yes;
    menu(QStringLiteral("  Delete from disk  "));
    EXPECT_EQ(stop.count(), 0) << "nothing plays";
    EXPECT_FALSE(QFile::exists(path(1)));
    EXPECT_FALSE(QFile::exists(path(9)));
    EXPECT_TRUE(QFileInfo(path(3)).isDir()) << "a folder is never removed";
    EXPECT_TRUE(QFileInfo(path(5)).isSymLink());
    EXPECT_TRUE(QFile::exists(target)) << "nor what a link points to";
    EXPECT_EQ(names(), (QStringList{before.at(0), before.at(2), before.at(3), before.at(4), before.at(5),
                                    before.at(6), before.at(8)}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toStringList(), (QStringList{before.at(3), before.at(5)}));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().contains(before.at(3)) && messages.texts.first().contains(before.at(5)));
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SettingInfo::SettingValue::sdCardPath, folder.path()) << "only the list's entry clears it";
}

// A folder the files cannot be deleted from: every row stays and is
// reported.  As root permissions do not hold, so the folder is a
// read-only tmpfs there.
TEST_F(Selection, DeleteFromAReadOnlyFolder)
{
    QTemporaryDir mountPoint;
    const QString dir = mountPoint.path();
    const bool root = ::geteuid() == 0;
    if (root && QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", dir}) != 0)
        GTEST_SKIP() << "no tmpfs mount here";
    const auto cleanup = [&] {
        if (root)
            QProcess::execute("umount", {dir});
        else
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    QStringList paths;
    for (const char* name : {"20230401_000000_INF_1.mp4", "20230402_000000_EVT_1.mp4"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        paths << f.fileName();
    }
    if (root)
        ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", dir}), 0);
    else
        ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    list->onLoadItem(paths);
    press(0);
    hold(Qt::Key_Shift);
    press(1);
    release(Qt::Key_Shift);
    QSignalSpy failed(list, &KivFileListItem::onSendDeleteFailed);
    menu(QStringLiteral("  Delete from disk  "));
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_TRUE(QFile::exists(paths.at(0)) && QFile::exists(paths.at(1)));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toStringList().size(), 2);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1}));
    cleanup();
}

// A recording played with its per-camera siblings: deleting a sibling is
// deleting a file of playback (stop 4 first); deleting another recording
// is not; only the selected file goes.
TEST_F(Selection, SiblingsOfTheCurrentRecording)
{
    QStringList paths;
    for (const char* name : {"20230415_093012_INF_1.mp4", "20230415_093012_INF_2.mp4", "20230415_093012_INF_3.mp4",
                             "20230415_093112_INF_1.mp4"})
        paths << file(QLatin1String(name));
    list->onLoadItem(paths);
    choose(0, PlayState::Playing);
    QSignalSpy stop(list, &KivFileListItem::onSendStop);
    press(3);
    menu(QStringLiteral("  Delete from disk  "));
    EXPECT_EQ(stop.count(), 0);
    EXPECT_FALSE(QFile::exists(paths.at(3)));
    // Taken from the list only, a sibling leaves playback alone.
    press(2);
    list->onDeleteCurrentFile();
    EXPECT_EQ(stop.count(), 0);
    list->onLoadItem(paths.mid(0, 3));
    choose(0, PlayState::Playing);
    press(1);
    menu(QStringLiteral("  Delete from disk  "));
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 4);
    EXPECT_FALSE(QFile::exists(paths.at(1)));
    EXPECT_TRUE(QFile::exists(paths.at(0)) && QFile::exists(paths.at(2))) << "only the selected sibling";
    EXPECT_EQ(names(), (QStringList{"20230415_093012_INF_1.mp4", "20230415_093012_INF_3.mp4"}));
    EXPECT_EQ(KivFileListItem::playbackFiles(paths.at(2)),
              (QStringList{paths.at(0), paths.at(1), paths.at(2)}));
    EXPECT_EQ(KivFileListItem::playbackFiles(folder.filePath("20230415_093012_INF_1.avi")),
              QStringList{folder.filePath("20230415_093012_INF_1.avi")});
}

}  // namespace
