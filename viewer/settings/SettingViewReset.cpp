// The settings dialog's operations that cannot be undone: the card format,
// the device reset and the program reset.

#include "SettingView.h"

#include "DBG.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QThread>

namespace {

using SV = SettingInfo::SettingValue;

// The rows whose change alters how the camera divides its card.
bool isMemoryLayoutRow(const JsonSettingData::RowStruct& row)
{
    return row.name == QLatin1String("Video Bitrate") || row.name == QLatin1String("Memory Allocation");
}

// What a program reset removes from the settings store; "id", "geoX" and
// "geoY" stay.
const char* const kResetKeys[] = {"width",       "height",    "language", "volume",   "mute",
                                  "snapshotPath", "videoPath", "version",  "agreement"};

}  // namespace

std::function<void()> SettingView::quitProgram = [] { QCoreApplication::quit(); };

std::function<bool(const QString&, const QStringList&)> SettingView::startProgram =
    [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); };

bool SettingView::cardPresent()
{
    if (!SV::sdCardPath.isEmpty() && QFileInfo(SV::sdCardPath).isDir())
        return true;
    tell(tr("SD is not exist!"));
    return false;
}

bool SettingView::ask(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SettingView::releaseCard(int stopReason, bool clearViews, int pauseMs)
{
    emit onSendStopSDCheck(false);
    emit onSendStop(stopReason);
    QThread::msleep(static_cast<unsigned long>(pauseMs));
    if (clearViews) {
        emit refresh_mainwindow();
        emit onSendClear();
    }
    QThread::msleep(static_cast<unsigned long>(pauseMs));
}

void SettingView::resumeCardUse()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    emit onSetBlockEvent(false);
    emit onSendStopSDCheck(true);
}

void SettingView::startCardFormat()
{
    connect(&cardConfig, &ConfigAccess::onSendFileFormatFinished, this, &SettingView::onRecvFileFormatFinished,
            Qt::UniqueConnection);
    connect(&cardConfig, &ConfigAccess::onSendFileFormatFailed, this, &SettingView::onRecvFileFormatFailed,
            Qt::UniqueConnection);
    cardConfig.FileFormat(this);
}

void SettingView::onFileFormat(int row, int value)
{
    DBG::OutputDebug("SettingView::onFileFormat");
    if (!cardPresent())
        return;
    if (!ask(tr("File Format"),
             tr("Do you Really want to file format?") + QLatin1Char('\n') + tr("It can't go back if you clicked yes."))) {
        emit onSendUndoValue(row, value);
        return;
    }
    // Reason 4 waits until the engine has let go of the card's files.
    releaseCard(4, true, kFormatPrepareMs);
    // A format that cannot run must not leave the card with a memory layout
    // it was not formatted for: check before writing.
    if (!cardConfig.formatPossible() || !applyAndWrite([this] { onSetData(); })) {
        emit onSendUndoValue(row, value);
        resumeCardUse();
        return;
    }
    startCardFormat();
}

bool SettingView::resetNeedsFormat() const
{
    for (const JsonSettingData::PartStruct& part : partList)
        for (const JsonSettingData::RowStruct& row : part.rows)
            // A row without an initial value keeps its value, so it changes nothing.
            if (isMemoryLayoutRow(row) && row.initial != -1 && row.value != row.initial)
                return true;
    return false;
}

void SettingView::reloadRows()
{
    retiredParts.append(partList);
    settingReader.openFile();
    settingReader.setModel(SV::modelName);
    partList = settingReader.getItem();
}

bool SettingView::resetCard()
{
    if (!cardConfig.DeviceFactoryReset(this)) {
        // The rows, pending choices included, stay as they were.
        tellWriteFailed();
        return false;
    }
    reloadRows();
    onResetData();
    return true;
}

void SettingView::onDeviceSetInit()
{
    DBG::OutputDebug("SettingView::onDeviceSetInit");
    if (!cardPresent())
        return;
    const QString noWayBack = QLatin1Char('\n') + tr("It can't go back if you clicked yes.");
    if (resetNeedsFormat()) {
        if (!ask(tr("Device Reset"), tr("The memory will be formatted to return some settings to defaults.") + noWayBack))
            return;
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        releaseCard(4, true, kFormatPrepareMs);
        if (!cardConfig.formatPossible() || !resetCard()) {
            resumeCardUse();
            return;
        }
        startCardFormat();
        return;
    }
    if (!ask(tr("Device Reset"), tr("Would you like to return your device to factory settings?") + noWayBack))
        return;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    releaseCard(3, false, 0);
    if (!resetCard()) {
        resumeCardUse();
        return;
    }
    tell(tr("Complete!"));
    PlayerInterface::playInfo.state = PlayState::Idle;
    emit onSetBlockEvent(false);
    emit onSendStopSDCheck(true);
    close();
}

void SettingView::onResetData()
{
    DBG::OutputDebug("SettingView::onResetData");
    for (JsonSettingData::PartStruct& part : partList)
        for (JsonSettingData::RowStruct& row : part.rows)
            if (row.initial != -1)
                row.value = row.initial;
    ConfigAccess::putInitialValues(partList);
}

void SettingView::onSetProgramFormat()
{
    DBG::OutputDebug("SettingView::onSetProgramFormat");
    if (!ask(tr("Program Reset"), tr("Program will be quit.")))
        return;
    // Only now: after a No the program's settings are saved at exit as always.
    emit onSendNotSaveSetting();
    if (QSettings* store = SettingInfo::programSetting)
        for (const char* key : kResetKeys)
            store->remove(QLatin1String(key));
    SettingInfo::syncStore();
    close();
    quitProgram();
    // The running program's own file, not a name looked up again.
    const QString program = QCoreApplication::applicationFilePath();
    if (!startProgram(program, {QStringLiteral("-platform")}))
        DBG::OutputError("[SettingView]: could not start %s again", program.toUtf8().constData());
}

void SettingView::onRecvFileFormatFinished(int)
{
    DBG::OutputDebug("SettingView::onRecvFileFormatFinished");
    disconnect(&cardConfig, &ConfigAccess::onSendFileFormatFinished, this, &SettingView::onRecvFileFormatFinished);
    disconnect(&cardConfig, &ConfigAccess::onSendFileFormatFailed, this, &SettingView::onRecvFileFormatFailed);
    tell(tr("Complete!"));
    // The card must be opened again from the card browser.
    ConfigAccess::closeCard();
    PlayerInterface::playInfo.state = PlayState::Idle;
    emit onSendFileAllDelete();
    emit onSetBlockEvent(false);
    close();
}

void SettingView::onRecvFileFormatFailed(int)
{
    DBG::OutputDebug("SettingView::onRecvFileFormatFailed");
    disconnect(&cardConfig, &ConfigAccess::onSendFileFormatFinished, this, &SettingView::onRecvFileFormatFinished);
    disconnect(&cardConfig, &ConfigAccess::onSendFileFormatFailed, this, &SettingView::onRecvFileFormatFailed);
    // The dialog stays open with the card as the format left it; it takes
    // the mouse again so that the user can go on or close it.  The card
    // stays open in the window (or was pulled during the format): the watch
    // runs again, so that its removal is noticed.
    resumeCardUse();
}
