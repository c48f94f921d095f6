/*
 * Builds the channel choice in three steps: widgets are created bare, then given their properties
 * from the form description, then their captions. The first step has to come before the other two,
 * which use the widget pointers. A panel's entry decides whether the entries of the widgets inside
 * it are applied.
 */
#include "PrintChannelSelectViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

using Kind = DialogFrame::Kind;
constexpr DialogFrame::Gate kShow = DialogFrame::Gate::Show;
constexpr DialogFrame::Gate kEnable = DialogFrame::Gate::Enable;
// Entry k belongs to item[k], so the order here must match the caption list in retranslateUi.
const char* const kItemEntries[PrintChannelSelectViewForm::kChannelBoxes] = {"item1", "item2", "item3",
                                                                             "item4", "item5"};

}  // namespace

void PrintChannelSelectViewForm::initialize(QDialog* dialog)
{
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    context = new QWidget(topWidget);
    // The loop variable is a reference to the pointer, so each new box lands in item; a plain copy
    // would leave the array null.
    for (QCheckBox*& box : item)
        box = new QCheckBox(context);
    bOk = new QPushButton(centralWidget);
    bCancel = new QPushButton(centralWidget);
    // Created after topWidget under the same parent, so it stacks above that panel and stays
    // clickable where the two overlap.
    bClose = new QPushButton(centralWidget);
}

void PrintChannelSelectViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, false);

    // Without the central panel's entry nothing further is applied, the OK and Cancel buttons
    // included.
    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::Panel, kShow))
        return;
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::Panel, kEnable,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, kEnable);
        if (DialogFrame::applyEntry(reader, context, "context", Kind::PicturePanel, kEnable,
                                    DialogFrame::ContentsMargins))
            for (int k = 0; k < kChannelBoxes; ++k)
                DialogFrame::applyEntry(reader, item[k], kItemEntries[k], Kind::CheckBox, kShow,
                                        DialogFrame::SetChecked);
        // The close button sits on the title strip, applied under topWidget.
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, kEnable);
    }
    // Outside the topWidget branch: these two get their properties even when that panel's entry is
    // not applied.
    DialogFrame::applyEntry(reader, bOk, "bOk", Kind::TextButton, kEnable);
    DialogFrame::applyEntry(reader, bCancel, "bCancel", Kind::TextButton, kEnable);
}

void PrintChannelSelectViewForm::retranslateUi()
{
    DialogFrame::loadTexts(QString::fromLatin1(kFormName), {{DlgName, "DlgName"},
                                                            {item[0], "item1"},
                                                            {item[1], "item2"},
                                                            {item[2], "item3"},
                                                            {item[3], "item4"},
                                                            {item[4], "item5"},
                                                            {bOk, "bOk"},
                                                            {bCancel, "bCancel"}});
}
