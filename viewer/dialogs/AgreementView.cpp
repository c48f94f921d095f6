#include "AgreementView.h"

#include "DBG.h"
#include "SettingInfo.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Shown read-only and never translated.
const char kPolicyText[] =
    "Privacy Policy\n"
    "\n"
    "This program plays the recordings of your dash camera and edits the settings on its "
    "memory card. It does not read, copy or send your recordings, their locations or their "
    "sensor data anywhere.\n"
    "\n"
    "1. Information collected\n"
    "- A random installation identifier, made when the program is first started.\n"
    "- The program version, to check for newer versions.\n"
    "- The program's status log (playerStatus.txt), which records what the program did, "
    "never the contents of your recordings.\n"
    "\n"
    "2. Use\n"
    "- When automatic update download is on, the program asks the update service for the "
    "newest version and downloads it.\n"
    "- When automatic log sending is on, the status log of a run that ended abnormally is "
    "compressed and sent to the manufacturer to find the cause of the fault.\n"
    "\n"
    "3. Keeping and deleting\n"
    "Logs that were sent are kept only as long as needed to analyse the fault. A normal exit "
    "deletes the status log from this computer. You can change both options at any time in "
    "the program settings; a program reset asks for this agreement again.\n";

}  // namespace

AgreementView::AgreementView(QWidget* parent)
    : QDialog(parent)
{
    DBG::OutputInfo("[AgreementView]: Enter AgreementView class.");
    // The start-up gate tells this dialog's result from others by this name.
    setObjectName(QStringLiteral("AgreementView"));
    Initialize();
    retranslateUi();
    connect(bAgree, &QPushButton::clicked, this, &AgreementView::onAgree);
    connect(bCancel, &QPushButton::clicked, this, &AgreementView::onDisagree);
}

void AgreementView::Initialize()
{
    DlgName = new QLabel(this);
    DlgName->setObjectName(QStringLiteral("DlgName"));
    QFont title = DlgName->font();
    title.setBold(true);
    title.setPixelSize(16);
    DlgName->setFont(title);

    teAgreementContext = new QPlainTextEdit(this);
    teAgreementContext->setObjectName(QStringLiteral("teAgreementContext"));
    teAgreementContext->setReadOnly(true);
    teAgreementContext->setPlainText(QString::fromLatin1(kPolicyText));

    cAlwaysDownload = new QCheckBox(this);
    cAlwaysDownload->setObjectName(QStringLiteral("cAlwaysDownload"));
    cAutomaticSend = new QCheckBox(this);
    cAutomaticSend->setObjectName(QStringLiteral("cAutomaticSend"));
    for (QCheckBox* box : {cAlwaysDownload, cAutomaticSend}) {
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
    }

    bAgree = new QPushButton(this);
    bAgree->setObjectName(QStringLiteral("bAgree"));
    bAgree->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bAgree);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DlgName);
    layout->addWidget(teAgreementContext, 1);
    layout->addWidget(cAlwaysDownload);
    layout->addWidget(cAutomaticSend);
    layout->addLayout(buttons);
    resize(560, 460);
    // It opens while the main window is still hidden and unplaced.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AgreementView::retranslateUi()
{
    setWindowTitle(tr("Privacy Agreement"));
    DlgName->setText(tr("Privacy Agreement"));
    cAlwaysDownload->setText(tr("Download updates automatically"));
    cAutomaticSend->setText(tr("Send the log automatically after a crash"));
    bAgree->setText(tr("Agree"));
    bCancel->setText(tr("Cancel"));
}

void AgreementView::onAgree()
{
    DBG::OutputDebug("AgreementView::onAgree");
    int value = 1;
    if (cAlwaysDownload->isChecked()) {
        SettingInfo::SettingValue::alwaysDownload = true;
        value = 3;
    }
    if (cAutomaticSend->isChecked()) {
        value += 4;
        SettingInfo::SettingValue::automaticSend = true;
    }
    DBG::OutputDebug("Set Agree Complete. value is %d", value);
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QString::number(value));
    accept();
    close();
}

void AgreementView::onDisagree()
{
    DBG::OutputDebug("AgreementView::onDisagree");
    DBG::OutputInfo("Reset agree!");
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QStringLiteral("0"));
    reject();
    QMessageBox message;
    message.setText(tr("If you do not agree to the collection and use of personal information, "
                       "you cannot use this program."));
    message.exec();
    close();
}
