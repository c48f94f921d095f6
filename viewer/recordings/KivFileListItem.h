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
    // until the list is loaded again.
    void onSetUnplayable(const QString& filePath);

signals:
    void doubleClickedItem();
    void onSendPause();
    void onSendStop(int reason);
    void onSendHideTypeList();
    void onSendRefreshFilter();
    void onSendThreadStop();
    void onSendLogoSet(bool showLogo);
    void onSetBlockEvent(bool block);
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
    void showMessage(const char* text);

    std::unique_ptr<PlayTimeReader> m_reader;
    // Bumped whenever the rows are replaced or emptied; play times read for
    // an earlier batch are dropped.
    quint64 m_batch = 0;
    QSet<QString> m_unplayable;
};
