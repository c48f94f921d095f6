// The main window's About and language dialogs: opening, release after their
// modal run, and the relay of a language change to the panels' texts.

#include "MainWindow.h"

#include "AboutView.h"
#include "DBG.h"
#include "KivFileListItem.h"
#include "MapView.h"
#include "SDCardView.h"
#include "SettingInfo.h"
#include "SettingView.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "LanguageView.h"
#include "PlayerInterface.h"
#include "PlayScreenWindow.h"
#include "PrintChannelSelectView.h"
#include "SubPlayerWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Indexed by recording channel.
const char* const kChannelNames[3] = {QT_TRANSLATE_NOOP("ui_mainwindow", "Front"),
                                      QT_TRANSLATE_NOOP("ui_mainwindow", "CAM 1"),
                                      QT_TRANSLATE_NOOP("ui_mainwindow", "CAM 2")};
// Indexed by recording channel and marked in the "MainWindow" context, so a plain tr() inside a
// MainWindow method finds the translation. The channel names above are marked under
// "ui_mainwindow" and need QCoreApplication::translate with that context.
const char* const kSceneNames[3] = {QT_TRANSLATE_NOOP("MainWindow", "Front Scene"),
                                    QT_TRANSLATE_NOOP("MainWindow", "Rear Scene1"),
                                    QT_TRANSLATE_NOOP("MainWindow", "Rear Scene2")};

// The SD card and settings dialogs stop playback in both states. The About, language and print
// dialogs test for Playing alone, because they only pause.
bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

// Runs modally: exec() returns after the dialog has finished, and by then onFinishedDlg has
// already set aboutDlg back to null.
void MainWindow::openAboutDlg()
{
    if (!eventsAllowed)
        return;
    // Emitted only while playing, so a paused or stopped recording stays as it is.
    if (PlayerInterface::playInfo.state == PlayState::Playing)
        emit onSendSetPause();
    DBG::OutputInfo("[MainWindow]: Execute About Information Dialog");
    aboutDlg = new AboutView(updateClient, this);
    connect(aboutDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(aboutDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    // The dialog may be released while it runs (closeAboutDlg): nothing
    // here touches it after exec().
    aboutDlg->exec();
}

// The pointer is null whenever no About dialog is open, since onFinishedDlg clears it, so a call
// at such a time does nothing.
void MainWindow::closeAboutDlg()
{
    // Closing finishes the dialog, and onFinishedDlg releases it; deleting
    // it here as well would free it twice.
    if (aboutDlg)
        aboutDlg->close();
}

void MainWindow::openLangaugeDlg()
{
    if (!eventsAllowed)
        return;
    DBG::OutputDebug("MainWindow::openLangaugeDlg");
    if (PlayerInterface::playInfo.state == PlayState::Playing)
        emit onSendSetPause();
    DBG::OutputInfo("[MainWindow]: Excute Langauge Setting Dialog");
    languageDlg = new LanguageView(this);
    // Signal to signal: the dialog's notice is passed on as the main window's own. The string form
    // is matched by name at run time, so a renamed signal still compiles but no longer connects.
    connect(languageDlg, SIGNAL(onSendChangeLanguage()), this, SIGNAL(onSendChangeLanguage()));
    connect(languageDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(languageDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    languageDlg->exec();
}

// Shared end of all five dialogs. It doesn't ask which one finished: it releases each one whose
// pointer is set, so a dialog opened from here must have its pointer in this list.
void MainWindow::onFinishedDlg()
{
    // finished(int) comes from inside the dialog's own handlers: the
    // deletion waits for the event loop.
    QDialog* dialogs[] = {sdCardDlg, printDlg, languageDlg, settingDlg, aboutDlg};
    for (QDialog* dialog : dialogs)
        if (dialog)
            dialog->deleteLater();
    // Cleared at once, although the objects live on until the event loop deletes them. A second
    // call, such as the one the print dialog can cause through its two connected signals, then
    // finds only nulls and does nothing.
    sdCardDlg = nullptr;
    printDlg = nullptr;
    languageDlg = nullptr;
    settingDlg = nullptr;
    aboutDlg = nullptr;
}

// Renews the button captions first, then the scene tool tips. The tips are left alone unless a
// recording is playing or paused with at least one channel.
void MainWindow::onChangeTextByLanguage()
{
    DBG::OutputDebug("MainWindow::onChangeTextByLanguage");
    const struct { QPushButton* button; const char* text; } captions[] = {
        {ui.bFilelist, QT_TR_NOOP("File list")}, {ui.bMap, QT_TR_NOOP("Map")},
        {ui.bAllType, QT_TR_NOOP("All Type")},   {ui.bInfinity, QT_TR_NOOP("Infinity")},
        {ui.bParking, QT_TR_NOOP("Parking")},    {ui.bEvent, QT_TR_NOOP("Event")},
    };
    for (const auto& c : captions)
        if (c.button->isEnabled())
            c.button->setText(tr(c.text));
    // Entry k of screenChannel names the recording channel that scene k shows. With shown = 2 and
    // channels {1, 0, 2}, the main scene gets "Rear Scene1", the first sub scene "Front Scene",
    // and the third is not touched.
    const int shown = PlayerInterface::viewInfo.channelCount;
    if (!playingOrPaused() || shown < 1)
        return;
    // The scene widget fills its surface, so the tip the user sees is the
    // scene widget's, not the surface's.
    const int* channel = PlayerInterface::viewInfo.screenChannel;
    QWidget* const scenes[3] = {ui.playScreenView->sceneWidget, ui.subPlayerWindow1->sceneWidget,
                                ui.subPlayerWindow2->sceneWidget};
    for (int k = 0; k < std::min(shown, 3); ++k)
        if (scenes[k] && channel[k] >= 0 && channel[k] < 3)
            scenes[k]->setToolTip(tr(kSceneNames[channel[k]]));
}

// The names are translated again before the labels are set, because the labels copy from
// channelNames. Entry 0 of screenChannel is the main screen, which has no label here; a channel
// outside 0 to 2 leaves its label unchanged.
void MainWindow::onChanageSubWidgetText()
{
    DBG::OutputDebug("MainWindow::onChanageSubWidgetText");
    for (int k = 0; k < 3; ++k)
        channelNames[k] = QCoreApplication::translate("ui_mainwindow", kChannelNames[k]);
    const int* channel = PlayerInterface::viewInfo.screenChannel;
    if (channel[1] >= 0 && channel[1] < 3)
        ui.subInfo1->setText(channelNames[channel[1]]);
    if (channel[2] >= 0 && channel[2] < 3)
        ui.subInfo2->setText(channelNames[channel[2]]);
}

void MainWindow::openSDCardDlg()
{
    if (!eventsAllowed)
        return;
    DBG::OutputDebug("MainWindow::openSDCardDlg");
    if (playingOrPaused())
        emit onSendStop(true);
    DBG::OutputInfo("[MainWindow]: Execute SDCard Dialog");
    sdCardDlg = new SDCardView(this);
    connect(sdCardDlg, &SDCardView::onSendSDCardFile, this, &MainWindow::onReceiveSDCardData);
    connect(sdCardDlg, &SDCardView::onSendStopThread, this, &MainWindow::onSendStopItemThread);
    connect(sdCardDlg, &SDCardView::onSendStopSDCheck, this, &MainWindow::onStartSDCheck);
    connect(sdCardDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(sdCardDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    sdCardDlg->exec();
}

// The order matters: pause first, then onGetImage fills the shared viewInfo pictures, then they
// are copied for the dialog.
void MainWindow::openPrintDlg()
{
    if (!eventsAllowed)
        return;
    DBG::OutputDebug("MainWindow::openPrintDlg");
    // Leaves before anything is paused or captured when no recording is loaded.
    if (!PlayerInterface::playInfo.isFileLoaded)
        return;
    if (PlayerInterface::playInfo.state == PlayState::Playing)
        emit onSendSetPause();
    onGetImage();
    QThread::msleep(500);
    // The map first, then channels 1 to 5; they must outlive exec().
    QImage pictures[6];
    pictures[0] = PlayerInterface::viewInfo.mapImage;
    // Surface k goes to slot k + 1 behind the map, so surface 4 fills the last slot, 5. kSurfaces
    // must not grow past 5 unless the array grows with it.
    for (int k = 0; k < ViewInfo::kSurfaces; ++k)
        pictures[k + 1] = PlayerInterface::viewInfo.channelImage[k];
    DBG::OutputInfo("[MainWindow]: Execute print channel select Dialog");
    printDlg = new PrintChannelSelectView(this);
    connect(printDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(printDlg, &PrintChannelSelectView::finishedPrintView, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(printDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    connect(printDlg, &PrintChannelSelectView::finishedPrintView, this, &MainWindow::onFinishedDlg);
    printDlg->setImage(pictures);
    printDlg->exec();  // onFinishedDlg has released it by now
}

void MainWindow::openSettingDlg()
{
    if (!eventsAllowed)
        return;
    DBG::OutputDebug("MainWindow::openSettingDlg");
    if (playingOrPaused())
        emit onSendStop(true);
    DBG::OutputInfo("[MainWindow]: Execute Setting Dialog");
    settingDlg = new SettingView(this);
    // All connections are made before exec(), which blocks until the dialog closes; one made after
    // it would miss everything the dialog sends.
    connect(settingDlg, &SettingView::onSendFileAllDelete, ui.fileList, &KivFileListItem::onDeleteAllFileAtList);
    connect(settingDlg, &SettingView::onSendNotSaveSetting, this, &MainWindow::onSetNotSaveSetting);
    connect(settingDlg, &SettingView::onSendClear, this, &MainWindow::onSendClear);
    connect(settingDlg, &SettingView::onSendStop, playerInterface, &PlayerInterface::onStop);
    connect(settingDlg, &SettingView::onSendStopSDCheck, this, &MainWindow::onStartSDCheck);
    connect(settingDlg, &SettingView::refresh_mainwindow, this, &MainWindow::onRecvRefresh);
    connect(settingDlg, &SettingView::onSetBlockEvent, this, &MainWindow::onBlockEvent);
    connect(settingDlg, &SettingView::onSendStopThread, this, &MainWindow::onSendStopItemThread);
    connect(settingDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(settingDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    settingDlg->exec();
}

// Stores the pictures in PlayerInterface::viewInfo instead of returning them; openPrintDlg reads
// them from there.
void MainWindow::onGetImage()
{
    DBG::OutputDebug("MainWindow::onGetImage");
    // Renders the web page widget when there is one, otherwise the map panel itself.
    QWidget* page = ui.mapView->webEngineView ? static_cast<QWidget*>(ui.mapView->webEngineView) : ui.mapView;
    QImage map(page->size(), QImage::Format_RGB32);
    // A new QImage of a given size holds undefined pixels, so any part the page doesn't paint
    // would show garbage without this fill.
    map.fill(Qt::white);
    page->render(&map, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    const QString folder = SettingInfo::appDataPath + QStringLiteral("/Snapshot");
    // With an empty data path the folder would be "/Snapshot" at the root of the file system, and
    // the recursive removal would hit that. Otherwise the folder is removed and made again, so it
    // starts empty.
    if (!SettingInfo::appDataPath.isEmpty()) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    ViewInfo& view = PlayerInterface::viewInfo;
    // The count comes from the recording: only the channels a player shows
    // have a picture.
    const int channels = qBound(0, view.channelCount, PlayerInterface::kPlayedChannels);
    for (int k = 0; k < channels; ++k)
        view.channelImage[k] = playerInterface->getScreenImage(k);
    view.mapImage = map;
}

// The default is used when there is no store or the key is absent. A stored value that can't be
// read as a number gives 0, not the default.
int MainWindow::getSavedOrDefaultValue(const QString& key, int defaultValue)
{
    QSettings* store = SettingInfo::programSetting;
    if (store && store->contains(key))
        return store->value(key).toInt();
    return defaultValue;
}
