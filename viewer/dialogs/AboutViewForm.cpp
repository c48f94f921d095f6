/*
 * Creates the widgets of the dialog and then dresses them from a named description. The work has a
 * fixed order: initialize fills the pointers, setupUi applies one entry to each widget, and
 * retranslateUi loads the button captions. Entries are applied from the outer widget inwards, and
 * a container whose entry cannot be applied can cut off the entries that follow it.
 */
#include "AboutViewForm.h"

#include "DialogFrame.h"
#include "JsonToUi.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

using Kind = DialogFrame::Kind;
namespace S = UiItemState;
constexpr DialogFrame::Gate kGate = DialogFrame::Gate::Enable;

// The three tabs take their raw border images from different states.
const DialogTabImages kProgramTab{S::Disable, S::Disable, S::Disable, true};
const DialogTabImages kCopyrightTab{S::Default, S::Hover, S::Select, false};
const DialogTabImages kShortcutTab{S::Disable, S::Disable, S::Disable, false};

}  // namespace

void AboutViewForm::initialize(QDialog* dialog, QButtonGroup* tabs)
{
    // The parent chosen here decides ownership, the coordinate origin and the stacking order, in
    // which later siblings lie above earlier ones.
    centralWidget = new QWidget(dialog);
    topWidget = new QWidget(centralWidget);
    bProgramInfo = new QPushButton(topWidget);
    deviderTop1 = new QLabel(topWidget);
    bCopyrightInfo = new QPushButton(topWidget);
    deviderTop2 = new QLabel(topWidget);
    bShortCutInfo = new QPushButton(topWidget);
    // A QButtonGroup is exclusive by default, so checking one checkable tab unchecks the others.
    // The group does not own the buttons.
    tabs->addButton(bProgramInfo);
    tabs->addButton(bCopyrightInfo);
    tabs->addButton(bShortCutInfo);
    context = new QWidget(topWidget);
    logo = new QLabel(context);
    teProgramInfo = new QTextEdit(context);
    teCopyright = new QTextEdit(context);
    teShortcut = new QTextEdit(context);
    // A child of centralWidget rather than topWidget, which is why setupUi can apply it even when
    // the topWidget entry fails.
    bCheckUpdate = new QPushButton(centralWidget);
    bClose = new QPushButton(topWidget);
}

void AboutViewForm::setupUi(QDialog* dialog)
{
    JsonToUi reader;
    DialogFrame::openForm(reader, dialog, kFormName, true);

    // Without the outermost entry nothing else is applied, bCheckUpdate included. The widgets
    // still exist, so callers may go on using the pointers.
    if (!DialogFrame::applyEntry(reader, centralWidget, "centralWidget", Kind::Panel, kGate,
                                 DialogFrame::ContentsMargins))
        return;
    // A failure here skips the tabs, the pages and bClose, but not bCheckUpdate at the end.
    if (DialogFrame::applyEntry(reader, topWidget, "topWidget", Kind::Panel, kGate,
                                DialogFrame::ContentsMargins)) {
        // Only this tab is passed SetChecked; the other two get NoStep, so the form starts with
        // the program information tab selected.
        DialogFrame::applyEntry(reader, bProgramInfo, "bProgramInfo", Kind::TabButton, kGate,
                                DialogFrame::SetChecked, kProgramTab);
        DialogFrame::applyEntry(reader, deviderTop1, "deviderTop1", Kind::Divider, kGate,
                                DialogFrame::ContentsMargins);
        DialogFrame::applyEntry(reader, bCopyrightInfo, "bCopyrightInfo", Kind::TabButton, kGate,
                                DialogFrame::NoStep, kCopyrightTab);
        DialogFrame::applyEntry(reader, deviderTop2, "deviderTop2", Kind::Divider, kGate,
                                DialogFrame::ContentsMargins);
        DialogFrame::applyEntry(reader, bShortCutInfo, "bShortCutInfo", Kind::TabButton, kGate,
                                DialogFrame::NoStep, kShortcutTab);
        // The page area is no container of the build: the pages inside it
        // are applied whatever became of its own entry.
        DialogFrame::applyEntry(reader, context, "context", Kind::PicturePanel, kGate,
                                DialogFrame::ContentsMargins);
        // The description spells this entry "llogo". The object name is set to "logo" after the
        // entry is applied, so that this name is the one that remains.
        if (DialogFrame::applyEntry(reader, logo, "llogo", Kind::LogoPicture, kGate))
            logo->setObjectName(QStringLiteral("logo"));
        DialogFrame::applyEntry(reader, teProgramInfo, "teProgramInfo", Kind::TextBlock, kGate);
        if (DialogFrame::applyEntry(reader, teCopyright, "teCopyright", Kind::TextBlock, kGate))
            teCopyright->setText(QString());
        if (DialogFrame::applyEntry(reader, teShortcut, "teShortcut", Kind::TextBlock, kGate))
            teShortcut->setText(QString());
        DialogFrame::applyEntry(reader, bClose, "bClose", Kind::CloseButton, kGate);
    }
    DialogFrame::applyEntry(reader, bCheckUpdate, "bCheckUpdate", Kind::TextButton, kGate);
}

void AboutViewForm::retranslateUi()
{
    // Each pair ties a button to the key of its caption. The pointers must already be set by
    // initialize.
    DialogFrame::loadTexts(QString::fromLatin1(kFormName), {{bProgramInfo, "bProgramInfo"},
                                                            {bCopyrightInfo, "bCopyrightInfo"},
                                                            {bShortCutInfo, "bShortCutInfo"},
                                                            {bCheckUpdate, "bCheckUpdate"}});
}
