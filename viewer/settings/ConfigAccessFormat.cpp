// The card format as ConfigAccess runs it: the checks before the worker
// starts, the wait dialog, and the end of a run.  The device reset, which
// rewrites config.bin behind the same wait dialog.

#include "ConfigAccess.h"

#include "DBG.h"
#include "JsonToSetting.h"
#include "PlayerInterface.h"
#include "SafeFileReplace.h"
#include "SettingInfo.h"
#include "VLCComponent.h"
#include "WaitAlertView.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <memory>

// Path of a CONFIG copy that could neither go back to its card nor be renamed. It is static, so it
// outlives the ConfigAccess that set it. Nothing here clears it; formatPossible also tests that
// the path still exists, so moving the folder away lifts the block.
QString ConfigAccess::unrestoredBackup;

namespace {

using SV = SettingInfo::SettingValue;

// Whether the engine may still read from the card: a recording bound,
// playing, paused or not yet stopped.
bool playbackHoldsCard()
{
    const int play = PlayerInterface::playInfo.state;
    if (play == PlayState::Playing || play == PlayState::Paused)
        return true;
    // The engine is asked as well as the player, because it can still hold a recording while the
    // play state is neither Playing nor Paused, for example between StopRequested and the actual
    // stop.
    const int engine = VLCComponent::currentState;
    return engine == EngineState::MediaSet || engine == EngineState::Playing || engine == EngineState::Paused
        || engine == EngineState::StopRequested || engine == EngineState::TrackRemoved;
}

// Log text for a result code, or null when there is none, as for 0; reportFailure then leaves out
// the line.
const char* codeText(int code)
{
    switch (code) {
    case -6:
        return "Fail to format SDCard!";
    case -5:
        return "Can not copy item to sd config folder";
    case -4:
        return "Can not move sd Config folder!";
    case -3:
        return "Can not back root! Check sdcard connection!";
    case -2:
        return "Can not copy item to temp config folder!";
    case -1:
        return "Can not move temp Config folder!";
    default:
        return nullptr;
    }
}

}  // namespace

ConfigAccess::~ConfigAccess()
{
    if (formatWorker) {
        // Disconnected before the join, so that the ending run does not call onFinishThread on an
        // object being destroyed. The delete can block for as long as the worker needs to put
        // CONFIG back.
        disconnect(formatWorker, nullptr, this, nullptr);
        delete formatWorker;  // interrupts and joins a run still going
        formatWorker = nullptr;
    }
    delete waitDialog;
    waitDialog = nullptr;
}

// Both paths are cleaned, so "/data/CONFIG/" matches "/data/CONFIG". The empty test comes first
// because an empty folder argument would otherwise match while no copy is pending.
bool ConfigAccess::keepsBackup(const QString& folder)
{
    return !unrestoredBackup.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(unrestoredBackup);
}

// Returns true with target filled when a run may start. The first reason found wins: target fault,
// then playback, then a pending backup. These are shown through reportFailure, which blocks on a
// message box and emits onSendFileFormatFailed; a run still going is refused silently.
bool ConfigAccess::formatPossible(FormatTarget* target)
{
    FileFormatThread::Report refusal;
    refusal.code = FileFormatThread::NotFormatted;
    if (formatWorker && formatWorker->isRunning())
        return false;
    FormatTarget opened;
    // With no card open the root stays empty, and FormatTarget::check answers NoCard.
    if (openedCard.open) {
        opened.root = openedCard.root;
        opened.device = openedCard.device;
        opened.head = openedCard.head;
    }
    refusal.fault = FormatTarget::check(SV::sdCardPath, opened, SettingInfo::appDataPath, target);
    if (refusal.fault != FormatTarget::None) {
        refusal.problem = FileFormatThread::Problem::Refused;
    } else if (playbackHoldsCard()) {
        refusal.problem = FileFormatThread::Problem::PlaybackRunning;
    } else if (!unrestoredBackup.isEmpty() && QFileInfo::exists(unrestoredBackup)) {
        // A new run copies to the same CONFIG folder and first removes what lies there, so
        // starting now would destroy the only copy of the other card's settings.
        refusal.problem = FileFormatThread::Problem::BackupPending;
        refusal.keptBackup = unrestoredBackup;
    }
    if (refusal.problem == FileFormatThread::Problem::None)
        return true;
    reportFailure(refusal);
    return false;
}

// A return of 0 means only that the worker was started. The outcome comes later through
// onSendFileFormatFinished or onSendFileFormatFailed; NotFormatted means refused.
int ConfigAccess::FileFormat(QWidget*)
{
    DBG::OutputDebug("ConfigAccess::FileFormat");
    FormatTarget target;
    if (!formatPossible(&target))
        return FileFormatThread::NotFormatted;
    delete formatWorker;
    formatWorker = nullptr;

    formatWorker = new FileFormatThread(target, formatPauses);
    // The signal is emitted on the worker thread and therefore queued to this object's thread.
    // Even a run that ends at once reaches onFinishThread only after waitDialog has been set
    // below.
    connect(formatWorker, &FileFormatThread::threadFinished, this, &ConfigAccess::onFinishThread);
    formatWorker->start(QThread::InheritPriority);

    waitDialog = new WaitAlertView(nullptr);
    waitDialog->setModal(true);
    waitDialog->show();
    return 0;
}

void ConfigAccess::onFinishThread(int errorcode)
{
    DBG::OutputDebug("ConfigAccess::onFinishThread");
    qDebug() << "onFinishedThread recv";
    FileFormatThread::Report report;
    report.code = errorcode;
    if (formatWorker) {
        // The signal is the run's last act: join before reading its report.
        formatWorker->wait();
        // Copied out whole, because the worker that owns it is deleted next.
        report = formatWorker->report();
        disconnect(formatWorker, &FileFormatThread::threadFinished, this, &ConfigAccess::onFinishThread);
        delete formatWorker;
        formatWorker = nullptr;
    }
    if (waitDialog)
        waitDialog->close();
    if (errorcode == FileFormatThread::Complete) {
        delete waitDialog;
        waitDialog = nullptr;
        emit onSendFileFormatFinished(0);
        return;
    }
    // Only a copy still named CONFIG is remembered, which is the case where keepBackup could not
    // rename it. A copy renamed to CONFIG-unrestored-... is not in the way of the next run and
    // does not block it.
    if (!report.keptBackup.isEmpty()
        && QDir::cleanPath(report.keptBackup) == QDir::cleanPath(SettingInfo::appDataPath + QStringLiteral("/CONFIG")))
        unrestoredBackup = report.keptBackup;
    reportFailure(report);
}

// Common end of refusals and failed runs: logs, shows the box, and emits the failure signal only
// after the user has closed it.
void ConfigAccess::reportFailure(const FileFormatThread::Report& report)
{
    DBG::OutputError("Error! %d", report.code);
    if (const char* text = codeText(report.code))
        DBG::OutputError("%s", text);
    if (!report.detail.isEmpty())
        DBG::OutputError("[ConfigAccess]: %s", report.detail.toUtf8().constData());

    // exec() runs a nested event loop in which this object may be deleted. The pointer then turns
    // null, and neither waitDialog nor the signal may be touched.
    QPointer<ConfigAccess> self(this);
    {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setText(tr("Fail to format SDCard!"));
        box.setInformativeText(describe(report));
        if (!report.detail.isEmpty())
            box.setDetailedText(report.detail);
        box.exec();
    }
    if (!self)
        return;
    delete waitDialog;
    waitDialog = nullptr;
    emit onSendFileFormatFailed(report.code);
}

// The sentence that nothing was changed is added only for problems raised before the wipe. Later
// ones say where the copy is or what became of the settings.
QString ConfigAccess::describe(const FileFormatThread::Report& report)
{
    using Problem = FileFormatThread::Problem;
    const QString untouched = tr("Nothing on the card was changed.");
    const QString kept = QDir::toNativeSeparators(report.keptBackup);
    switch (report.problem) {
    case Problem::None:
        break;
    case Problem::Refused:
        return FormatTarget::describe(report.fault) + QLatin1Char(' ') + untouched;
    case Problem::PlaybackRunning:
        return tr("A recording is still playing.") + QLatin1Char(' ') + untouched;
    case Problem::BackupPending:
        return tr("A copy of a card's settings that did not go back to its card is still in %1. "
                  "Copy it to its card's CONFIG folder, or move it away, first.")
                   .arg(kept)
            + QLatin1Char(' ') + untouched;
    case Problem::BackupFailed:
        return tr("The card's settings could not be copied.") + QLatin1Char(' ') + untouched;
    case Problem::CardMissing:
        return tr("The card was removed before it was emptied.") + QLatin1Char(' ') + untouched;
    case Problem::Interrupted:
        return tr("The format was stopped before it ended; the card's settings were put back.");
    case Problem::CardGone:
        return tr("The card was removed while it was being formatted. "
                  "A copy of its CONFIG folder is kept in %1.")
            .arg(kept);
    case Problem::RestoreFailed:
        return tr("The card's CONFIG folder could not be put back on the card. "
                  "A copy of it is kept in %1.")
            .arg(kept);
    case Problem::PartialWipe:
        // The plural count is an int while failed has 64 bits, so it is capped first: 3000000000
        // is shown as 1000000000.
        return tr("%n file(s) or folder(s) could not be deleted; the card's settings were put back.", nullptr,
                  int(qMin<qint64>(report.failed, 1000000000)));
    case Problem::BackupNotRemoved:
        return tr("The card was emptied and its settings were put back, "
                  "but the temporary copy of its settings could not be removed.");
    }
    return QString();
}

// Changes only the values in memory; DeviceFactoryReset writes them to the card. Fields that no
// row links to keep their value, apart from voiceGuide.
void ConfigAccess::putInitialValues(const QList<JsonSettingData::PartStruct>& parts)
{
    for (const JsonSettingData::PartStruct& part : parts)
        for (const JsonSettingData::RowStruct& row : part.rows)
            for (ConfigStruct& group : SettingInfo::configStructure)
                for (ConfigField& field : group.fields) {
                    // An initial value of -1 marks a row without one, so the field keeps what it
                    // has.
                    if (field.name == row.link && row.initial != -1)
                        field.value = double(row.initial);
                    // Runs after the row's own value was applied, so it wins: a voiceGuide row
                    // with initial 0 sets 0.0 and then 1.0.
                    if (field.name == QLatin1String("voiceGuide"))
                        field.value = 1.0;
                }
}

bool ConfigAccess::DeviceFactoryReset(QWidget*)
{
    DBG::OutputDebug("ConfigAccess::DeviceFactoryReset");
    // A non-null waitDialog doubles as the busy mark, which also stops a second reset from
    // entering through the event loop below.
    if (waitDialog || (formatWorker && formatWorker->isRunning()))
        return writeFailed(tr("The card is being formatted."));
    JsonToSetting description;
    description.openFile();
    description.setModel(SV::modelName);
    const QList<JsonSettingData::PartStruct> parts = description.getItem();
    if (parts.isEmpty())
        return writeFailed(tr("The settings description holds no settings for this camera."));

    // Put back on failure, so that the settings in memory do not show initial values that never
    // reached the card.
    const QList<ConfigStruct> before = SettingInfo::configStructure;
    putInitialValues(parts);

    waitDialog = new WaitAlertView(nullptr);
    waitDialog->setModal(true);
    waitDialog->show();
    QPointer<ConfigAccess> self(this);
    PreparedWrite write;
    bool written = prepareWrite(&write);
    if (written) {
        // A card syncs slowly: the write runs on a thread of its own while
        // the event loop goes on, so the wait dialog is drawn and keeps
        // the user's input from the windows beneath.
        bool replaced = false;
        QString error;
        QEventLoop loop;
        // The lambda works on locals of this function by reference, so the thread has to be joined
        // before any return; wait() comes ahead of the self test for that reason.
        std::unique_ptr<QThread> writer(QThread::create([&write, &replaced, &error] {
            replaced = SafeFileReplace::replace(write.path, write.content, &error, write.device);
        }));
        // quit is queued to this thread, so a writer that finishes before exec() starts still ends
        // the loop.
        connect(writer.get(), &QThread::finished, &loop, &QEventLoop::quit);
        writer->start();
        loop.exec();
        writer->wait();
        if (!self) {
            // Gone with its owner while the card was written; the wait dialog went with it.
            if (!replaced)
                SettingInfo::configStructure = before;
            return replaced;
        }
        written = finishWrite(write, replaced, error);
    }
    delete waitDialog;
    waitDialog = nullptr;
    if (!written)
        SettingInfo::configStructure = before;
    return written;
}
