#pragma once

#include "FfmpegExport.h"
#include "TitleBarDrag.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class SaveAsViewForm;

// The export dialog: saves the ticked channels of the open recording as
// video files made by ffmpeg, or as JPEG snapshots of their current
// pictures, into a folder.  Two pages in one frameless window: the channel
// page (boxes and the two modes) and the folder page (folder, container
// type, back and save).  The open recording and its channels come from the
// shared play and view records.  A video export runs ffmpeg without
// blocking the event loop; the dialog takes no input until it has ended.
class SaveAsView : public QDialog
{
    Q_OBJECT

public:
    explicit SaveAsView(QWidget* parent);
    ~SaveAsView() override;

    // The file name of path ends in one of mp4Suffixes (case-sensitive).
    bool FileNameCheck(QString path);
    // Appends the per-camera recording's existing files and their targets.
    void GetSameFile(QString path);

    // Read by tests and by whoever shows the dialog.
    const SaveAsViewForm& form() const { return *ui; }
    int mode() const { return exportMode; }
    const QString& type() const { return fileType; }
    const QString& folderOfSnapshots() const { return snapshotFolder; }
    const QString& folderOfVideos() const { return videoFolder; }
    const QStringList& sameFiles() const { return sameFileList; }
    const QStringList& saveFiles() const { return saveFileList; }
    bool exporting() const { return m_exporting; }

    // The channel boxes there are for a channel count (at most five).
    static int boxesFor(int channelCount);

signals:
    // Before each snapshot: the receiver refreshes every channel picture in
    // the view record before the emission returns.
    void onRefreshImage();

public slots:
    void onChangePath();
    void onShowChannelView();
    void onChangeMode();
    void onChangeView(bool flag);
    void onChangeType();
    // Escape does not close the dialog while an export runs.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showChannelBoxes();
    // Puts the mode's folder in the field; with none stored, the default
    // one (ExportFolder), which also becomes the shared one.
    void showModeFolder(QString* folder, const QString& fallback, QString* shared);
    void runSnapshots(const QString& source, const QString& base);
    void runVideos(const QString& source, const QString& base, bool perCamera);
    void onVideoProgress(int index, const FfmpegProgress& figures);
    void onVideosDone();
    void setExporting(bool on);
    void finishRun(const QList<VideoJob>& jobs, const char* complete);
    QString outcomeText(const VideoJob& job) const;
    static void showMessage(const QString& text);

    SaveAsViewForm* ui;
    int exportMode = 0;         // 0 none, 1 snapshot, 2 video
    QString fileType;           // "avi" or "mp4"
    QString snapshotFolder;
    QString videoFolder;
    QString ffmpegPath;         // the program folder + "/ffmpeg"
    QStringList mp4Suffixes;
    QStringList aviSuffixes;
    QStringList sameFileList;
    QStringList saveFileList;

    TitleBarDrag m_drag{"SaveAsView"};
    FfmpegExport* m_ffmpeg = nullptr;
    bool m_exporting = false;
    QList<QWidget*> m_lockedInputs;  // taken from the user while ffmpeg runs
};
