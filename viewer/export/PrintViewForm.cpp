/*
 * Creates the print dialog's widget tree and then fills it from a description read through
 * JsonToUi. initialize must run first, because setupUi and retranslateUi work on the pointers it
 * stores. setupUi follows the parent tree from the outside in, so a container whose entry fails
 * takes the entries nested under it out of the build.
 */
#include "PrintViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"
#include "PreviewPrint.h"

#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTextEdit>

namespace {

using Kind = DialogFrame::Kind;
constexpr DialogFrame::Gate kShow = DialogFrame::Gate::Show;
constexpr DialogFrame::Gate kEnable = DialogFrame::Gate::Enable;

}  // namespace

void PrintViewForm::initialize(QDialog* dialog)
{
    // Parents come before their children, since each constructor takes a pointer made above it.
    // Creation order is also stacking order among siblings: the three centralWidget buttons lie
    // above topWidget.
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    context = new QWidget(topWidget);
    PreviewPage = new QWidget(context);
    Preview = new PreviewPrint(PreviewPage);
    tMemo = new QTextEdit(topWidget);
    bInputMemo = new QPushButton(centralWidget);
    bPrint = new QPushButton(centralWidget);
    bCancel = new QPushButton(centralWidget);
    bClose = new QPushButton(topWidget);
}

void PrintViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, false);

    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::Panel, kShow))
        return;
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::Panel, kEnable,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, kEnable);
        if (DialogFrame::applyEntry(reader, context, "context", Kind::PicturePanel, kEnable,
                                    DialogFrame::ContentsMargins)) {
            // The paper is no container of the build: the report is applied
            // whatever became of it.
            DialogFrame::applyEntry(reader, PreviewPage, "PreviewPage", Kind::PagePanel, kShow);
            DialogFrame::applyEntry(reader, Preview, "Preview", Kind::ClearPanel, kShow);
        }
        DialogFrame::applyEntry(reader, tMemo, "tMemo", Kind::MemoBox, kShow);
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, kEnable);
    }
    // These three are children of centralWidget, not topWidget, so they are applied even if
    // topWidget's entry failed.
    DialogFrame::applyEntry(reader, bInputMemo, "bInputMemo", Kind::TextButton, kShow);
    DialogFrame::applyEntry(reader, bPrint, "bPrint", Kind::TextButton, kShow);
    DialogFrame::applyEntry(reader, bCancel, "bCancel", Kind::TextButton, kEnable);
    // Finds children by object name, so the names must be in place by now. It is not reached when
    // centralWidget fails.
    QMetaObject::connectSlotsByName(dialog);
}

void PrintViewForm::retranslateUi()
{
    DialogFrame::loadTexts(QString::fromLatin1(kFormName), {{DlgName, "DlgName"},
                                                            {bInputMemo, "bInputMemo"},
                                                            {bPrint, "bPrint"},
                                                            {bCancel, "bCancel"}});
}
