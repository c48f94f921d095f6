// The main window's About and language dialogs: opening, release after their
// modal run, and the relay of a language change to the panels' texts.

#include "MainWindow.h"

#include "AboutView.h"
#include "DBG.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "LanguageView.h"
#include "PlayerInterface.h"
#include "SubPlayerWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Indexed by recording channel.
const char* const kChannelNames[3] = {QT_TRANSLATE_NOOP("ui_mainwindow", "Front"),
                                      QT_TRANSLATE_NOOP("ui_mainwindow", "CAM 1"),
                                      QT_TRANSLATE_NOOP("ui_mainwindow", "CAM 2")};
const char* const kSceneNames[3] = {QT_TRANSLATE_NOOP("MainWindow", "Front Scene"),
                                    QT_TRANSLATE_NOOP("MainWindow", "Rear Scene1"),
                                    QT_TRANSLATE_NOOP("MainWindow", "Rear Scene2")};

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

void MainWindow::connectDialogEvents()
{
    KivShortcutTable* bar = ui.shortcutTable;
    connect(bar, &KivShortcutTable::onSendSignalAbout, this, &MainWindow::openAboutDlg);
    connect(bar, &KivShortcutTable::onSendSignalLanguage, this, &MainWindow::openLangaugeDlg);

    // TODO: the filter indicator and the type list follow here once their
    // texts exist (KivFileComboBox and KivTypeList::onChangeLanguage).
    if (bar->isEnabled())
        connect(this, &MainWindow::onSendChangeLanguage, bar, &KivShortcutTable::onChangeToolTipLanguage);
    connect(this, &MainWindow::onSendChangeLanguage, this, &MainWindow::onChangeTextByLanguage);
    connect(this, &MainWindow::onSendChangeLanguage, this, &MainWindow::onChanageSubWidgetText);
}

void MainWindow::openAboutDlg()
{
    if (!eventsAllowed)
        return;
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
    connect(languageDlg, SIGNAL(onSendChangeLanguage()), this, SIGNAL(onSendChangeLanguage()));
    connect(languageDlg, &QDialog::finished, ui.shortcutTable, &KivShortcutTable::setBackUi);
    connect(languageDlg, &QDialog::finished, this, &MainWindow::onFinishedDlg);
    languageDlg->exec();
}

void MainWindow::onFinishedDlg()
{
    // finished(int) comes from inside the dialog's own handlers: the
    // deletion waits for the event loop.
    // TODO: the card, print channel and settings dialogs join here with
    // their openers.
    if (aboutDlg) {
        aboutDlg->deleteLater();
        aboutDlg = nullptr;
    }
    if (languageDlg) {
        languageDlg->deleteLater();
        languageDlg = nullptr;
    }
}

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
    if (!playingOrPaused())
        return;
    const int* channel = PlayerInterface::viewInfo.screenChannel;
    const struct { QWidget* surface; int channel; } scenes[] = {
        {ui.subPlayerWindow1, channel[1]},
        {ui.subPlayerWindow2, channel[2]},
    };
    for (const auto& s : scenes)
        if (s.surface->isVisible() && s.channel >= 0 && s.channel < 3)
            s.surface->setToolTip(tr(kSceneNames[s.channel]));
}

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
