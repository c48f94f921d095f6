/*
 * Asks the user for consent and stores the answer as a number in the "agreement" setting. Agreeing
 * stores 1 plus 2 and 4 for the two check boxes and accepts the dialog; cancelling or pressing the
 * close button stores 0, rejects it and shows a message. The caller can tell the outcomes apart by
 * the dialog result.
 */
#include "AgreementView.h"

#include "AgreementViewForm.h"
#include "DBG.h"
#include "DialogFrame.h"
#include "SettingInfo.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

AgreementView::AgreementView(QWidget* parent)
    : QDialog(parent)
    , ui(new AgreementViewForm)
{
    DBG::OutputInfo("[AgreementView]: Enter AgreementView class.");
    DialogFrame::setFrameless(this);
    ui->initialize(this);
    ui->setupUi(this);
    // The captions must be loaded before the next statement, which copies the text of DlgName into
    // the window title.
    ui->retranslateUi();
    // The frame has no title bar, but window lists still name the window.
    setWindowTitle(ui->DlgName->text());
    connect(ui->bAgree, &QPushButton::clicked, this, &AgreementView::onAgree);
    connect(ui->bCancel, &QPushButton::clicked, this, &AgreementView::onDisagree);
    connect(ui->bClose, &QPushButton::clicked, this, &AgreementView::onDisagree);
    // It opens while the main window is still hidden and unplaced.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

AgreementView::~AgreementView()
{
    delete ui;
}

void AgreementView::onAgree()
{
    DBG::OutputDebug("AgreementView::onAgree");
    // Agreement alone gives 1. cAlwaysDownload makes it 3 and cAutomaticSend adds 4, so both boxes
    // give 7 and cAutomaticSend alone gives 5.
    int value = 1;
    if (ui->cAlwaysDownload->isChecked()) {
        SettingInfo::SettingValue::alwaysDownload = true;
        value = 3;
    }
    if (ui->cAutomaticSend->isChecked()) {
        value += 4;
        SettingInfo::SettingValue::automaticSend = true;
    }
    DBG::OutputDebug("Set Agree Complete. value is %d", value);
    // With no settings object the answer is not stored, yet the dialog is still accepted.
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QString::number(value));
    // accept() must come before close(): it hides the dialog, and QDialog turns a close into a
    // rejection only while it is visible.
    accept();
    close();
}

void AgreementView::onDisagree()
{
    DBG::OutputDebug("AgreementView::onDisagree");
    DBG::OutputInfo("Reset agree!");
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QStringLiteral("0"));
    // Hides the form before the message box appears.
    reject();
    QMessageBox message;
    message.setText(tr("If you do not agree to the collection and use of personal information, "
                       "you cannot use this program."));
    // Blocks until the message is dismissed, so this slot does not return earlier.
    message.exec();
    close();
}

void AgreementView::mousePressEvent(QMouseEvent* event)
{
    // Passes the lower edge of DlgName: a y of 10 and a height of 30 give 40.
    m_drag.press(this, event, ui->DlgName->y() + ui->DlgName->height());
}

void AgreementView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void AgreementView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}
