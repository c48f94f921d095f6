// The frame the program dialogs share: the gate of an entry, the style sheet
// of each widget kind, the text loader, and the title-bar drag with its
// strip bounds.

#include "DialogFrame.h"
#include "JsonToUi.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "TitleBarDrag.h"
#include "UiItemSamples.h"
#include "ViewerTestEnv.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using Kind = DialogFrame::Kind;
using Gate = DialogFrame::Gate;

using UiItemSamples::squeeze;

TEST(DialogFrame, StyleSheetOfEachKind)
{
    // Every property of the sample holds a short mark of its own for each state, such as iN for
    // the Normal image and iX for the Disable one. A rule that reads the wrong state or property
    // therefore shows up as a different mark in the sheet.
    const UiItemStruct item = UiItemSamples::distinctItem();
    // Ends inside the quotes, so each use adds the image mark and closes them: u plus iD") gives
    // url("/img/iD"). Where a bare iD or iX is expected instead, the value is passed on raw
    // without a path.
    const QString u = QStringLiteral("url(\"/img/");
    // Kinds with a single look yield plain declarations without a selector. Those with pressed,
    // hover or indicator looks need full rules, because a pseudo-state has to be attached to a
    // selector.
    const struct
    {
        Kind kind;
        QString sheet;
    } cases[] = {
        {Kind::Panel, "background:cD;border:bD;"},
        {Kind::PicturePanel, "border-image:" + u + "iD\");border:bD;"},
        {Kind::BackdropPanel, "background-image:" + u + "iD\");border:bD;"},
        {Kind::PagePanel, "border-image:iD;background-color:cD;border:bD;"},
        {Kind::ClearPanel, "border-image:none;background:rgba(0,0,0,0);border:none;"},
        {Kind::DialogTitle, "background:cD;border-image:iD;border:bD;color:tD;text-align:left;"},
        {Kind::TextLabel, "background:cD;border-image:iD;border:bD;color:tD;text-align:left;"},
        {Kind::PictureTextBlock, "border-image:" + u + "iD\");border:bD;color:tD;text-align:left;"},
        {Kind::LogoPicture, "image:" + u
             + "iD\");background-color:transparent;border-image:iX;border:bD;color:tD;text-align:left;"},
        {Kind::Divider, "border:bD;border-image:" + u + "iD\");"},
        {Kind::CloseButton, "QPushButton{image:" + u + "iD\");border:bD;border-image:iX;background:cD;}"
             "QPushButton:pressed{image:" + u + "iS\");border:bS;border-image:iX;background:cS;}"},
        {Kind::TextButton, "QPushButton{border-radius:3px;border:bD;background:cD;color:tD;text-align:center;}"
             "QPushButton:hover{border:bH;background:cH;color:tH;text-align:center;}"
             "QPushButton:pressed{border:bS;background:cS;color:tS;text-align:center;}"},
        {Kind::PictureButton, "QPushButton{border:bX;background:cD;color:tD;text-align:center;border-image:"
             + u + "iD\");}QPushButton:hover{border:bX;background:cD;color:tH;text-align:center;border-image:"
             + u + "iH\");}QPushButton:pressed{border:bX;background:cS;color:tS;text-align:center;border-image:"
             + u + "iS\");}"},
        {Kind::CheckBox, "QCheckBox{background:cD;color:tD;text-align:center;border-image:iD;}"
             "QCheckBox::indicator:unchecked{width:16px;height:18px;border-image:" + u + "iN\");image:iD;}"
             "QCheckBox::indicator:checked{width:16px;height:18px;border-image:" + u + "iN\");image:"
             + u + "iS\");}"},
        {Kind::ComboBox, "QComboBox{background:cD;border-image:none;border:bD;color:tD;text-align:left;"
             "selection-color:tH;}QComboBox::drop-down{border:0px;background:rgba(0,0,0,0);"
             "padding-top:15px;padding-right:10px;image:" + u + "iD\");}"},
        {Kind::MemoBox, "QTextEdit{background:cD;border-image:iX;border:bD;color:tD;text-align:left;}"
             "QTextEdit::focus{border:cS;}"},
        {Kind::PathField, "background:cD;border-image:iD;border:bD;color:tD;text-align:right;"},
        {Kind::ChoiceButton, "border:bD;border-image:iD;background:cD;color:tD;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Both sides go through squeeze, so what it evens out cannot cause a difference.
        EXPECT_EQ(squeeze(DialogFrame::styleSheet(c.kind, item, QStringLiteral("/img/"))),
                  squeeze(c.sheet));
    }

    // A tab button takes its raw images from the states its dialog names.
    DialogTabImages tab;
    // The three image states are deliberately not the ones that supply the colours: the checked
    // rule takes its border and colours from the S marks but its picture from iX. With
    // checkedBorder set, that rule also carries a border.
    tab.normal = UiItemState::Normal;
    tab.hover = UiItemState::Hover;
    tab.checked = UiItemState::Disable;
    tab.checkedBorder = true;
    EXPECT_EQ(squeeze(DialogFrame::styleSheet(Kind::TabButton, item, QStringLiteral("/img/"), tab)),
              squeeze("QPushButton{border:bD;background:cD;color:tD;text-align:center;border-image:iN;}"
                      "QPushButton:hover{border:bH;background:cH;color:tH;text-align:center;border-image:iH;}"
                      "QPushButton:checked{border:bS;background:cS;color:tS;text-align:center;border-image:iX;}"));
}

// In the first two entries "show" and "enable" contradict each other, so each reveals which of the
// two a gate reads. The third has a minimum larger than its size.
const char kGateForm[] = R"({
  "hiddenEnabled": {"position": {"x": 3, "y": 4}, "size": {"width": 50, "height": 20},
                    "text": "Save", "show": false, "enable": true,
                    "color": {"Default": "red"}},
  "shownDisabled": {"position": {"x": 5, "y": 6}, "size": {"width": 40, "height": 10},
                    "text": "Back", "show": true, "enable": false},
  "small": {"position": {"x": 0, "y": 0}, "size": {"width": 30, "height": 10},
            "minimum": {"width": 60, "height": 20}, "text": "", "show": true, "enable": true}
})";

// Entries of a scratch description, applied to widgets of one dialog.
class DialogFrameEntries : public testing::Test
{
protected:
    // The description must be written before the reader can open it. A failed ASSERT here keeps
    // the test body from running on an empty reader.
    void SetUp() override
    {
        resources.writeJson(QStringLiteral("GateForm"), kGateForm);
        ASSERT_TRUE(reader.openFile(QStringLiteral("GateForm")));
    }
    TestResources resources;
    JsonToUi reader;
    // The tests put widgets on the stack with this dialog as parent. They are destroyed at the end
    // of the test body and leave the parent then, so the dialog does not delete them a second
    // time.
    QDialog dialog;
};

TEST_F(DialogFrameEntries, GateDecidesWhatAnEntryDoes)
{

    // Under the "enable" gate, "show" false: configured, hidden, enabled.
    QLabel hiddenEnabled(&dialog);
    EXPECT_TRUE(DialogFrame::applyEntry(reader, &hiddenEnabled, "hiddenEnabled", Kind::TextLabel,
                                        Gate::Enable));
    EXPECT_EQ(hiddenEnabled.objectName(), "hiddenEnabled");
    EXPECT_EQ(hiddenEnabled.geometry(), QRect(3, 4, 50, 20));
    EXPECT_TRUE(hiddenEnabled.isHidden());
    EXPECT_TRUE(hiddenEnabled.isEnabled());
    EXPECT_TRUE(hiddenEnabled.styleSheet().contains("background: red"));
    EXPECT_EQ(hiddenEnabled.text(), "Save");

    // Under the "show" gate, "enable" false does not matter.
    QPushButton shownDisabled(&dialog);
    EXPECT_TRUE(DialogFrame::applyEntry(reader, &shownDisabled, "shownDisabled", Kind::TextButton,
                                        Gate::Show));
    // The dialog is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the widget itself was shown, which is what the entry controls.
    EXPECT_FALSE(shownDisabled.isHidden());
    EXPECT_TRUE(shownDisabled.isEnabled());
    // ... but under the "enable" gate it fails, and a failure hides and disables.
    QPushButton failed(&dialog);
    // The same entry as before; only the gate differs, so the opposite result comes from the gate
    // alone.
    EXPECT_FALSE(DialogFrame::applyEntry(reader, &failed, "shownDisabled", Kind::TextButton,
                                         Gate::Enable));
    EXPECT_TRUE(failed.isHidden());
    EXPECT_FALSE(failed.isEnabled());
    // A failed gate stops before the name and sheet are set. Other dialog tests use the empty name
    // to tell that a widget was not built.
    EXPECT_TRUE(failed.objectName().isEmpty());
    EXPECT_TRUE(failed.styleSheet().isEmpty());

    QLabel absent(&dialog);
    // An entry missing from the description fails the gate like one that is switched off, so a
    // widget without an entry ends up hidden and disabled.
    EXPECT_FALSE(DialogFrame::applyEntry(reader, &absent, "notThere", Kind::TextLabel, Gate::Show));
    EXPECT_TRUE(absent.isHidden());
    EXPECT_FALSE(absent.isEnabled());

    // The minimum grows a widget past its size unless only the geometry is applied.
    QLineEdit grown(&dialog);
    QLineEdit kept(&dialog);
    // The entry asks for 30 by 10 with a minimum of 60 by 20. Applying the minimum enlarges the
    // field to 60 by 20, while GeometryOnly leaves it at 30 by 10.
    DialogFrame::applyEntry(reader, &grown, "small", Kind::PathField, Gate::Enable);
    DialogFrame::applyEntry(reader, &kept, "small", Kind::PathField, Gate::Enable,
                            DialogFrame::NoObjectName | DialogFrame::GeometryOnly);
    EXPECT_EQ(grown.size(), QSize(60, 20));
    EXPECT_EQ(kept.size(), QSize(30, 10));
    EXPECT_TRUE(kept.objectName().isEmpty());
    // The flags leave out the name and the minimum but not the steps of the kind: a path field is
    // still right-aligned.
    EXPECT_EQ(kept.alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(DialogFrameEntries, KindStepsOfBoxesAndChoices)
{
    QCheckBox box(&dialog);
    QRadioButton choice(&dialog);
    // All three widgets use one entry, so the differences come from the kind and the flags. A
    // check box starts ticked by its kind; a choice button does so only with SetChecked.
    DialogFrame::applyEntry(reader, &box, "hiddenEnabled", Kind::CheckBox, Gate::Enable);
    DialogFrame::applyEntry(reader, &choice, "hiddenEnabled", Kind::ChoiceButton, Gate::Enable);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(choice.isChecked());
    EXPECT_EQ(choice.focusPolicy(), Qt::NoFocus);
    // Created after the first button has been checked, because radio buttons with the same parent
    // exclude each other and ticking this one could alter its sibling.
    QRadioButton checkedChoice(&dialog);
    DialogFrame::applyEntry(reader, &checkedChoice, "hiddenEnabled", Kind::ChoiceButton,
                            Gate::Enable, DialogFrame::SetChecked);
    EXPECT_TRUE(checkedChoice.isChecked());
}

TEST(DialogFrame, TextLoaderSkipsDisabledWidgets)
{
    TestResources resources;
    resources.writeJson(QStringLiteral("GateForm"), kGateForm);
    ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                              + QStringLiteral("/translation/trans_ko.qm")));
    QDialog dialog;
    QPushButton enabled(&dialog);
    QPushButton disabled(&dialog);
    // Differs from the entry's "Save", so an overwritten text would be noticed. Disabled widgets
    // are skipped because a failed gate leaves them disabled, with nothing worth loading.
    disabled.setText(QStringLiteral("kept"));
    disabled.setEnabled(false);
    // "Save" is translated in the export dialog's context, not in this form's.
    DialogFrame::loadTexts(QStringLiteral("GateForm"),
                           {{&enabled, "hiddenEnabled"}, {&disabled, "hiddenEnabled"}});
    EXPECT_EQ(enabled.text(), "Save");
    EXPECT_EQ(disabled.text(), "kept");
    // The form name selects both the description that is read and the context in which the text is
    // translated.
    DialogFrame::loadTexts(QStringLiteral("SaveAsView"), {{&enabled, "bSave"}});
    EXPECT_EQ(enabled.text(), QString());  // no such entry in a scratch folder: empty text
    // With the real description in place the same call finds the entry, and the form name now
    // matches the translation context. A text that is neither empty nor "Save" is the translated
    // one.
    resources.copyBuiltJson(QStringLiteral("SaveAsView"));
    DialogFrame::loadTexts(QStringLiteral("SaveAsView"), {{&enabled, "bSave"}});
    EXPECT_NE(enabled.text(), "Save");
    EXPECT_FALSE(enabled.text().isEmpty());
    // There is no fixture here to clean up, so the shared translator is emptied by hand. Loading
    // an empty name normally returns false, which is why an empty translator counts as success
    // too.
    ASSERT_TRUE(SettingInfo::translator->load(QString()) || SettingInfo::translator->isEmpty());
}

TEST(DialogFrame, FramelessDialogWindow)
{
    QDialog dialog;
    DialogFrame::setFrameless(&dialog);
    EXPECT_EQ(static_cast<int>(dialog.windowFlags()), 0x803);
    UiItemStruct root;
    root.size = QSize(200, 100);
    root.minimum = QSize(150, 80);
    root.maximum = QSize(300, 200);
    // Four different numbers, so exchanged sides would be noticed.
    root.margin = QMargins(1, 2, 3, 4);
    // The last argument decides whether the margin of the entry is used. It is ignored here, so
    // the margins stay zero, and the second call with true applies it.
    DialogFrame::applyRoot(&dialog, root, false);
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    EXPECT_EQ(dialog.minimumSize(), QSize(150, 80));
    EXPECT_EQ(dialog.maximumSize(), QSize(300, 200));
    EXPECT_EQ(dialog.contentsMargins(), QMargins());
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    DialogFrame::applyRoot(&dialog, root, true);
    EXPECT_EQ(dialog.contentsMargins(), QMargins(1, 2, 3, 4));
}

// Mouse events at a global position, as a dialog's handlers get them.
struct Pointer
{
    // The only member the tests fill in; the drag and the strip height take the defaults below.
    // The drag keeps its state between calls, so one sequence of press, moves and release has to
    // go through the same object.
    QWidget* window;

    void send(QEvent::Type type, QPointF global, Qt::MouseButton button = Qt::LeftButton)
    {
        // At a release the button is already up, so none is reported as held. A press or move
        // reports the given button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                          : Qt::MouseButtons(button);
        // The local position is worked out from where the window is now, since an earlier move may
        // have shifted it. The window has no parent, so its pos() is in screen coordinates.
        QMouseEvent event(type, global - window->pos(), global - window->pos(), global, button, held,
                          Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            drag.press(window, &event, strip);
        else if (type == QEvent::MouseMove)
            drag.move(window, &event);
        else
            drag.release(&event);
    }

    TitleBarDrag drag{"TestView"};
    // The height in pixels, measured from the top edge of the window.
    int strip = 42;
};

TEST(TitleBarDrag, StripBoundsAndButtons)
{
    QWidget dialog;
    dialog.resize(440, 300);
    Pointer pointer{&dialog};
    // Dialog at (100, 200), 440 wide, strip 42 high: presses inside are
    // 101..539 by 201..241.
    const struct
    {
        QPointF at;
        Qt::MouseButton button;
        bool drags;
    } cases[] = {
        {{100, 220}, Qt::LeftButton, false},  {{101, 220}, Qt::LeftButton, true},
        {{300, 200}, Qt::LeftButton, false},  {{300, 201}, Qt::LeftButton, true},
        {{300, 242}, Qt::LeftButton, false},  {{300, 241}, Qt::LeftButton, true},
        {{540, 220}, Qt::LeftButton, false},  {{539, 220}, Qt::LeftButton, true},
        {{300, 220}, Qt::RightButton, false}, {{300, 220}, Qt::MiddleButton, false},
        // Halves round upward: 100.5 is 101, inside; 241.5 is 242, outside.
        {{100.5, 220}, Qt::LeftButton, true}, {{100.4, 220}, Qt::LeftButton, false},
        {{300, 241.5}, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " button " << c.button);
        // A case that drags leaves the window at (130, 240), so each case puts it back before
        // pressing.
        dialog.move(100, 200);
        pointer.send(QEvent::MouseButtonPress, c.at, c.button);
        EXPECT_EQ(pointer.drag.dragging(), c.drags);
        // The move reports the left button as held even after a right or middle press. The window
        // still stays put, because only an accepted press starts a drag.
        pointer.send(QEvent::MouseMove, c.at + QPointF(30, 40));
        EXPECT_EQ(dialog.pos(), c.drags ? QPoint(130, 240) : QPoint(100, 200));
        pointer.send(QEvent::MouseButtonRelease, c.at + QPointF(30, 40), c.button);
        EXPECT_FALSE(pointer.drag.dragging());
    }
}

TEST(TitleBarDrag, MovesStayWithinTenThousand)
{
    QWidget dialog;
    dialog.resize(440, 300);
    dialog.move(0, 0);
    Pointer pointer{&dialog};
    pointer.send(QEvent::MouseButtonPress, {10, 10});  // offset (10, 10)
    // Each target is the pointer minus the offset of (10, 10), and the list runs in order, as a
    // refused move leaves the previous position. (10010, 10) gives (10000, 0), exactly on the
    // limit. (10011, 500) would give (10001, 490) and is dropped whole rather than clamped to
    // (10000, 490), so (10000, 0) remains. The lower limit works the same way at -10000.
    const struct
    {
        QPointF to;
        QPoint expected;
    } moves[] = {
        {{10010, 10}, {10000, 0}},     {{10011, 500}, {10000, 0}},  {{510, 10011}, {10000, 0}},
        {{510, 10010}, {500, 10000}},  {{-9990, -9990}, {-10000, -10000}},
        {{-9991, 50}, {-10000, -10000}}, {{60, 60}, {50, 50}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.to.x() << "," << m.to.y());
        pointer.send(QEvent::MouseMove, m.to);
        EXPECT_EQ(dialog.pos(), m.expected);
    }
    // After a release nothing moves, whatever is held, until a new press in the strip.
    pointer.send(QEvent::MouseButtonRelease, {60, 60});
    // Calls the drag directly with the left button held, to show that the held button alone does
    // not resume a finished drag.
    QMouseEvent held(QEvent::MouseMove, QPointF(), QPointF(), QPointF(400, 400), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    pointer.drag.move(&dialog, &held);
    EXPECT_EQ(dialog.pos(), QPoint(50, 50));
    // The window is now at (50, 50), so its strip reaches down to y 91 and a press at y 200 misses
    // it.
    pointer.send(QEvent::MouseButtonPress, {60, 200});  // below the strip
    pointer.send(QEvent::MouseMove, {90, 230});
    EXPECT_EQ(dialog.pos(), QPoint(50, 50));
}

TEST(TitleBarDrag, PressAndReleaseAreLogged)
{
    QWidget dialog;
    dialog.resize(440, 300);
    dialog.move(100, 200);
    Pointer pointer{&dialog};
    // Drops lines written earlier, so the count below covers this sequence only.
    ViewerTestEnv::clearLog();
    pointer.send(QEvent::MouseButtonPress, {300, 300});  // outside: no line
    pointer.send(QEvent::MouseButtonPress, {300, 220});
    pointer.send(QEvent::MouseMove, {310, 230});
    // Released with the right button although the drag began with the left: the release is logged
    // for any button that ends the drag this way. The move before it writes no line.
    pointer.send(QEvent::MouseButtonRelease, {310, 230}, Qt::RightButton);
    const QStringList lines = ViewerTestEnv::logLines();
    // An ASSERT, because the checks below read two lines by index. On failure the whole log is
    // printed.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    // The name given to the drag when it was created appears as the class in the line. Only the
    // end is compared, which leaves out whatever precedes the message.
    EXPECT_TRUE(lines.at(0).endsWith(":: [d] TestView::mousePressEvent"));
    EXPECT_TRUE(lines.at(1).endsWith(":: [d] TestView::mouseReleaseEvent"));
}

}  // namespace
