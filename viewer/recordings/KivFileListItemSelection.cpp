// The recording list's selection with the mouse and the Shift and Ctrl
// keys, its context menu, and the removal of the selected recordings from
// the list or from the disk.

#include "KivFileListItem.h"

#include "DBG.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFile>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kAskAtList = QT_TRANSLATE_NOOP("KivFileListItem", "Do you want to delete the selected files at list?");
const char* const kAskAtDisk = QT_TRANSLATE_NOOP("KivFileListItem", "Do you want to delete the selected files at disk?");
const char* const kNotDeleted =
    QT_TRANSLATE_NOOP("KivFileListItem", "These files could not be deleted from the disk:\n%1");

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

// ----------------------------------------------------------------- helpers

QStringList KivFileListItem::playbackFiles(const QString& path)
{
    if (path.isEmpty())
        return {};
    for (const char* const end : {"_1.mp4", "_2.mp4", "_3.mp4"}) {
        if (!path.endsWith(QLatin1String(end)))
            continue;
        const QString stem = path.chopped(6);
        return {stem + QStringLiteral("_1.mp4"), stem + QStringLiteral("_2.mp4"), stem + QStringLiteral("_3.mp4")};
    }
    return {path};
}

// The row of the current recording (the shared play record), found by its
// path; -1 when it is no row of the list.
int KivFileListItem::rowOfCurrent() const
{
    return rowOf(PlayerInterface::playInfo.fileInfo.filePath);
}

int KivFileListItem::rowOf(const QString& path) const
{
    if (path.isEmpty())
        return -1;
    for (int r = 0; r < l_totalfileInfo.size(); ++r)
        if (l_totalfileInfo.at(r).filePath == path)
            return r;
    return -1;
}

// Whether a selected row is the current recording; withSiblings also
// counts the per-camera siblings the engine plays with it, whose files a
// deletion must not take from under it either.
bool KivFileListItem::currentAmongSelected(bool withSiblings) const
{
    const QString& path = PlayerInterface::playInfo.fileInfo.filePath;
    const QStringList playing = withSiblings ? playbackFiles(path) : QStringList{path};
    for (int row : selectedRows) {
        if (row >= 0 && row < l_totalfileInfo.size() && playing.contains(l_totalfileInfo.at(row).filePath))
            return true;
    }
    return false;
}

// The row of a press: over the name or the play-time column only.
int KivFileListItem::rowUnder(const QPoint& pos) const
{
    const QTableWidgetItem* under = itemAt(pos);
    if (!under || under->column() == 0)
        return -1;
    return under->row();
}

// The frameless window shows a resize cursor while the pointer is on its
// edge: the press then belongs to the window's resizing.
bool KivFileListItem::surroundingsResize() const
{
    const QWidget* parent = parentWidget();
    const QWidget* window = parent ? parent->parentWidget() : nullptr;
    if (!window)
        return false;
    const Qt::CursorShape shape = window->cursor().shape();
    return shape == Qt::SizeFDiagCursor || shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor;
}

void KivFileListItem::selectOnly(int row)
{
    selectionModel()->setCurrentIndex(model()->index(row, 1),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectedRows = {row};
}

void KivFileListItem::setRowSelected(int row, bool selected)
{
    const QModelIndex index = model()->index(row, 1);
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                        | QItemSelectionModel::Rows);
    if (selected)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (selected && !selectedRows.contains(row))
        selectedRows.append(row);
    else if (!selected)
        selectedRows.removeAll(row);
}

// Every shown row from `from` to `to` that is not yet selected becomes
// selected; nothing is deselected.  One selection change for the whole
// range, so that a range of thousands of rows costs no more than one row.
// Rows hidden by the kind filter are left out: the user cannot see them,
// and the removals act on what is selected.
void KivFileListItem::selectRange(int from, int to)
{
    const int step = to >= from ? 1 : -1;
    QSet<int> already(selectedRows.cbegin(), selectedRows.cend());
    QItemSelection range;
    int runStart = -1;
    const auto closeRun = [&](int last) {
        if (runStart < 0)
            return;
        range.select(model()->index(std::min(runStart, last), 0), model()->index(std::max(runStart, last), 2));
        runStart = -1;
    };
    for (int r = from;; r += step) {
        if (isRowHidden(r)) {
            closeRun(r - step);
        } else {
            if (runStart < 0)
                runStart = r;
            if (!already.contains(r))
                selectedRows.append(r);
        }
        if (r == to)
            break;
    }
    closeRun(to);
    selectionModel()->select(range, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(model()->index(to, 1), QItemSelectionModel::NoUpdate);
}

void KivFileListItem::setModeForModifiers()
{
    DBG::OutputDebug("KivFileListItem::onChangeSelectionMode");
    setSelectionMode(isShiftPressed || isCtrlPressed ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
}

// ------------------------------------------------------------------- mouse

void KivFileListItem::mousePressEvent(QMouseEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::mousePressEvent");
    if (rowCount() == 0 || surroundingsResize()) {
        event->ignore();
        return;
    }
    emit onSendHideTypeList();
    const int row = rowUnder(event->pos());
    const bool modifier = isCtrlPressed || isShiftPressed;
    if (row < 0) {
        if (modifier)
            setSelectionMode(QAbstractItemView::SingleSelection);
        anchorRow = -1;
        lastReleasedModifier = 0;
        selectedRows.clear();
        mousePressReset();
        if (modifier)
            setSelectionMode(QAbstractItemView::MultiSelection);
    } else if (selectedRows.isEmpty()) {
        lastReleasedModifier = 0;
        selectOnly(row);
        anchorRow = row;
    } else if (isCtrlPressed) {
        anchorRow = row;
        setRowSelected(row, !selectedRows.contains(row));
    } else if (isShiftPressed) {
        if (lastReleasedModifier == 1)
            selectOnly(row);
        // An anchor that is no longer a shown row counts as unset.
        if (anchorRow < 0 || anchorRow >= rowCount() || isRowHidden(anchorRow)) {
            const QModelIndexList rows = selectionModel()->selectedRows();
            anchorRow = row;
            if (!rows.isEmpty()) {
                anchorRow = rows.first().row();
                for (const QModelIndex& index : rows)
                    anchorRow = std::min(anchorRow, index.row());
            }
        }
        lastClickedRow = row;
        selectRange(anchorRow, row);
        anchorRow = row;
    } else {
        anchorRow = -1;
        lastReleasedModifier = 0;
        selectOnly(row);
    }
    std::sort(selectedRows.begin(), selectedRows.end());
    // The table's own press handling is not used (it would select by
    // itself and start drags); the parent gets the press as well.
    event->ignore();
}

void KivFileListItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::mouseReleaseEvent");
    event->ignore();
}

void KivFileListItem::mouseMoveEvent(QMouseEvent* event)
{
    // No drag selection: moves go to the parent, but not while blocked.
    if (!isBlocked)
        event->ignore();
}

void KivFileListItem::mousePressReset()
{
    DBG::OutputDebug("KivFileListItem::mousePressReset");
    const int row = rowOfCurrent();
    clearSelection();
    if (playingOrPaused() && row >= 0 && row < rowCount())
        setRowSelected(row, true);
}

// -------------------------------------------------------------------- keys

void KivFileListItem::keyPressEvent(QKeyEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::keyPressEvent");
    switch (event->key()) {
    case Qt::Key_Delete:
        if (PlayerInterface::playInfo.state == PlayState::Playing)
            emit onSendPause();
        if (askQuestion(kAskAtList)) {
            DBG::OutputDebug("[KivFileListItem::removeFileEvent] Select Yes");
            removeFileEvent();
        } else {
            DBG::OutputDebug("[KivFileListItem::removeFileEvent] Select No");
        }
        break;
    case Qt::Key_Shift:
        if (!isShiftPressed) {
            isShiftPressed = true;
            setModeForModifiers();
        }
        break;
    case Qt::Key_Control:
        if (!isCtrlPressed) {
            isCtrlPressed = true;
            setModeForModifiers();
        }
        break;
    default:
        // No keyboard navigation of its own.
        event->ignore();
        break;
    }
}

void KivFileListItem::keyReleaseEvent(QKeyEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::keyReleaseEvent");
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Shift && isShiftPressed) {
        isShiftPressed = false;
        lastReleasedModifier = 2;
        setModeForModifiers();
    } else if (event->key() == Qt::Key_Control && isCtrlPressed) {
        isCtrlPressed = false;
        lastReleasedModifier = 1;
        setModeForModifiers();
    } else {
        event->ignore();
    }
}

// ------------------------------------------------------------ context menu

bool KivFileListItem::askQuestion(const char* text) const
{
    QMessageBox box(QMessageBox::Question, tr("Warning"), tr(text), QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
    return box.exec() == QMessageBox::Yes;
}

void KivFileListItem::fileListShowContextMenu(const QPoint& pos)
{
    DBG::OutputDebug("KivFileListItem::fileListShowContextMenu");
    QPoint at(pos.x() + 5, pos.y());
    if (!(pos.y() + 100 < y() + height()))
        at.setY(pos.y() - 80);

    contextMenu = new QMenu;
    auto* layout = new QVBoxLayout(contextMenu);
    layout->setContentsMargins(0, 0, 0, 0);
    contextMenu->setStyleSheet(
        QStringLiteral("QMenu{background-color: #1b1c1e; border: 1px solid #101010; border-image: none; image: none;} "
                       "QMenu::item{height: 20px; background: #1b1c1e; color: #b3b3b3; font:normal 12px; "
                       "border-image: none; image: none;} "
                       "QMenu::item:selected {height: 20px; background-color: #43aea3; color: #ffffff; "
                       "font: normal 12px; border-image: none; image: none;}"));
    contextMenu->addAction(tr("  Delete at list  "));
    QAction* fromDisk = contextMenu->addAction(tr("  Delete from disk  "));
    const QAction* chosen = contextMenu->exec(mapToGlobal(at));
    // Released whatever was chosen; the pointer is cleared first, so that
    // nothing below can reach the menu that is gone.
    QMenu* menu = contextMenu;
    contextMenu = nullptr;
    menu->deleteLater();

    if (!chosen)
        return;
    const bool disk = chosen == fromDisk;
    DBG::OutputDebug(disk ? "[KivFileListItem] Delete from disk" : "[KivFileListItem] Delete at list");
    if (selectionModel()->selectedRows().isEmpty()) {
        DBG::OutputDebug("No Select Items");
        return;
    }
    confirmAndRemove(disk);
}

// The menu's two entries: a question, the stop when playback reads one of
// the selected files, the removal.  The controller stops the engine and,
// for a deletion, waits for it (or calls off an open still under way)
// before it returns: no file is deleted while libvlc reads it.
void KivFileListItem::confirmAndRemove(bool fromDisk)
{
    const bool current = currentAmongSelected(fromDisk);
    if (PlayerInterface::playInfo.state == PlayState::Playing)
        emit onSendPause();
    if (!askQuestion(fromDisk ? kAskAtDisk : kAskAtList)) {
        DBG::OutputDebug("Select No");
        return;
    }
    DBG::OutputDebug("Select Yes");
    const QString currentPath = PlayerInterface::playInfo.fileInfo.filePath;
    // Also while the recording is still being opened (Idle or Ready): the
    // controller then calls the open off.
    if (current) {
        DBG::OutputDebug(fromDisk ? "[KivFileListItem] SendStop 4" : "[KivFileListItem] SendStop 3");
        emit onSendStop(fromDisk ? 4 : 3);
    }
    if (!fromDisk)
        DBG::OutputDebug("[KivFileListItem] onDeleteFileAtList");
    removeSelectedRows(fromDisk, currentPath);
    emit onSetBlockEvent(false);
    // A card's list removed to its end: no card is open any more.
    if (!fromDisk && l_totalfileInfo.isEmpty())
        SettingInfo::SettingValue::sdCardPath.clear();
}

// ----------------------------------------------------------------- removal

void KivFileListItem::onDeleteCurrentFile()
{
    DBG::OutputDebug("KivFileListItem::onDeleteCurrentFile");
    removeFileEvent();
}

void KivFileListItem::removeFileEvent()
{
    DBG::OutputDebug("KivFileListItem::removeFileEvent");
    lastReleasedModifier = 0;
    const QString currentPath = PlayerInterface::playInfo.fileInfo.filePath;
    if (currentAmongSelected(false))
        emit onSendStop(3);
    removeSelectedRows(false, currentPath);
    mousePressReset();
    emit onSetBlockEvent(false);
}

void KivFileListItem::onDeleteFileAtList()
{
    DBG::OutputDebug("[KivFileListItem] onDeleteFileAtList");
    removeSelectedRows(false, PlayerInterface::playInfo.fileInfo.filePath);
}

// Deletes the file a row was loaded from, when it is still a regular file
// at that path: a folder or a link put in its place is not the recording
// the user chose.  unlink() removes a name, never what a link points to,
// and refuses folders, so a swap after the check cannot widen it.
bool KivFileListItem::deleteFile(const FileInfor& record, QString* why) const
{
    const QByteArray path = QFile::encodeName(record.filePath);
    struct stat info;
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT) {
            DBG::OutputInfo("[KivFileListItem]: %s is gone already", path.constData());
            return true;
        }
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = S_ISLNK(info.st_mode) ? QStringLiteral("a link is in its place")
                                     : QStringLiteral("it is no longer a regular file");
        return false;
    }
    if (::unlink(path.constData()) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    DBG::OutputInfo("[KivFileListItem]: deleted %s", path.constData());
    return true;
}

// The selected rows leave the list, from the last to the first so that
// the lower row numbers stay valid.  With fromDisk each row's file is
// deleted first, and a row whose file could not be deleted stays, its
// name reported.  currentPath is the current recording as it was before
// any stop for this removal cleared it.
void KivFileListItem::removeSelectedRows(bool fromDisk, const QString& currentPath)
{
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    const int currentRow = rowOf(currentPath);
    bool currentRemoved = false;
    int removedAboveCurrent = 0;

    QStringList failed;
    // Rows leave in runs of neighbours, from the bottom: a list of
    // thousands emptied at once costs one move per run, not one per row.
    int runEnd = -1;  // one past the last row of the run being gathered
    int runStart = -1;
    const auto removeRun = [&] {
        if (runStart < 0)
            return;
        l_totalfileInfo.remove(runStart, runEnd - runStart);
        model()->removeRows(runStart, runEnd - runStart);
        runStart = runEnd = -1;
    };
    setUpdatesEnabled(false);
    for (int i = selectedRows.size() - 1; i >= 0; --i) {
        const int row = selectedRows.at(i);
        if (row < 0 || row >= l_totalfileInfo.size())
            continue;
        DBG::OutputDebug("KivFileListItem::onRemoveFile");
        if (fromDisk) {
            QString why;
            if (!deleteFile(l_totalfileInfo.at(row), &why)) {
                DBG::OutputError("[KivFileListItem]: %s not deleted: %s",
                                 l_totalfileInfo.at(row).filePath.toUtf8().constData(), why.toUtf8().constData());
                failed.prepend(l_totalfileInfo.at(row).fileName);
                continue;
            }
        }
        if (row + 1 != runStart)
            removeRun();
        if (runEnd < 0)
            runEnd = row + 1;
        runStart = row;
        if (row == currentRow)
            currentRemoved = true;
        else if (row < currentRow)
            ++removedAboveCurrent;
    }
    removeRun();
    setUpdatesEnabled(true);

    int shownBeforeRemovedCurrent = -1;
    if (currentRemoved) {
        // The rows now above the place where it was.
        shownBeforeRemovedCurrent = 0;
        for (int r = 0; r < currentRow - removedAboveCurrent; ++r)
            if (!isRowHidden(r))
                ++shownBeforeRemovedCurrent;
    }
    renumber(currentRemoved ? QString() : currentPath, shownBeforeRemovedCurrent);
    selectedRows.clear();
    if (!failed.isEmpty()) {
        emit onSendDeleteFailed(failed);
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr(kNotDeleted).arg(failed.join(QLatin1Char('\n'))),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// Every record's index becomes its row again and the play order is made of
// the shown rows.  The current recording keeps its place: its index and
// position follow it to its new row.  When it was removed, the position is
// set just before the row that followed it, so that next goes on there.
void KivFileListItem::renumber(const QString& currentPath, int visibleAboveRemovedCurrent)
{
    DBG::OutputDebug("KivFileListItem::onRenumber");
    l_fileInfo.clear();
    for (int r = 0; r < l_totalfileInfo.size(); ++r) {
        l_totalfileInfo[r].index = r;
        if (!isRowHidden(r))
            l_fileInfo.append(r);
    }
    if (visibleAboveRemovedCurrent >= 0) {
        currentPlayPos = visibleAboveRemovedCurrent - 1;
        return;
    }
    const int row = rowOf(currentPath);
    if (row < 0)
        return;
    // Unless a stop for this removal has cleared the record meanwhile.
    if (PlayerInterface::playInfo.fileInfo.filePath == currentPath)
        PlayerInterface::playInfo.fileInfo.index = row;
    currentPlayPos = l_fileInfo.indexOf(row);
}
