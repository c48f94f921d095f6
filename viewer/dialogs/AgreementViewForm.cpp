#include "AgreementViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Kind = DialogFrame::Kind;
using Gate = DialogFrame::Gate;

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

const char* AgreementViewForm::policyText()
{
    return kPolicyText;
}

void AgreementViewForm::initialize(QDialog* dialog)
{
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    teAgreementContext = new QPlainTextEdit(topWidget);
    cAlwaysDownload = new QCheckBox(topWidget);
    cAutomaticSend = new QCheckBox(topWidget);
    bAgree = new QPushButton(centralWidget);
    bCancel = new QPushButton(centralWidget);
    bClose = new QPushButton(topWidget);
}

void AgreementViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    // The start-up gate tells this dialog's result from others by this name.
    DialogFrame::openForm(reader, dialog, kFormName, true);

    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::BackdropPanel, Gate::Enable,
                                 DialogFrame::ContentsMargins))
        return;
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::PicturePanel, Gate::Enable,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, Gate::Enable);
        if (DialogFrame::applyEntry(reader, teAgreementContext, "teAgreementContext", Kind::PictureTextBlock,
                                    Gate::Show, DialogFrame::ContentsMargins))
            teAgreementContext->setPlainText(QString::fromLatin1(kPolicyText));
        DialogFrame::applyEntry(reader, cAlwaysDownload, "cAlwaysDownload", Kind::CheckBox, Gate::Show);
        DialogFrame::applyEntry(reader, cAutomaticSend, "cAutomaticSend", Kind::CheckBox, Gate::Show);
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, Gate::Enable);
    }
    DialogFrame::applyEntry(reader, bAgree, "bAgree", Kind::PictureButton, Gate::Enable);
    DialogFrame::applyEntry(reader, bCancel, "bCancel", Kind::PictureButton, Gate::Enable);
}

void AgreementViewForm::retranslateUi()
{
    DialogFrame::loadTexts(QString::fromLatin1(kFormName), {{DlgName, "DlgName"},
                                                            {cAlwaysDownload, "cAlwaysDownload"},
                                                            {bAgree, "bAgree"},
                                                            {bCancel, "bCancel"}});
}
