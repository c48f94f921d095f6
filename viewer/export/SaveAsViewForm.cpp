/*
 * Creates the export dialog's widget tree, lays it out from a JSON description through
 * DialogFrame, and loads its captions in a separate pass. initialize has to run first, because
 * setupUi and retranslateUi hand on the pointers it fills in. Nothing is deleted here: each widget
 * has a Qt parent, and the tree hangs from the dialog through centralWidget.
 */
#include "SaveAsViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Kind = DialogFrame::Kind;
constexpr DialogFrame::Gate kGate = DialogFrame::Gate::Enable;
// Entry k describes item[k], so the order here decides which box gets which entry. With a larger
// kChannelBoxes the missing names would be null pointers; with a smaller one the list no longer
// compiles.
const char* const kItemEntries[SaveAsViewForm::kChannelBoxes] = {"item1", "item2", "item3",
                                                                 "item4", "item5"};

}  // namespace

void SaveAsViewForm::initialize(QDialog* dialog)
{
    // Parents come before their children, as each constructor takes a pointer set further up.
    // Among siblings the creation order is also Qt's default tab order and stacking order, with
    // later widgets on top, so moving a line can change both.
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    DlgName = new QLabel(topWidget);
    context = new QWidget(topWidget);
    strChannel = new QLabel(context);
    // The loop variable is a reference to the array element; with a plain copy the new boxes would
    // never reach item.
    for (QCheckBox*& box : item)
        box = new QCheckBox(context);
    strPath = new QLabel(context);
    editPath = new QLineEdit(context);
    bFindPath = new QPushButton(context);
    strType = new QLabel(context);
    rAvi = new QRadioButton(context);
    rMp4 = new QRadioButton(context);
    bSaveSnapshot = new QPushButton(centralWidget);
    bSaveVideo = new QPushButton(centralWidget);
    bBack = new QPushButton(centralWidget);
    bSave = new QPushButton(centralWidget);
    bClose = new QPushButton(topWidget);
    strProgress = new QLabel(context);
}

void SaveAsViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, false);

    // Without the central entry the build ends here, and the widgets stay as initialize left them.
    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::Panel, kGate))
        return;
    // The entries in this block depend on topWidget's own entry. The four buttons after the block
    // are children of centralWidget and are applied either way.
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::Panel, kGate,
                                DialogFrame::ContentsMargins)) {
        DialogFrame::applyEntry(reader, DlgName, "DlgName", Kind::DialogTitle, kGate);
        // The page area is no container of the build: what lies in it is
        // applied whatever became of its own entry.
        DialogFrame::applyEntry(reader, context, "context", Kind::PicturePanel, kGate);
        DialogFrame::applyEntry(reader, strChannel, "strChannel", Kind::TextLabel, kGate,
                                DialogFrame::NoObjectName);
        for (int k = 0; k < kChannelBoxes; ++k)
            DialogFrame::applyEntry(reader, item[k], kItemEntries[k], Kind::CheckBox, kGate);
        DialogFrame::applyEntry(reader, strPath, "strPath", Kind::TextLabel, kGate,
                                DialogFrame::NoObjectName);
        DialogFrame::applyEntry(reader, editPath, "editPath", Kind::PathField, kGate,
                                DialogFrame::NoObjectName | DialogFrame::GeometryOnly);
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, kGate);
        DialogFrame::applyEntry(reader, bFindPath, "bFindPath", Kind::PictureButton, kGate);
        DialogFrame::applyEntry(reader, strType, "strType", Kind::TextLabel, kGate,
                                DialogFrame::NoObjectName);
        // rAvi and rMp4 share the parent context, so Qt keeps them exclusive: checking one clears
        // the other. Only one of them should carry SetChecked.
        DialogFrame::applyEntry(reader, rAvi, "rAvi", Kind::ChoiceButton, kGate,
                                DialogFrame::SetChecked);
        DialogFrame::applyEntry(reader, rMp4, "rMp4", Kind::ChoiceButton, kGate);
        DialogFrame::applyEntry(reader, strProgress, "strProgress", Kind::TextLabel, kGate);
    }
    DialogFrame::applyEntry(reader, bSaveSnapshot, "bSaveSnapshot", Kind::TextButton, kGate);
    DialogFrame::applyEntry(reader, bSaveVideo, "bSaveVideo", Kind::TextButton, kGate);
    DialogFrame::applyEntry(reader, bBack, "bBack", Kind::TextButton, kGate);
    DialogFrame::applyEntry(reader, bSave, "bSave", Kind::TextButton, kGate);
}

void SaveAsViewForm::retranslateUi()
{
    // Widgets missing from this table, such as rAvi, rMp4 and strProgress, get no text from this
    // call. The boxes are listed by fixed index, so a change of kChannelBoxes needs a matching
    // change here.
    DialogFrame::loadTexts(QString::fromLatin1(kFormName),
                           {{DlgName, "DlgName"},
                            {strChannel, "strChannel"},
                            {item[0], "item1"},
                            {item[1], "item2"},
                            {item[2], "item3"},
                            {item[3], "item4"},
                            {item[4], "item5"},
                            {strPath, "strPath"},
                            {strType, "strType"},
                            {bSaveSnapshot, "bSaveSnapshot"},
                            {bSaveVideo, "bSaveVideo"},
                            {bBack, "bBack"},
                            {bSave, "bSave"}});
}
