/*
 * Drives the save dialog through two pages made of the same widgets, shown and hidden in turn:
 * first the choice of channels and of snapshot or video, then the folder and file type.
 * onChangeMode moves to the second page, and onShowChannelView checks the folder and starts the
 * run. Snapshots are written at once in a loop, while videos become a job list handed to an
 * FfmpegExport that reports back by signals. Both end in finishRun, which shows the result and
 * closes the dialog. While m_exporting is set, the dialog refuses to close or to start a second
 * run.
 */
#include "SaveAsView.h"

#include "DBG.h"
#include "DialogFrame.h"
#include "ExportFolder.h"
#include "ExportJobs.h"
#include "PlayerInterface.h"
#include "SaveAsViewForm.h"
#include "SettingInfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

namespace {

enum Mode { NoMode = 0, SnapshotMode = 1, VideoMode = 2 };

QString storedFolder(const char* key)
{
    // Without a settings store the folder is empty, which showModeFolder later takes as the sign
    // to use the default.
    if (!SettingInfo::programSetting)
        return QString();
    return SettingInfo::programSetting->value(QLatin1String(key)).toString();
}

// "hh:mm:ss" of a count of microseconds.
QString clock(qint64 us)
{
    // 3725000000 microseconds are 3725 s and give "01:02:05"; a negative count gives "00:00:00".
    // Two digits are a minimum width, so 100 hours and more simply grow longer.
    const qint64 s = qMax<qint64>(0, us / 1000000);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

SaveAsView::SaveAsView(QWidget* parent)
    : QDialog(parent)
    , ui(new SaveAsViewForm)
    , mp4Suffixes(ExportJobs::mp4Suffixes)
    , aviSuffixes(ExportJobs::aviSuffixes)
{
    DBG::OutputInfo("[SaveAsView]: Enter SaveAsView class.");
    DialogFrame::setFrameless(this);
    // The order matters: setupUi and retranslateUi need the widgets made by initialize, and the
    // connections below need them too.
    ui->initialize(this);
    ui->setupUi(this);
    ui->retranslateUi();

    ffmpegPath = SettingInfo::clientAppPath + QStringLiteral("/ffmpeg");
    exportMode = NoMode;
    // The type in force until one of the radio buttons is clicked.
    fileType = QStringLiteral("avi");
    showChannelBoxes();
    snapshotFolder = storedFolder("snapshotPath");
    videoFolder = storedFolder("videoPath");

    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bSave, &QPushButton::clicked, this, &SaveAsView::onShowChannelView);
    // clicked passes its checked state as the flag. A button that is not checkable sends false,
    // which leads back to the channel page.
    connect(ui->bBack, &QPushButton::clicked, this, &SaveAsView::onChangeView);
    connect(ui->bFindPath, &QPushButton::clicked, this, &SaveAsView::onChangePath);
    connect(ui->bSaveSnapshot, &QPushButton::clicked, this, &SaveAsView::onChangeMode);
    connect(ui->bSaveVideo, &QPushButton::clicked, this, &SaveAsView::onChangeMode);
    connect(ui->rAvi, &QRadioButton::clicked, this, &SaveAsView::onChangeType);
    connect(ui->rMp4, &QRadioButton::clicked, this, &SaveAsView::onChangeType);
}

SaveAsView::~SaveAsView()
{
    disconnect();
    delete ui;
}

int SaveAsView::boxesFor(int channelCount)
{
    // Limits a track count to the boxes that exist, so that loops over ui->item stay in range; a
    // negative count becomes 0.
    return qBound(0, channelCount, static_cast<int>(SaveAsViewForm::kChannelBoxes));
}

bool SaveAsView::FileNameCheck(QString path)
{
    return ExportJobs::isPerCameraName(path);
}

void SaveAsView::GetSameFile(QString path)
{
    // Appends to both lists, so the caller clears them first. The targets are built from
    // videoFolder, which must be final by then.
    ExportJobs::appendSameFiles(path, videoFolder, fileType, &sameFileList, &saveFileList);
}

void SaveAsView::showChannelBoxes()
{
    // A recording may have more video tracks than there are boxes; those
    // beyond the fifth are not offered.
    const int count = PlayerInterface::viewInfo.channelCount;
    for (int k = 0; k < SaveAsViewForm::kChannelBoxes; ++k)
        ui->item[k]->setVisible(count >= k + 1);
}

void SaveAsView::onChangeView(bool flag)
{
    DBG::OutputDebug("SaveAsView::onChangeView");
    QWidget* const folderPage[] = {ui->strPath, ui->editPath, ui->bFindPath, ui->strType,
                                   ui->rAvi,    ui->rMp4,     ui->bBack,     ui->bSave};
    // sender() is set only while a slot runs for a signal. The direct call from onChangeMode
    // qualifies, because it happens inside the slot of the clicked button. Without a sender the
    // channel page is shown, even for a true flag.
    if (flag && sender()) {
        ui->DlgName->setText(tr("File Setting"));
        ui->strChannel->hide();
        for (QCheckBox* box : ui->item)
            box->hide();
        ui->bSaveSnapshot->hide();
        ui->bSaveVideo->hide();
        for (QWidget* w : folderPage)
            w->show();
        return;
    }
    ui->DlgName->setText(tr("Choose Save Scene"));
    // Hides the type widgets too, whether or not the snapshot mode had hidden them already. The
    // check marks are untouched, so the earlier choice of channels is still there.
    for (QWidget* w : folderPage)
        w->hide();
    ui->strChannel->show();
    showChannelBoxes();
    ui->bSaveSnapshot->show();
    ui->bSaveVideo->show();
}

void SaveAsView::onChangeMode()
{
    DBG::OutputDebug("SaveAsView::onChangeMode");
    // Counts only boxes that belong to a channel of the recording, the same range the run
    // functions use, so a run started from here has at least one job.
    int checked = 0;
    for (int k = 0; k < boxesFor(PlayerInterface::viewInfo.channelCount); ++k)
        if (ui->item[k]->isChecked())
            ++checked;
    if (checked == 0) {
        showMessage(tr("There is no select channel"));
        return;
    }
    // The two buttons share this slot and are told apart by object name. Renaming them in the form
    // would end in the plain return below, with the mode unchanged.
    const QString name = sender() ? sender()->objectName() : QString();
    int mode = NoMode;
    if (name == QLatin1String("bSaveSnapshot"))
        mode = SnapshotMode;
    else if (name == QLatin1String("bSaveVideo"))
        mode = VideoMode;
    else
        return;

    exportMode = mode;
    // Shows the whole folder page including the type widgets, so the snapshot branch can hide
    // those only afterwards.
    onChangeView(true);
    if (mode == VideoMode) {
        showModeFolder(&videoFolder, ExportFolder::defaultVideos(), &SettingInfo::savePathMov);
    } else {
        showModeFolder(&snapshotFolder, ExportFolder::defaultSnapshots(), &SettingInfo::savePathPic);
        ui->strType->hide();
        ui->rAvi->hide();
        ui->rMp4->hide();
    }
}

void SaveAsView::showModeFolder(QString* folder, const QString& fallback, QString* shared)
{
    // folder points at the member itself, so the default stays chosen for the rest of the dialog's
    // life. The shared setting is touched only when the default steps in; a folder already known
    // leaves it as it is.
    if (folder->isEmpty()) {
        *folder = fallback;
        *shared = *folder;
    }
    ui->editPath->setAlignment(Qt::AlignLeft);
    ui->editPath->setText(*folder);
}

void SaveAsView::onChangePath()
{
    DBG::OutputDebug("SaveAsView::onChangePath");
    // Opens at the path now in the field, even one typed but not yet used. A cancelled dialog
    // returns an empty string and changes nothing.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Search Folder"), ui->editPath->text(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    ui->editPath->setText(chosen);
    if (exportMode == VideoMode)
        videoFolder = chosen;
    else if (exportMode == SnapshotMode)
        snapshotFolder = chosen;
}

void SaveAsView::onChangeType()
{
    DBG::OutputDebug("SaveAsView::onChangeType");
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("rAvi"))
        fileType = QStringLiteral("avi");
    else if (name == QLatin1String("rMp4"))
        fileType = QStringLiteral("mp4");
}

void SaveAsView::onShowChannelView()
{
    DBG::OutputDebug("SaveAsView::onShowChannelView");
    // Does nothing until a mode has been chosen, and nothing while ffmpeg is still at work.
    if (exportMode == NoMode || m_exporting)
        return;
    // A reference, so each assignment below writes straight to the member of the current mode,
    // which the run functions read. The typed text is stored even if it is then refused; an
    // emptied field is replaced by the default the next time a mode button is pressed.
    QString& folder = exportMode == VideoMode ? videoFolder : snapshotFolder;
    folder = ui->editPath->text();

    // The field is typed by hand: it must name a folder that exists or can
    // be made, as a full path, before anything is written.
    ExportFolder::Problem problem = ExportFolder::None;
    const QString prepared = ExportFolder::prepare(folder, &problem);
    switch (problem) {
    case ExportFolder::Empty:
        showMessage(tr("Please enter the folder to save to."));
        return;
    case ExportFolder::Relative:
        showMessage(tr("Please enter the full path of the folder to save to."));
        return;
    case ExportFolder::NotCreated:
        showMessage(tr("The folder cannot be created:") + QLatin1Char('\n') + folder);
        return;
    case ExportFolder::None:
        break;
    }
    // Takes the path as prepare returned it, before GetSameFile and the run functions build any
    // target from it.
    folder = prepared;
    // The next opening, in this run or the next, starts from the folder
    // used last: the dialog reads the store, the exit saves the statics.
    const char* const key = exportMode == VideoMode ? "videoPath" : "snapshotPath";
    (exportMode == VideoMode ? SettingInfo::savePathMov : SettingInfo::savePathPic) = folder;
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QLatin1String(key), folder);

    const FileInfor& recording = PlayerInterface::playInfo.fileInfo;
    const QString source = QFileInfo(recording.filePath).absoluteFilePath();
    // Drops a dot and a three-letter suffix: "20240131_101530.avi" becomes "20240131_101530".
    // chopped() must not be given more than the length, hence the qMin for short names.
    const QString base = recording.fileName.chopped(qMin(4, recording.fileName.size()));
    const bool perCamera = FileNameCheck(source);
    if (perCamera) {
        sameFileList.clear();
        saveFileList.clear();
        GetSameFile(source);
    }
    if (exportMode == SnapshotMode)
        runSnapshots(source, base);
    else
        runVideos(source, base, perCamera);
}

void SaveAsView::runSnapshots(const QString& source, const QString& base)
{
    QList<VideoJob> jobs;
    for (int k = 0; k < boxesFor(PlayerInterface::viewInfo.channelCount); ++k) {
        if (!ui->item[k]->isChecked())
            continue;
        VideoJob job;
        job.channel = k;
        job.source = source;
        job.target = ExportJobs::snapshotTarget(snapshotFolder, base, k,
                                                PlayerInterface::playInfo.position);
        // Emitted before each picture is read, so that a directly connected receiver can bring
        // channelImage up to date first.
        emit onRefreshImage();
        const QImage picture = PlayerInterface::viewInfo.channelImage[k];
        // Compared before saving, so a target that is the recording never reaches saveSnapshot.
        if (ExportFolder::sameFile(job.target, source)) {
            job.outcome = VideoJob::SameAsSource;
        } else if (picture.isNull()) {
            job.outcome = VideoJob::NoPicture;
        } else {
            // Returns the path really written, which can differ from the target when that name was
            // taken; an empty one means failure.
            job.stored = ExportJobs::saveSnapshot(picture, job.target);
            job.outcome = job.stored.isEmpty() ? VideoJob::NotWritten : VideoJob::Saved;
        }
        jobs.append(job);
    }
    finishRun(jobs, QT_TRANSLATE_NOOP("SaveAsView", "Complete to Save Snapshot!"));
}

void SaveAsView::runVideos(const QString& source, const QString& base, bool perCamera)
{
    // One file per camera is used only if such files were found; otherwise each job picks its
    // track out of the recording itself.
    const bool eachFile = perCamera && !sameFileList.isEmpty();
    QList<VideoJob> jobs;
    for (int k = 0; k < boxesFor(PlayerInterface::viewInfo.channelCount); ++k) {
        if (!ui->item[k]->isChecked())
            continue;
        VideoJob job;
        job.channel = k;
        if (eachFile) {
            // A camera file removed after the recording was opened leaves
            // its channel without a source.
            if (k >= sameFileList.size()) {
                job.outcome = VideoJob::NoSource;
                jobs.append(job);
                continue;
            }
            // The channel number is the index into both lists, which GetSameFile fills side by
            // side. With three camera files and four channels, box 3 has no entry and was dealt
            // with above.
            job.source = sameFileList.at(k);
            job.target = saveFileList.at(k);
            job.arguments = ExportJobs::perCameraArguments(job.source, job.target, fileType);
        } else {
            job.source = source;
            job.target = ExportJobs::multiTrackTarget(videoFolder, base, k, fileType);
            qDebug().noquote() << "!!! " << job.source << job.target;
            job.arguments = ExportJobs::multiTrackArguments(job.source, k, job.target);
        }
        // "-y" would have ffmpeg overwrite the file it reads.
        if (ExportFolder::sameFile(job.target, job.source))
            job.outcome = VideoJob::SameAsSource;
        jobs.append(job);
    }
    // Made on the first run and kept, so the signals are connected once; connecting again on each
    // run would call the slots several times. The dialog is its parent and deletes it.
    if (!m_ffmpeg) {
        m_ffmpeg = new FfmpegExport(this);
        // Empty figures make the label name the new channel at once, without the numbers of the
        // previous job.
        connect(m_ffmpeg, &FfmpegExport::jobStarted, this,
                [this](int index) { onVideoProgress(index, FfmpegProgress()); });
        connect(m_ffmpeg, &FfmpegExport::progress, this, &SaveAsView::onVideoProgress);
        connect(m_ffmpeg, &FfmpegExport::finished, this, &SaveAsView::onVideosDone);
    }
    // Locked before the start: should start report the end immediately, onVideosDone must find the
    // lock to release, or the dialog would stay locked.
    setExporting(true);
    m_ffmpeg->start(FfmpegExport::findProgram(SettingInfo::clientAppPath), jobs);
}

void SaveAsView::onVideoProgress(int index, const FfmpegProgress& figures)
{
    // index is the place in the job list, not the channel. With channels 0 and 2 checked, index 1
    // reads "Saving channel 3 (2 of 2)".
    const QList<VideoJob>& jobs = m_ffmpeg->jobs();
    QString text = tr("Saving channel %1 (%2 of %3)")
                       .arg(jobs.at(index).channel + 1)
                       .arg(index + 1)
                       .arg(jobs.size());
    if (figures.frame > 0 || figures.outTimeUs > 0) {
        // totalTime is in milliseconds and clock wants microseconds: 90000 becomes 90000000 and
        // prints "00:01:30". Without a known total only the time done is shown.
        const double totalMs = PlayerInterface::playInfo.totalTime;
        QString done = clock(figures.outTimeUs);
        if (totalMs > 0)
            done += QStringLiteral(" / ") + clock(static_cast<qint64>(totalMs * 1000));
        text += QLatin1Char('\n')
            + tr("%1, frame %2, %3 fps, speed %4")
                  .arg(done)
                  .arg(figures.frame)
                  .arg(figures.fps, 0, 'f', 0)
                  .arg(figures.speed);
    }
    ui->strProgress->setText(text);
}

void SaveAsView::onVideosDone()
{
    // Released first, because finishRun closes the dialog and closeEvent ignores that while
    // m_exporting is set.
    setExporting(false);
    finishRun(m_ffmpeg->jobs(), QT_TRANSLATE_NOOP("SaveAsView", "Complete File Download!"));
}

void SaveAsView::setExporting(bool on)
{
    // Calls must alternate. A second call with true would find the inputs already disabled, record
    // none of them, and the release would then enable nothing. The guard in onShowChannelView
    // ensures this.
    m_exporting = on;
    if (on) {
        // Only those the form left enabled: a widget whose entry failed stays
        // disabled for good.
        m_lockedInputs.clear();
        for (QWidget* w : {static_cast<QWidget*>(ui->editPath), static_cast<QWidget*>(ui->bFindPath),
                           static_cast<QWidget*>(ui->rAvi), static_cast<QWidget*>(ui->rMp4),
                           static_cast<QWidget*>(ui->bBack), static_cast<QWidget*>(ui->bSave),
                           static_cast<QWidget*>(ui->bClose)})
            if (w->isEnabled())
                m_lockedInputs.append(w);
    }
    for (QWidget* w : m_lockedInputs)
        w->setEnabled(!on);
    ui->strProgress->setVisible(on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void SaveAsView::finishRun(const QList<VideoJob>& jobs, const char* complete)
{
    QStringList lines;
    QStringList renamed;
    bool anyFailed = false;
    for (const VideoJob& job : jobs) {
        // Anything but Saved counts as a failure, including jobs refused before the run and those
        // still waiting.
        anyFailed = anyFailed || job.outcome != VideoJob::Saved;
        lines << tr("Channel %1: %2").arg(job.channel + 1).arg(outcomeText(job));
        // A file stored under another name is a success, but the user has to be told the name.
        // With two channels saved and the second renamed, the message is the completion text
        // followed by the line of channel 2 only.
        if (job.outcome == VideoJob::Saved && job.stored != job.target)
            renamed << lines.last();
    }
    // The last job's message, as a user of one channel sees it, with the
    // channels whose name was taken; each channel's own line once any of
    // them failed.
    const QString text = jobs.isEmpty() ? QString()
        : anyFailed                     ? lines.join(QLatin1Char('\n'))
                                        : (QStringList(QCoreApplication::translate("SaveAsView", complete)) + renamed)
                                              .join(QLatin1Char('\n'));
    // Blocks until the user confirms, so the dialog closes only after the result has been read. It
    // closes after failures as well.
    showMessage(text);
    close();
}

QString SaveAsView::outcomeText(const VideoJob& job) const
{
    // Lists the outcomes without a default, so a compiler can warn when a new one is added.
    // Waiting leaves the switch and shares the final text.
    switch (job.outcome) {
    case VideoJob::Saved:
        if (job.stored != job.target)
            return tr("%1 already exists, saved as %2")
                .arg(QFileInfo(job.target).fileName(), QFileInfo(job.stored).fileName());
        return tr("saved");
    case VideoJob::NoSource:
        return tr("its camera file is missing");
    case VideoJob::SameAsSource:
        return tr("the file to write is the recording itself");
    case VideoJob::NoProgram:
        return tr("ffmpeg was not found");
    case VideoJob::NotStarted:
        return tr("ffmpeg could not be started");
    case VideoJob::Failed:
        // A negative exit code stands for a process that ended without a code of its own.
        return job.exitCode < 0 ? tr("ffmpeg stopped unexpectedly")
                                : tr("ffmpeg failed (exit code %1)").arg(job.exitCode);
    case VideoJob::EmptyOutput:
        return tr("ffmpeg wrote no data");
    case VideoJob::NoPicture:
        return tr("there is no picture of this channel");
    case VideoJob::NotWritten:
        return tr("the picture could not be written");
    case VideoJob::NotStored:
        return tr("the file could not be stored in the folder");
    case VideoJob::Waiting:
        break;
    }
    return tr("not saved");
}

void SaveAsView::showMessage(const QString& text)
{
    QMessageBox message;
    message.setText(text);
    message.exec();
}

void SaveAsView::reject()
{
    // Escape arrives here without a close event, so the check in closeEvent alone would let the
    // dialog vanish during an export.
    if (!m_exporting)
        QDialog::reject();
}

void SaveAsView::closeEvent(QCloseEvent* event)
{
    // Covers close(), the window system's close request and the close button, all of which send
    // this event.
    if (m_exporting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void SaveAsView::mousePressEvent(QMouseEvent* event)
{
    // A frameless window has no system title bar to drag by, so the dialog handles it. The last
    // argument is the bottom edge of the title label: with y 10 and height 30 it is 40.
    m_drag.press(this, event, ui->DlgName->y() + ui->DlgName->height());
}

void SaveAsView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void SaveAsView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}
