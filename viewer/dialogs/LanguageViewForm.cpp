#include "LanguageViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace {

using Kind = DialogFrame::Kind;
using Gate = DialogFrame::Gate;

}  // namespace

void LanguageViewForm::initialize(QDialog* dialog)
{
    centralWidget = new QWidget(dialog);
    bOk = new QPushButton(centralWidget);
    bCancel = new QPushButton(centralWidget);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    context = new QWidget(topWidget);
    comboLanguage = new QComboBox(context);
    bClose = new QPushButton(centralWidget);
}

void LanguageViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, false);

    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::Panel, Gate::Show))
        return;
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::Panel, Gate::Enable,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, Gate::Enable);
        if (DialogFrame::applyEntry(reader, context, "context", Kind::PicturePanel, Gate::Enable,
                                    DialogFrame::ContentsMargins))
            DialogFrame::applyEntry(reader, comboLanguage, "comboLanguage", Kind::ComboBox, Gate::Show);
        // Drawn over the title although its parent is the whole dialog.
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, Gate::Enable);
    }
    DialogFrame::applyEntry(reader, bOk, "bOk", Kind::TextButton, Gate::Enable);
    DialogFrame::applyEntry(reader, bCancel, "bCancel", Kind::TextButton, Gate::Enable);
    QMetaObject::connectSlotsByName(dialog);
}

void LanguageViewForm::retranslateUi()
{
    DialogFrame::loadTexts(QString::fromLatin1(kFormName),
                           {{DlgName, "DlgName"}, {bOk, "bOk"}, {bCancel, "bCancel"}});
}
