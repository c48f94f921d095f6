// The device page: each row type's control, what a change does to the row
// records, the rules that tie rows together by name, undo, choices the
// card's value does not name, and the masked Wi-Fi password.

#include "DBG.h"
#include "KivButton.h"
#include "KivComboBox.h"
#include "KivToggleButton.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "ViewerTestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using JsonSettingData::ItemStruct;
using JsonSettingData::RowStruct;
using SV = SettingInfo::SettingValue;

// The enable flag is set because a row is disabled by default. Without a link the lower-cased name
// is used, so "Quality" is linked to "quality"; rows that stand for no setting pass "-".
// pendingValue keeps its default of -1, no change.
RowStruct makeRow(const QString& name, int type, int value, QList<ItemStruct> items = {}, QString link = {})
{
    RowStruct r;
    r.name = name;
    r.type = type;
    r.value = value;
    r.items = items;
    r.itemCount = items.size();
    r.enable = true;
    r.link = link.isEmpty() ? name.toLower() : link;
    return r;
}

// In kOffOn a choice's position equals its value. In kThree it does not: position 2 has value 30,
// so code that mixes up the two fails with it.
const QList<ItemStruct> kOffOn = {{QStringLiteral("Off"), 0}, {QStringLiteral("On"), 1}};
const QList<ItemStruct> kThree = {{QStringLiteral("Low"), 10}, {QStringLiteral("Mid"), 20}, {QStringLiteral("High"), 30}};

// The page works on the fixture's own rows through a pointer, which lets the tests read the effect
// of a click straight from the records. The rows and the area are declared before the page and so
// outlive it.
class SettingOptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SV::modelVariant = 0;
        SV::speedUnit = 0;
        // Tests count or search the log lines, so lines from earlier tests must be gone.
        ViewerTestEnv::clearLog();
        area.resize(568, 360);
    }
    void TearDown() override
    {
        // The page goes first, before the shared values it shows are reset.
        page.reset();
        SV::modelVariant = 0;
        SV::wifiPassword.clear();
        SV::modelName.clear();
    }

    // setItem() creates the controls and setAllValue() fills them from the rows, so the order is
    // fixed. The rows must be set before the call. A second call replaces the page but keeps the
    // records, including pending values left in them.
    SettingOpt* build(QList<RowStruct>* linked = nullptr)
    {
        page = std::make_unique<SettingOpt>(&area, &rows, linked);
        page->setItem();
        page->setAllValue();
        return page.get();
    }
    // Null when the row was not built, which some tests check for. The number is the row's index
    // in the list, not its place on the screen.
    QWidget* line(int i) { return page->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(i)); }
    // Looks below one row only, because the names repeat from row to row: "button" for on/off and
    // command rows, "button0", "button1" and so on for choices. A row that was not built gives
    // null and no crash.
    template <class T>
    T* control(int i, const QString& name)
    {
        QWidget* l = line(i);
        return l ? l->findChild<T*>(name) : nullptr;
    }
    KivToggleButton* choice(int i, int k) { return control<KivToggleButton>(i, QStringLiteral("button") + QString::number(k)); }

    QWidget area;
    QList<RowStruct> rows;
    std::unique_ptr<SettingOpt> page;
};

TEST_F(SettingOptTest, EachRowTypeBuildsItsControlAndReportsChanges)
{
    SV::modelName = QStringLiteral("KM391AV_EU");
    // One row for each type, in the order in which the indexes are used below. Type 9 is not one
    // of the page's types.
    rows = {makeRow(QStringLiteral("Audio Record"), SettingOpt::OnOff, 1, kOffOn),
            makeRow(QStringLiteral("Quality"), SettingOpt::Choices, 20, kThree),
            makeRow(QStringLiteral("Level"), SettingOpt::Combo, 30, kThree),
            makeRow(QStringLiteral("Model Name"), SettingOpt::Label, 0, {}, QStringLiteral("-")),
            makeRow(QStringLiteral("Note"), SettingOpt::Label, 0, {}, QStringLiteral("-")),
            makeRow(QStringLiteral("Format Now"), SettingOpt::Command, 0, {}, QStringLiteral("-")),
            makeRow(QStringLiteral("Odd"), 9, 0)};
    rows[4].text = QStringLiteral("fixed text");
    rows[5].text = QStringLiteral("Format");
    rows[2].enable = false;
    build();
    // Connected after the build, so that filling in the values is not counted.
    QSignalSpy changed(page.get(), &SettingOpt::onSendStateLabelChange);

    // On/off: caption of the value, checked state, a click flips the pending value.
    auto* onOff = control<KivButton>(0, QStringLiteral("button"));
    ASSERT_TRUE(onOff);
    EXPECT_TRUE(onOff->isChecked());
    EXPECT_EQ(onOff->text(), QStringLiteral("On"));
    onOff->click();
    // The card holds 1 and the click turns it to 0. The record's value stays 1; only pendingValue
    // carries the change.
    EXPECT_EQ(rows[0].pendingValue, 0);
    EXPECT_EQ(onOff->text(), QStringLiteral("Off"));
    onOff->click();
    EXPECT_EQ(rows[0].pendingValue, -1) << "back at the card's value: no change";

    // Choices: the card's value checked; another choice pending; the first again clears it.
    ASSERT_TRUE(control<QWidget>(1, QStringLiteral("backWidget")));
    ASSERT_TRUE(choice(1, 0) && choice(1, 1) && choice(1, 2));
    EXPECT_TRUE(choice(1, 1)->isChecked());
    choice(1, 2)->click();
    // The choice's value 30 is stored, not its position 2.
    EXPECT_EQ(rows[1].pendingValue, 30);
    EXPECT_TRUE(choice(1, 2)->isChecked());
    EXPECT_FALSE(choice(1, 1)->isChecked());
    choice(1, 1)->click();
    EXPECT_EQ(rows[1].pendingValue, -1);

    // Combo box: disabled as its row says; the value's item current, a change pending.
    auto* combo = control<KivComboBox>(2, QStringLiteral("comboBox"));
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->isEditable());
    // Value 30 is the third item, so the index is 2. Setting the index by code works although the
    // box is disabled for the user.
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setCurrentIndex(0);
    EXPECT_EQ(rows[2].pendingValue, 10);

    // Labels: the model without its suffix, other labels their text.
    EXPECT_EQ(control<QLabel>(3, QStringLiteral("label"))->text(), QStringLiteral("KM391AV"));
    EXPECT_EQ(control<QLabel>(4, QStringLiteral("label"))->text(), QStringLiteral("fixed text"));

    // Command: always reports 1, which asks for the action and leaves no
    // pending value behind.
    auto* command = control<KivButton>(5, QStringLiteral("button"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->text(), QStringLiteral("Format"));
    // The second argument of the signal carries the value.
    QSignalSpy reported(command, &KivButton::onSendValue);
    const int changesBefore = changed.count();
    command->click();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported[0][1].toInt(), 1);
    EXPECT_EQ(changed.count(), changesBefore + 1) << "the page heard the click";
    EXPECT_EQ(rows[5].pendingValue, -1);
    EXPECT_FALSE(JsonSettingData::isUnsaved(rows[5]));

    // Any other type: a title only.
    ASSERT_TRUE(line(6));
    EXPECT_EQ(line(6)->findChildren<QPushButton*>().size(), 0);
    EXPECT_EQ(line(6)->findChildren<QLabel*>().size(), 1);
    // Two clicks on the on/off row, two on choices, one combo change and one command make six;
    // more are allowed.
    EXPECT_GE(changed.count(), 6);
}

TEST_F(SettingOptTest, RowsNamedForACardFormatOrAResetAskTheDialog)
{
    struct Case
    {
        const char* name;
        int type;
        bool format;
        bool reset;
    };
    // A command asks by its very click, while "Video Bitrate" and "Memory Allocation" are ordinary
    // choices that ask because of their names. "Brightness" is the counter-example: same type, but
    // no question.
    const Case cases[] = {{"SD Card Format", SettingOpt::Command, true, false},
                          {"Video Bitrate", SettingOpt::Choices, true, false},
                          {"Memory Allocation", SettingOpt::Choices, true, false},
                          {"Initialize", SettingOpt::Command, false, true},
                          {"Brightness", SettingOpt::Choices, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Value 10 is the first item of kThree, so a click on the third choice is a real change.
        rows = {makeRow(QString::fromLatin1(c.name), c.type, 10, c.type == SettingOpt::Choices ? kThree : QList<ItemStruct>{})};
        build();
        QSignalSpy format(page.get(), &SettingOpt::onSendFileFormat);
        QSignalSpy reset(page.get(), &SettingOpt::onSendDeviceFormat);
        if (c.type == SettingOpt::Choices)
            choice(0, 2)->click();
        else
            control<KivButton>(0, QStringLiteral("button"))->click();
        // Fatal, because format[0] below needs an entry.
        ASSERT_EQ(format.count(), c.format ? 1 : 0);
        if (c.format) {
            // The first argument is the row's index and the second the value it had before, which
            // is what an undo has to go back to.
            EXPECT_EQ(format[0][0].toInt(), 0);
            EXPECT_EQ(format[0][1].toInt(), 10) << "the value before the change";
        }
        EXPECT_EQ(reset.count(), c.reset ? 1 : 0);
    }
}

TEST_F(SettingOptTest, UndoRestoresOnlyTheLastChangeOnce)
{
    rows = {makeRow(QStringLiteral("Video Bitrate"), SettingOpt::Choices, 20, kThree),
            makeRow(QStringLiteral("Level"), SettingOpt::Combo, 10, kThree),
            makeRow(QStringLiteral("Switch"), SettingOpt::OnOff, 0, kOffOn)};
    build();
    QSignalSpy format(page.get(), &SettingOpt::onSendFileFormat);
    // Value 20 is the second choice; the first one makes 10 pending and becomes the change that
    // can be undone.
    choice(0, 0)->click();
    ASSERT_EQ(rows[0].pendingValue, 10);

    page->onUndoValue(1, 0);  // not the last changed row
    EXPECT_EQ(rows[0].pendingValue, 10);

    page->onUndoValue(0, 0);
    // After an undo pendingValue holds the card's value 20 and not -1. Both count as unchanged, so
    // use isUnsaved() and do not compare with -1.
    EXPECT_EQ(rows[0].pendingValue, rows[0].value) << "counts as unchanged";
    EXPECT_FALSE(JsonSettingData::isUnsaved(rows[0]));
    EXPECT_TRUE(choice(0, 1)->isChecked()) << "the card's choice shows again";
    // The undo clicks the old choice by code. If that click reported as a user's does, the format
    // question would come up again right after it was declined.
    EXPECT_EQ(format.count(), 1) << "the silent click reports nothing";
    // -1 means that there is nothing to undo; this is what makes a second call harmless.
    EXPECT_EQ(page->undoRow, -1);

    // A second undo changes nothing.
    rows[0].pendingValue = 30;
    // Set by hand, so that an undo that still acted would show: it would put 20 in place of 30.
    page->onUndoValue(0, 0);
    EXPECT_EQ(rows[0].pendingValue, 30);

    // Combo and on/off rows show the card's value after an undo too.
    control<KivComboBox>(1, QStringLiteral("comboBox"))->setCurrentIndex(2);
    page->onUndoValue(1, 0);
    // The card's value 10 is the first item, so the index goes from 2 back to 0.
    EXPECT_EQ(control<KivComboBox>(1, QStringLiteral("comboBox"))->currentIndex(), 0);
    control<KivButton>(2, QStringLiteral("button"))->click();
    page->onUndoValue(2, 0);
    EXPECT_FALSE(control<KivButton>(2, QStringLiteral("button"))->isChecked());
}

TEST_F(SettingOptTest, FrameRateOneTurnsHdrOff)
{
    rows = {makeRow(QStringLiteral("Front Record FPS"), SettingOpt::Choices, 0, kOffOn),
            makeRow(QStringLiteral("HDR"), SettingOpt::OnOff, 1, kOffOn)};
    build();
    auto* hdr = control<KivButton>(1, QStringLiteral("button"));
    EXPECT_TRUE(hdr->isEnabled());
    // The second choice has value 1, the one that switches HDR off.
    choice(0, 1)->click();
    EXPECT_FALSE(rows[1].enable);
    EXPECT_FALSE(hdr->isEnabled());
    // Filling in the values again takes the enabled state from the row's record. Had the rule
    // changed only the button, HDR would be enabled again here.
    page->setAllValue();
    EXPECT_FALSE(hdr->isEnabled()) << "the rule lives in the records";
    choice(0, 0)->click();
    EXPECT_TRUE(hdr->isEnabled());
}

TEST_F(SettingOptTest, ParkingModeDrivesTheLinkedPagesCutTimeAndSleepMode)
{
    // These rows stand for another page; the parking row reaches them through the pointer given to
    // build(), with no widgets of their own.
    QList<RowStruct> battery = {makeRow(QStringLiteral("Cut Time"), SettingOpt::Combo, 1, kOffOn, QStringLiteral("cutTime")),
                                makeRow(QStringLiteral("Sleep Mode"), SettingOpt::OnOff, 0, kOffOn, QStringLiteral("sleepMode"))};
    rows = {makeRow(QStringLiteral("Parking Record Mode"), SettingOpt::Choices, 0,
                    {{QStringLiteral("Motion"), 0}, {QStringLiteral("Lapse"), 1}, {QStringLiteral("Off"), 2}})};
    build(&battery);
    // setAllValue ran the rule with the card's value 0.
    EXPECT_EQ(battery[0].pendingValue, -1);
    EXPECT_TRUE(battery[0].enable);
    // The pending value 0 equals the card's value 0, so the row does not count as unsaved although
    // it is no longer -1.
    EXPECT_EQ(battery[1].pendingValue, 0);

    choice(0, 2)->click();
    // Value 2, Off, forces the cut time to 0, locks its row and sets sleep mode to 1. With 0 or 1
    // the cut time is free again and sleep mode is 0.
    EXPECT_EQ(battery[0].pendingValue, 0);
    EXPECT_FALSE(battery[0].enable);
    EXPECT_EQ(battery[1].pendingValue, 1);

    battery[0].pendingValue = 1;  // the user's choice on the other page
    choice(0, 1)->click();
    // The user's 1 is replaced by -1, so the cut time goes back to the card's value and not to a
    // choice made before the mode changed.
    EXPECT_EQ(battery[0].pendingValue, -1) << "dropped";
    EXPECT_TRUE(battery[0].enable);
    EXPECT_EQ(battery[1].pendingValue, 0);

    // Without a linked page the rule does nothing.
    QList<RowStruct> before = battery;
    build(nullptr);
    choice(0, 2)->click();
    // Off would have made the pending value 0 as above; it stays at -1, so the rows of the old
    // link are not touched.
    EXPECT_EQ(battery[0].pendingValue, before[0].pendingValue);
}

TEST_F(SettingOptTest, SleepModeRowsNeverShowAndLowPowerModeRulesTheCutTime)
{
    struct Case
    {
        int lowPower;
        int pending;  // of the low-power row; it does not count
        bool enabled;
    };
    // The last two cases set the pending value against the card's: 0 with 1 pending still enables,
    // 1 with 0 pending still disables. The card's value alone decides.
    for (const Case c : {Case{0, -1, true}, Case{1, -1, false}, Case{0, 1, true}, Case{1, 0, false}}) {
        // Gives -1, 9, 1 and 10, a different number for each case.
        SCOPED_TRACE(c.lowPower * 10 + c.pending);
        rows = {makeRow(QStringLiteral("Low Power Mode"), SettingOpt::OnOff, c.lowPower, kOffOn),
                makeRow(QStringLiteral("Cut Time"), SettingOpt::Combo, 0, kOffOn),
                makeRow(QStringLiteral("Driving Record Mode"), SettingOpt::Choices, 0, kOffOn),
                makeRow(QStringLiteral("Sleep Mode"), SettingOpt::OnOff, 0, kOffOn, QStringLiteral("sleepMode"))};
        rows[0].pendingValue = c.pending;
        // Starts from the opposite of what is expected, so a pass that left the flag alone would
        // fail.
        rows[1].enable = !c.enabled;  // the pass overrides the row's own flag
        rows[2].enable = !c.enabled;
        // isVisible() is true only if all parents are shown too, and a page created inside a shown
        // parent stays hidden until its own show().
        area.show();
        build();
        page->show();
        EXPECT_EQ(control<KivComboBox>(1, QStringLiteral("comboBox"))->isEnabled(), c.enabled);
        EXPECT_EQ(choice(2, 0)->isEnabled(), c.enabled);
        EXPECT_EQ(choice(2, 1)->isEnabled(), c.enabled);
        EXPECT_FALSE(line(3)->isVisible());
        EXPECT_TRUE(line(0)->isVisible());
    }
}

TEST_F(SettingOptTest, VariantWithoutFirstRowsAndItsSecurityLeds)
{
    for (int variant : {0, SettingOpt::kVariantWithoutFirstRows}) {
        SCOPED_TRACE(variant);
        SV::modelVariant = variant;
        rows = {makeRow(QStringLiteral("A"), SettingOpt::OnOff, 0, kOffOn),
                makeRow(QStringLiteral("B"), SettingOpt::OnOff, 0, kOffOn),
                makeRow(QStringLiteral("Security LED"), SettingOpt::OnOff, 0, kOffOn),
                makeRow(QStringLiteral("Front Security LED"), SettingOpt::OnOff, 0, kOffOn),
                makeRow(QStringLiteral("Rear Security LED"), SettingOpt::OnOff, 0, kOffOn),
                makeRow(QStringLiteral("GPS"), SettingOpt::OnOff, 0, kOffOn)};
        area.show();
        build();
        page->show();
        const bool cut = variant == SettingOpt::kVariantWithoutFirstRows;
        // In the variant the first two rows are not built at all, while the security LED rows are
        // built but hidden. The others keep their numbers: "GPS" is row 5 in both cases.
        EXPECT_EQ(line(0) == nullptr, cut);
        EXPECT_EQ(line(1) == nullptr, cut);
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(line(i)->isVisible(), !cut) << i;
        EXPECT_TRUE(line(5)->isVisible());
    }
}

TEST_F(SettingOptTest, ACardValueThatIsNoChoiceShowsTheFirstAndIsNotWritten)
{
    // 99 and -7 are not among 10, 20 and 30, the third row has nothing to choose from, and the
    // last is an ordinary row whose value is valid.
    rows = {makeRow(QStringLiteral("Quality"), SettingOpt::Choices, 99, kThree),
            makeRow(QStringLiteral("Level"), SettingOpt::Combo, -7, kThree),
            makeRow(QStringLiteral("Empty"), SettingOpt::Choices, 3, {}),
            makeRow(QStringLiteral("Speed Unit"), SettingOpt::Choices, 0,
                    {{QStringLiteral("km/h"), 0}, {QStringLiteral("mi/h"), 1}})};
    build();
    EXPECT_TRUE(choice(0, 0)->isChecked());
    EXPECT_EQ(control<KivComboBox>(1, QStringLiteral("comboBox"))->currentIndex(), 0);
    // The first choice is shown for want of a better one, but must not become a change: a pending
    // 10 would replace the card's 99 at the next save although nobody chose it.
    for (const RowStruct& r : rows)
        EXPECT_EQ(r.pendingValue, -1) << r.name.toStdString();
    int warnings = 0;
    for (const QString& l : ViewerTestEnv::logLines())
        if (l.contains(QStringLiteral("none of its choices")))
            ++warnings;
    // One each for "Quality" and "Level". The row without choices and the valid one give no
    // warning.
    EXPECT_EQ(warnings, 2);

    // The user picking a real choice is a change.
    choice(0, 0)->click();
    // The button was already shown as checked, yet clicking it makes 10 pending, because 10
    // differs from the card's 99.
    EXPECT_EQ(rows[0].pendingValue, 10);

    // Speed Unit takes its value as a position; one outside the list keeps the unit.
    choice(3, 1)->click();
    EXPECT_EQ(SV::speedUnit, 1);
    // Two units give positions 0 and 1, so 5 is outside the list and the unit stays at 1.
    page->onChangeValue(3, 5);
    EXPECT_EQ(SV::speedUnit, 1);
    page->onChangeValue(3, 0);
    EXPECT_EQ(SV::speedUnit, 0);
    // A row index from outside the page is refused.
    page->onChangeValue(17, 1);
    page->onChangeValue(-1, 1);
}

TEST_F(SettingOptTest, WifiPasswordShowsMaskedUntilRevealedAndIsNeverLogged)
{
    SV::wifiPassword = QStringLiteral("secret-pw-1234");
    rows = {makeRow(QStringLiteral("Wifi Password"), SettingOpt::Label, 0, {}, QStringLiteral("-"))};
    build();
    auto* label = control<QLabel>(0, QStringLiteral("label"));
    auto* reveal = control<QPushButton>(0, QStringLiteral("reveal"));
    ASSERT_TRUE(label && reveal);
    // One dot for each of the fourteen characters; the mask shows the length but no character.
    EXPECT_EQ(label->text(), QString(14, QChar(0x25CF)));
    reveal->click();
    EXPECT_EQ(label->text(), SV::wifiPassword);
    // Filling in the values again writes the label anew, so the page has to remember that the
    // password was revealed.
    page->setAllValue();
    EXPECT_EQ(label->text(), SV::wifiPassword) << "stays revealed while the user wants";
    reveal->click();
    EXPECT_EQ(label->text(), QString(14, QChar(0x25CF)));
    // Searches for the beginning of the password only, so that a shortened one in the log is found
    // too. SetUp emptied the log, so these lines cover building, revealing, refilling and hiding.
    for (const QString& l : ViewerTestEnv::logLines())
        EXPECT_FALSE(l.contains(QStringLiteral("secret-pw"))) << l.toStdString();
}

}  // namespace
