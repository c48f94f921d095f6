#pragma once

#include "FileInfor.h"
#include "KivTableWidget.h"
#include "PlayTimeReader.h"

#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QMenu;
class QPoint;

// The recording list in the right side panel: one row per recording (kind
// icon, file name, play time).  Recordings come from a card's list, a
// folder or a drop; a batch is sorted by name and its play times are read
// on a worker thread.  The kind filter turns the shown rows into the play
// order, through which next and previous move.  The main window places
// it, styles it and wires its signals.
class KivFileListItem : public KivTableWidget
{
    Q_OBJECT

public:
    explicit KivFileListItem(QWidget* parent = nullptr);
    ~KivFileListItem() override;

    // Whether the file named by the path is a recording the list takes:
    // ".avi" names of the one- or two-number pattern, ".mp4" names of the
    // one-number pattern, with at least four "_" fields.  Uses no state.
    static bool checkFileExpression(const QString& path);
    // The FileType of a name, from its third "_" field; None when that is
    // no known code or the name has fewer than three fields.
    static int getFileType(const QString& fileName);
    // A recording's length as "mm:ss" (minutes at least two digits), read
    // from its description; empty when the container library cannot open
    // or describe it.  Safe on any thread.
    static QString getFileTime(const QString& path);
    static QString formatPlayTime(quint32 ms);
    // The files playback reads for a recording: its own, and for a name
    // ending in "_1.mp4", "_2.mp4" or "_3.mp4" the three per-camera
    // siblings, which the engine plays together.
    static QStringList playbackFiles(const QString& path);
    // The icon of a kind letter ("I", "E", "P", "U"); the icon folder for
    // anything else.
    QString getFileTypeIcon(const QString& letter) const;

    // One record per row, in row order; record i has index i.
    static QVector<FileInfor> l_totalfileInfo;
    // The play order: the rows the kind filter shows, ascending.
    static QVector<int> l_fileInfo;

    // Row heights and column widths of the list.
    static constexpr int kRowHeight = 24;
    static constexpr int kIconColumnWidth = 30;
    static constexpr int kNameColumnWidth = 285;
    static constexpr int kTimeColumnWidth = 70;

    // Position of the current recording in l_fileInfo; -1 while its row is
    // hidden by the filter.
    int currentPlayPos = 0;
    // Set while the main window blocks user input.
    bool isBlocked = false;
    QList<int> selectedRows;
    bool isCtrlPressed = false;
    bool isShiftPressed = false;
    int lastReleasedModifier = 0;
    int anchorRow = -1;
    int lastClickedRow = -1;
    QMenu* contextMenu = nullptr;
    QString imageFolder;
    QFont listFont;

public slots:
    void onLoadItem(const QStringList& paths);
    void onReceiveFileList(const QStringList& paths);
    void onOpenFolderDlg();
    void onFinishReadFileTime(quint64 batch, const QVector<PlayTime>& times);
    void onSortFile(int mask);
    void onPlayItemSet();
    // The next recording of the play order made current; false (current
    // record cleared, Idle, logo) when there is none.
    bool onForwardItemSet();
    // The recording `offset` places away in the play order made current,
    // clamped to the playable rows; 0, or -1 when nothing is playable.
    int onChangePlayItem(int offset);
    void onDeleteAllFileAtList();
    void onBlockEvent(bool block);
    // A recording the player could not play: next and previous pass it by
    // until the list is loaded again.  When the user chose it by a double
    // click, a message names it and no other recording starts instead.
    void onSetUnplayable(const QString& filePath);

    // The menu of the list: remove the selected recordings from the list,
    // or delete their files.  pos is in the list's coordinates.
    void fileListShowContextMenu(const QPoint& pos);
    // The control bar's delete button: the selected rows leave the list at
    // once, without a question.
    void onDeleteCurrentFile();
    // Removal from the list after the Delete key or the delete button.
    void removeFileEvent();
    // Removal from the list through the menu.
    void onDeleteFileAtList();
    // The selection falls back to the playing or paused recording's row,
    // or is cleared.
    void mousePressReset();

signals:
    void doubleClickedItem();
    void onSendPause();
    void onSendStop(int reason);
    void onSendHideTypeList();
    void onSendRefreshFilter();
    void onSendThreadStop();
    void onSendLogoSet(bool showLogo);
    void onSetBlockEvent(bool block);
    // Files that "Delete from disk" could not delete, one name a line; their
    // rows stay.  Emitted before the message that tells the user.
    void onSendDeleteFailed(const QStringList& fileNames);
    // Emitted on the play-time worker when a batch's play times are read.
    void onSendFinishReadFileTime(quint64 batch, const QVector<PlayTime>& times);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addOne(const QString& path);
    void loadBatch(const QStringList& paths);
    FileInfor makeRecord(const QString& path, int index) const;
    void buildRow(int row, const FileInfor& record, bool withPlayTime);
    void resetListState();
    void clearCurrentRecord();
    void makeCurrent(int position);
    bool isPlayable(int position);
    int findPlayable(int from, int step);
    void startPlayTimeReader();
    void stopPlayTimeReader();
    // A message of the list; %1 of the translated text becomes argument.
    void showMessage(const char* text, const QString& argument = QString());

    // Selection.
    int rowUnder(const QPoint& pos) const;
    bool surroundingsResize() const;
    void selectOnly(int row);
    void setRowSelected(int row, bool selected);
    void selectRange(int from, int to);
    void setModeForModifiers();
    int rowOfCurrent() const;
    int rowOf(const QString& path) const;
    bool currentAmongSelected(bool withSiblings) const;
    bool askQuestion(const char* text) const;

    // Removal.
    void confirmAndRemove(bool fromDisk);
    void removeSelectedRows(bool fromDisk, const QString& currentPath);
    bool deleteFile(const FileInfor& record, QString* why) const;
    void renumber(const QString& currentPath, int visibleAboveRemovedCurrent);

    std::unique_ptr<PlayTimeReader> m_reader;
    // Bumped whenever the rows are replaced or emptied; play times read for
    // an earlier batch are dropped.
    quint64 m_batch = 0;
    QSet<QString> m_unplayable;
    // The recording the user chose by a double click, until it is reported
    // unplayable or another one is made current.
    QString m_chosenPath;
    // That recording once reported unplayable: the next recording asked for
    // right after is refused.
    QString m_failedChoice;
};
