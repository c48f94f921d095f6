#include "UpdateViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

using Kind = DialogFrame::Kind;
using Gate = DialogFrame::Gate;

}  // namespace

void UpdateViewForm::initialize(QDialog* dialog)
{
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    teUpdate = new QTextEdit(topWidget);
    cAlwaysDownload = new QCheckBox(topWidget);
    bOk = new QPushButton(centralWidget);
    bCancel = new QPushButton(centralWidget);
    bClose = new QPushButton(topWidget);
}

void UpdateViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, false);

    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::PicturePanel, Gate::Show))
        return;
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::PicturePanel, Gate::Enable,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, Gate::Enable);
        if (DialogFrame::applyEntry(reader, teUpdate, "teUpdate", Kind::PictureTextBlock, Gate::Show,
                                    DialogFrame::ContentsMargins))
            teUpdate->setPlainText(QStringLiteral("..."));
        if (DialogFrame::applyEntry(reader, cAlwaysDownload, "cAlwaysDownload", Kind::CheckBox, Gate::Show)) {
            // This box paints no background of its own.
            const UiItemStruct item = reader.parseData(QStringLiteral("cAlwaysDownload"));
            QString sheet = DialogFrame::styleSheet(Kind::CheckBox, item, reader.imagePath);
            sheet.replace(QStringLiteral("QCheckBox{background: ") + item.color[UiItemState::Default]
                              + QStringLiteral("; "),
                          QStringLiteral("QCheckBox{"));
            cAlwaysDownload->setStyleSheet(sheet);
        }
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, Gate::Enable);
    }
    DialogFrame::applyEntry(reader, bOk, "bOk", Kind::PictureButton, Gate::Enable);
    DialogFrame::applyEntry(reader, bCancel, "bCancel", Kind::PictureButton, Gate::Enable);
}

void UpdateViewForm::retranslateUi()
{
    DialogFrame::loadTexts(QString::fromLatin1(kFormName), {{DlgName, "DlgName"},
                                                            {cAlwaysDownload, "cAlwaysDownload"},
                                                            {bOk, "bOk"},
                                                            {bCancel, "bCancel"}});
}
