#include "KivFileListItem.h"

#include "DBG.h"
#include "FileExpression.h"
#include "FileType.h"
#include "HMXData.h"
#include "KindIconDelegate.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "VLCComponent.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QMultiHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

QVector<FileInfor> KivFileListItem::l_totalfileInfo;
QVector<int> KivFileListItem::l_fileInfo;

namespace {

// The kind letter a row's label carries; the kind filter reads it back.
QString kindLetter(int fileType)
{
    switch (fileType) {
    case FileType::Infinity:
        return QStringLiteral("I");
    case FileType::Event:
        return QStringLiteral("E");
    case FileType::Parking:
        return QStringLiteral("P");
    case FileType::User:
        return QStringLiteral("U");
    default:
        return QString();
    }
}

// Whether a row of the given kind letter is shown under the mask.
bool shownUnder(const QString& letter, int mask)
{
    if (letter == QLatin1String("I"))
        return mask & FileTypeMask::Infinity;
    if (letter == QLatin1String("E"))
        return mask & FileTypeMask::Event;
    if (letter == QLatin1String("P"))
        return mask & FileTypeMask::Parking;
    if (letter == QLatin1String("U"))
        return mask & FileTypeMask::User;
    return false;
}

// The patterns compiled once: a folder of thousands of recordings tests
// every name, and compiling four patterns per name costs more than the
// rest of the load together.  Only the GUI thread tests names.
struct CompiledPatterns
{
    CompiledPatterns()
    {
        const FileExpression patterns;
        avi.setPattern(patterns.aviPattern);
        mp4.setPattern(patterns.mp4Pattern);
        aviTwoNumbers.setPattern(patterns.aviTwoNumberPattern);
    }
    QRegularExpression avi;
    QRegularExpression mp4;
    QRegularExpression aviTwoNumbers;
};

const CompiledPatterns& compiledPatterns()
{
    static const CompiledPatterns patterns;
    return patterns;
}

bool found(const QRegularExpression& pattern, const QString& name)
{
    return pattern.match(name).hasMatch();
}

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

const char* const kCannotPlay = QT_TRANSLATE_NOOP("KivFileListItem", "This recording cannot be played:\n%1");

}  // namespace

KivFileListItem::KivFileListItem(QWidget* parent)
    : KivTableWidget(parent)
{
    qRegisterMetaType<PlayTime>();
    qRegisterMetaType<QVector<PlayTime>>();

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setShowGrid(false);
    setSortingEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    verticalHeader()->hide();
    horizontalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    setColumnCount(3);
    setColumnWidth(0, kIconColumnWidth);
    setColumnWidth(1, kNameColumnWidth);
    setColumnWidth(2, kTimeColumnWidth);
    setItemDelegateForColumn(
        0, new KindIconDelegate([this](const QString& letter) { return getFileTypeIcon(letter); }, this));

    imageFolder = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
    listFont = QFont(QStringLiteral("Noto Sans CJK KR"));
    listFont.setWeight(50);
    listFont.setPixelSize(12);

    connect(this, &QWidget::customContextMenuRequested, this, &KivFileListItem::fileListShowContextMenu);
    // onSendFinishReadFileTime reaches onFinishReadFileTime through the main
    // window's wiring, once: a second connection here would apply every
    // batch twice.
}

KivFileListItem::~KivFileListItem()
{
    // The worker reports to this object: it must be gone first.
    stopPlayTimeReader();
}

// ------------------------------------------------------------ name grammar

bool KivFileListItem::checkFileExpression(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.split(QLatin1Char('_'), Qt::KeepEmptyParts).size() < 4)
        return false;
    const CompiledPatterns& patterns = compiledPatterns();
    if (name.endsWith(QLatin1String(".avi"), Qt::CaseSensitive))
        return found(patterns.avi, name) || found(patterns.aviTwoNumbers, name);
    if (name.endsWith(QLatin1String(".mp4"), Qt::CaseSensitive))
        return found(patterns.mp4, name);
    return false;
}

int KivFileListItem::getFileType(const QString& fileName)
{
    const QStringList fields = fileName.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (fields.size() < 3)
        return FileType::None;
    const QString& code = fields.at(2);
    if (code == QLatin1String("EVT"))
        return FileType::Event;
    if (code == QLatin1String("INF"))
        return FileType::Infinity;
    if (code == QLatin1String("PRK"))
        return FileType::Parking;
    if (code == QLatin1String("USR"))
        return FileType::User;
    return FileType::None;
}

// --------------------------------------------------------------- play time

QString KivFileListItem::formatPlayTime(quint32 ms)
{
    const quint32 minutes = ms / 60000;
    const quint32 seconds = ms / 1000 - 60 * minutes;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

QString KivFileListItem::getFileTime(const QString& path)
{
    // HMXData takes an empty path for the recording being played.
    if (path.isEmpty())
        return QString();
    HMXMediaInfo info{};
    HMXData data(&info);
    const int opened = data.HMX_Open(path);
    QString time;
    if (opened != HMXData::CannotOpen && opened != HMXData::NoDescription)
        time = formatPlayTime(info.duration);
    data.HMX_Close();
    return time;
}

QString KivFileListItem::getFileTypeIcon(const QString& letter) const
{
    if (letter == QLatin1String("I"))
        return imageFolder + QStringLiteral("inf-icon.svg");
    if (letter == QLatin1String("E"))
        return imageFolder + QStringLiteral("event-icon.svg");
    if (letter == QLatin1String("P"))
        return imageFolder + QStringLiteral("parking-icon.svg");
    if (letter == QLatin1String("U"))
        return imageFolder + QStringLiteral("icon-user.svg");
    return imageFolder;
}

// ----------------------------------------------------------------- loading

void KivFileListItem::onLoadItem(const QStringList& paths)
{
    DBG::OutputDebug("KivFileListItem::onLoadItem");
    if (rowCount() == 0)
        resetListState();
    if (paths.isEmpty()) {
        DBG::OutputError("[KivFileListItem]: no Item.");
        showMessage(QT_TR_NOOP("There is no item."));
        return;
    }
    if (paths.size() == 1)
        addOne(paths.first());
    else
        loadBatch(paths);
}

void KivFileListItem::resetListState()
{
    currentPlayPos = 0;
    l_fileInfo.clear();
    l_totalfileInfo.clear();
    selectedRows.clear();
}

FileInfor KivFileListItem::makeRecord(const QString& path, int index) const
{
    const QFileInfo file(path);
    FileInfor record;
    record.index = index;
    record.filePath = path;
    record.fileSize = file.size();
    record.fileName = file.fileName();
    record.fileType = getFileType(record.fileName);
    record.suffixes[0] = file.completeSuffix();
    record.suffixCount = 1;
    return record;
}

void KivFileListItem::buildRow(int row, const FileInfor& record, bool withPlayTime)
{
    // The letter is the row's kind for the filter; the delegate shows only
    // its icon.
    auto* kind = new QTableWidgetItem(kindLetter(record.fileType));
    kind->setTextAlignment(Qt::AlignCenter);
    setItem(row, 0, kind);

    auto* name = new QTableWidgetItem(record.fileName);
    setItem(row, 1, name);
    if (withPlayTime) {
        setItem(row, 2, new QTableWidgetItem(record.playTime));
    } else {
        name->setToolTip(QString());
        delete takeItem(row, 2);
    }
}

// One recording added at the end of the rows, its play time read at once.
void KivFileListItem::addOne(const QString& path)
{
    const bool listed = std::any_of(l_totalfileInfo.cbegin(), l_totalfileInfo.cend(),
                                    [&path](const FileInfor& r) { return r.filePath == path; });
    if (listed) {
        DBG::OutputInfo("[KivFileListItem]: Some files were loaded already.");
        showMessage(QT_TR_NOOP("Item is exist!"));
        return;
    }
    if (!checkFileExpression(path)) {
        DBG::OutputError("[KivFileListItem]: Unsupported Files.");
        showMessage(QT_TR_NOOP("Item format is different with our service supproted!"));
        return;
    }
    const int row = rowCount();
    FileInfor record = makeRecord(path, row);
    record.playTime = getFileTime(path);
    setRowCount(row + 1);
    setFont(listFont);
    buildRow(row, record, true);
    l_totalfileInfo.append(record);
    DBG::OutputInfo("[KivFileListItem]: Load File Complete.");
    emit onSendRefreshFilter();
}

// Two or more paths: the accepted ones, sorted by name, replace the rows.
void KivFileListItem::loadBatch(const QStringList& paths)
{
    QVector<FileInfor> batch;
    batch.reserve(paths.size());
    bool unsupported = false;
    for (const QString& path : paths) {
        if (!checkFileExpression(path)) {
            unsupported = true;
            continue;
        }
        if (!batch.isEmpty() && batch.last().filePath == path) {
            // The same path again: one record, its suffix noted (four at most).
            FileInfor& last = batch.last();
            if (last.suffixCount < 4)
                last.suffixes[last.suffixCount++] = path.right(3);
            continue;
        }
        batch.append(makeRecord(path, batch.size()));
    }
    std::stable_sort(batch.begin(), batch.end(), compareData);

    // The old rows' play times must not land on the new ones.
    stopPlayTimeReader();
    ++m_batch;
    m_unplayable.clear();
    m_chosenPath.clear();
    m_failedChoice.clear();

    setRowCount(batch.size());
    // Shown until the filter is applied again (a batch with refused paths
    // is not filtered).  Before the rows are built: between changes of
    // items every call lays the whole header out again.
    for (int r = 0; r < batch.size(); ++r) {
        if (isRowHidden(r))
            setRowHidden(r, false);
    }
    selectedRows.clear();
    clearSelection();
    l_fileInfo.clear();
    l_fileInfo.reserve(batch.size());
    setFont(listFont);
    setUpdatesEnabled(false);
    for (int b = 0; b < batch.size(); ++b) {
        batch[b].index = b;
        buildRow(b, batch[b], false);
        l_fileInfo.append(b);
    }
    setUpdatesEnabled(true);
    l_totalfileInfo = batch;
    startPlayTimeReader();

    if (unsupported) {
        DBG::OutputError("[KivFileListItem]: Unsupported Files.");
        showMessage(QT_TR_NOOP("Item format is different with our service supproted!"));
        return;
    }
    DBG::OutputInfo("[KivFileListItem]: Load File Complete.");
    emit onSendRefreshFilter();
}

void KivFileListItem::startPlayTimeReader()
{
    QStringList paths;
    paths.reserve(l_totalfileInfo.size());
    for (const FileInfor& record : l_totalfileInfo)
        paths << record.filePath;
    if (paths.isEmpty())
        return;
    const quint64 batch = m_batch;
    // The reader is stopped and waited for before this list goes or its
    // rows are replaced, so `this` outlives every call of the callback.
    m_reader = std::make_unique<PlayTimeReader>(
        paths, [this, batch](const QVector<PlayTime>& times) { emit onSendFinishReadFileTime(batch, times); });
    m_reader->start();
}

void KivFileListItem::stopPlayTimeReader()
{
    if (!m_reader)
        return;
    m_reader->requestStop();
    m_reader->wait();
    m_reader.reset();
}

void KivFileListItem::onFinishReadFileTime(quint64 batch, const QVector<PlayTime>& times)
{
    DBG::OutputDebug("onFinishReadFileTime");
    if (batch != m_batch) {
        // Read for rows that were replaced or emptied meanwhile.
        DBG::OutputDebug("[KivFileListItem]: play times of an earlier list dropped");
        return;
    }
    QMultiHash<QString, int> rowsOf;
    rowsOf.reserve(l_totalfileInfo.size());
    for (int i = 0; i < l_totalfileInfo.size(); ++i)
        rowsOf.insert(l_totalfileInfo.at(i).filePath, i);
    for (const PlayTime& time : times) {
        for (auto it = rowsOf.constFind(time.filePath); it != rowsOf.cend() && it.key() == time.filePath; ++it)
            l_totalfileInfo[it.value()].playTime = time.playTime;
    }
    const int rows = std::min(rowCount(), int(l_totalfileInfo.size()));
    setUpdatesEnabled(false);
    for (int i = 0; i < rows; ++i) {
        auto* item = new QTableWidgetItem(l_totalfileInfo.at(i).playTime);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(i, 2, item);
    }
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------- sources of paths

void KivFileListItem::onReceiveFileList(const QStringList& paths)
{
    DBG::OutputInfo("[KivFileListItem]: receive files from SDCard Control Widget.");
    onDeleteAllFileAtList();
    onLoadItem(paths);
}

void KivFileListItem::onOpenFolderDlg()
{
    DBG::OutputDebug("KivFileListItem::onOpenFolderDlg");
    if (playingOrPaused())
        emit onSendStop(3);
    QFileDialog dialog(nullptr, QObject::tr("Open Folder"), QStringLiteral("/"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString folder = dialog.selectedFiles().constFirst();
    DBG::OutputInfo("[KivFileListItem]: open folder %s", folder.toUtf8().constData());
    QStringList paths;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files)
        paths << file.absoluteFilePath();
    if (!paths.isEmpty())
        onLoadItem(paths);
}

void KivFileListItem::dragEnterEvent(QDragEnterEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::dragEnterEvent");
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void KivFileListItem::dragMoveEvent(QDragMoveEvent*)
{
}

void KivFileListItem::dragLeaveEvent(QDragLeaveEvent*)
{
}

void KivFileListItem::dropEvent(QDropEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputInfo("[KivFileListItem]: items are dropped in list.");
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        } else {
            // Only files of this computer are recordings; anything else is
            // an item the list does not take, like a name outside the
            // grammar (an empty path never passes it).
            DBG::OutputWarning("[KivFileListItem]: not a local file: %s", url.toDisplayString().toUtf8().constData());
            paths << QString();
        }
    }
    event->acceptProposedAction();
    onLoadItem(paths);
}

// ------------------------------------------------------------- kind filter

void KivFileListItem::onSortFile(int mask)
{
    DBG::OutputDebug("KivFileListItem::onSortFile");
    l_fileInfo.clear();
    // The current recording by its path: a cleared record (index 0, no
    // path) is no row, and the index may be stale after removals.
    const int current = rowOfCurrent();
    const int rows = std::min(rowCount(), int(l_totalfileInfo.size()));
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem* kind = item(r, 0);
        const bool shown = kind && shownUnder(kind->text(), mask);
        setRowHidden(r, !shown);
        const int index = l_totalfileInfo.at(r).index;
        if (shown) {
            l_fileInfo.append(index);
            if (index == current)
                currentPlayPos = l_fileInfo.size() - 1;
        } else if (index == current) {
            currentPlayPos = -1;
        }
    }
    // A selected row the filter hides leaves the selection: the removals
    // act on the selection, and nobody can see that row.
    for (int i = selectedRows.size() - 1; i >= 0; --i) {
        const int row = selectedRows.at(i);
        if (row >= 0 && row < rowCount() && isRowHidden(row))
            setRowSelected(row, false);
    }
}

// ------------------------------------------------------ the current recording

void KivFileListItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isBlocked)
        return;
    DBG::OutputDebug("KivFileListItem::mouseDoubleClickEvent");
    if (event->button() != Qt::LeftButton)
        return;
    if (PlayerInterface::playInfo.state != PlayState::Idle)
        setSelectionMode(QAbstractItemView::SingleSelection);
    // Only over a name or a play time: the icon column chooses nothing.
    const QTableWidgetItem* under = itemAt(event->pos());
    if (!under || under->column() == 0 || VLCComponent::currentState == EngineState::MediaSet)
        return;
    emit onSendStop(1);
    onPlayItemSet();
    // The user's own choice: if it cannot be played, they are told so and
    // nothing else starts in its place.
    m_chosenPath = PlayerInterface::playInfo.fileInfo.filePath;
    m_failedChoice.clear();
    emit doubleClickedItem();
}

void KivFileListItem::onPlayItemSet()
{
    DBG::OutputInfo("[KivFileListItem]: set connect play Item with other widget...");
    const int row = currentRow();
    if (row < 0 || row >= l_totalfileInfo.size())
        return;
    const FileInfor& record = l_totalfileInfo.at(row);
    const int position = l_fileInfo.indexOf(record.index);
    currentPlayPos = position < 0 ? l_fileInfo.size() : position;

    FileInfor& current = PlayerInterface::playInfo.fileInfo;
    current.index = record.index;
    current.fileSize = record.fileSize;
    for (int i = 0; i < 4; ++i)
        current.suffixes[i] = record.suffixes[i];
    current.fileName = record.fileName;
    current.fileType = record.fileType;
    current.filePath = record.filePath;
    current.suffixCount = record.suffixCount;
    DBG::OutputInfo("Play item set complete!");
}

void KivFileListItem::makeCurrent(int position)
{
    m_chosenPath.clear();
    m_failedChoice.clear();
    setSelectionMode(QAbstractItemView::SingleSelection);
    selectRow(l_fileInfo.at(position));
    // The removals act on selectedRows: it must name the row the table now
    // shows selected, not the rows of an earlier press.
    selectedRows = {l_fileInfo.at(position)};
    onPlayItemSet();
}

void KivFileListItem::onSetUnplayable(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    DBG::OutputWarning("[KivFileListItem]: %s could not be played; next and previous pass it by",
                       filePath.toUtf8().constData());
    m_unplayable.insert(filePath);
    if (filePath != m_chosenPath)
        return;
    // Chosen by a double click: the next recording the controller asks for
    // now is refused, and the user hears why once the stop is through.
    m_chosenPath.clear();
    m_failedChoice = filePath;
    QMetaObject::invokeMethod(
        this, [this, name = QFileInfo(filePath).fileName()] { showMessage(kCannotPlay, name); },
        Qt::QueuedConnection);
}

// A recording of the play order that next and previous may choose: its
// file is still there and the player has not failed on it.
bool KivFileListItem::isPlayable(int position)
{
    const FileInfor& record = l_totalfileInfo.at(l_fileInfo.at(position));
    const char* why = nullptr;
    if (m_unplayable.contains(record.filePath))
        why = "it could not be played";
    else if (!QFileInfo::exists(record.filePath))
        why = "its file is gone";
    if (!why)
        return true;
    DBG::OutputInfo("[KivFileListItem]: skipped %s: %s", record.fileName.toUtf8().constData(), why);
    return false;
}

// The first playable position from `from` on in steps of `step`; -1 when
// the play order ends first.
int KivFileListItem::findPlayable(int from, int step)
{
    for (int p = from; p >= 0 && p < l_fileInfo.size(); p += step) {
        if (isPlayable(p))
            return p;
    }
    return -1;
}

void KivFileListItem::clearCurrentRecord()
{
    PlayerInterface::playInfo.fileInfo.clearIdentity();
}

bool KivFileListItem::onForwardItemSet()
{
    DBG::OutputInfo("[KivFileListItem]: change select item to forward.");
    const bool failedChoice = !m_failedChoice.isEmpty()
        && m_failedChoice == PlayerInterface::playInfo.fileInfo.filePath;
    m_failedChoice.clear();
    if (failedChoice) {
        DBG::OutputInfo("[KivFileListItem]: the chosen recording could not be played; no other one starts");
    } else if (currentPlayPos < l_fileInfo.size() - 1) {
        const int next = findPlayable(currentPlayPos + 1, 1);
        if (next >= 0) {
            makeCurrent(next);
            return true;
        }
    }
    clearCurrentRecord();
    PlayerInterface::playInfo.state = PlayState::Idle;
    emit onSendLogoSet(true);
    emit onSetBlockEvent(false);
    return false;
}

int KivFileListItem::onChangePlayItem(int offset)
{
    DBG::OutputInfo("[KivFileListItem]: change select item");
    if (l_fileInfo.isEmpty()) {
        emit onSetBlockEvent(false);
        showMessage(QT_TR_NOOP("There is no item."));
        return -1;
    }
    const int target = qBound(0, currentPlayPos + offset, int(l_fileInfo.size()) - 1);
    // Past unplayable recordings in the direction asked; at the end of the
    // play order, the nearest playable one back from there.
    const int step = offset < 0 ? -1 : 1;
    int position = findPlayable(target, step);
    if (position < 0)
        position = findPlayable(target - step, -step);
    if (position < 0) {
        DBG::OutputWarning("[KivFileListItem]: no recording of the play order can be played");
        emit onSetBlockEvent(false);
        return -1;
    }
    makeCurrent(position);
    return 0;
}

void KivFileListItem::onDeleteAllFileAtList()
{
    DBG::OutputDebug("KivFileListItem::onDeleteAllFileAtList");
    stopPlayTimeReader();
    ++m_batch;
    m_unplayable.clear();
    m_chosenPath.clear();
    m_failedChoice.clear();
    currentPlayPos = 0;
    clearContents();
    setRowCount(0);
    l_fileInfo.clear();
    l_totalfileInfo.clear();
    selectedRows.clear();
    clearSelection();
    clearCurrentRecord();
    emit onSendLogoSet(true);
    emit onSetBlockEvent(false);
}

// --------------------------------------------------------------- input

void KivFileListItem::onBlockEvent(bool block)
{
    DBG::OutputDebug("KivFileListItem::onBlockEvent");
    isBlocked = block;
}

// Selection, keys, the menu and removal: KivFileListItemSelection.cpp.

void KivFileListItem::showMessage(const char* text, const QString& argument)
{
    const QString shown = argument.isNull() ? tr(text) : tr(text).arg(argument);
    QMessageBox box(QMessageBox::NoIcon, QString(), shown, QMessageBox::Ok);
    box.exec();
}
