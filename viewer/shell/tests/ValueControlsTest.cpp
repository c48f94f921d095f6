/*
 * Drives the button, toggle and combo box of a settings page through one protocol: connectEvent
 * ties a control to a page, setItemValue gives it a row and a value, and a user's choice arrives
 * at the page as a (row, value) pair. FakePage stands in for the page and records the pairs in
 * order, so missing, extra and doubled sends all show. Further tests compare the look of the
 * controls with their JSON descriptions, or check that they work without one. The last test covers
 * the class identity of two panel bases. FakePage declares Q_OBJECT in a source file, which is why
 * the moc output is included at the end.
 */
#include "JsonToUi.h"
#include "KivButton.h"
#include "KivComboBox.h"
#include "KivTableWidget.h"
#include "KivToggleButton.h"
#include "KivWidget.h"
#include "StyleTemplate.h"
#include "TestResources.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A settings page as the controls see it: a slot that receives values and a
// signal that it never emits in the program.
class FakePage : public QWidget
{
    Q_OBJECT

public:
    // One entry for each slot call, in order of arrival, so a doubled connection appears as a
    // repeated pair.
    std::vector<std::pair<int, int>> received;

signals:
    void onSendValue(int row, int value);

public slots:
    void onChangeValue(int row, int value) { received.emplace_back(row, value); }
};

namespace {

using Values = std::vector<std::pair<int, int>>;

// Each click flips the state, sends the new one as 0 or 1 and changes the caption to match. The
// initial value counts only as zero or non-zero: 7 shows "On", and the clicks then send 0, 1, 0,
// so the 7 itself is not sent back.
TEST(KivButtonTest, OnOffButtonFlipsCaptionAndSendsItsState)
{
    struct Case
    {
        const char* name;
        int initial;
        const char* caption;
        bool checked;
        Values clicks;  // what three clicks send
        const char* afterClicks;
    };
    const Case cases[] = {
        {"on", 1, "On", true, {{4, 0}, {4, 1}, {4, 0}}, "Off"},
        {"any non-zero is on", 7, "On", true, {{4, 0}, {4, 1}, {4, 0}}, "Off"},
        {"off", 0, "Off", false, {{4, 1}, {4, 0}, {4, 1}}, "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePage page;
        KivButton button(&page, KivButton::kOnOff);
        button.setOnOffText(QStringLiteral("Off"), QStringLiteral("On"));
        EXPECT_TRUE(button.text().isEmpty());  // captions show from the next value on
        // Connected before the value is set, so that an unwanted send from setItemValue would
        // reach the page and be recorded.
        button.connectEvent(&page);
        button.setItemValue(4, c.initial);
        EXPECT_EQ(button.text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(button.isChecked(), c.checked);
        EXPECT_TRUE(page.received.empty());

        button.click();
        EXPECT_EQ(button.isChecked(), !c.checked);
        button.click();
        button.click();
        EXPECT_EQ(page.received, c.clicks);
        EXPECT_EQ(button.text(), QString::fromLatin1(c.afterClicks));
        // Three clicks are an odd number of flips, so the button ends opposite to its initial
        // state.
        EXPECT_EQ(button.isChecked(), !c.checked);
    }
}

// A button built with a kind other than kOnOff repeats the value it was given on each click:
// setItemValue(2, 1) and three clicks give {2, 1} three times.
TEST(KivButtonTest, CommandButtonSendsItsValueAndIsNeverLeftChecked)
{
    FakePage page;
    KivButton button(&page, 3);
    button.connectEvent(&page);
    // These captions must have no effect on a command button; otherwise setItemValue below would
    // replace "Format" with "On".
    button.setOnOffText(QStringLiteral("Off"), QStringLiteral("On"));
    button.setText(QStringLiteral("Format"));
    button.setItemValue(2, 1);
    EXPECT_EQ(button.text(), QStringLiteral("Format"));
    for (int i = 0; i < 3; ++i) {
        button.click();
        EXPECT_FALSE(button.isChecked());
    }
    EXPECT_EQ(page.received, (Values {{2, 1}, {2, 1}, {2, 1}}));
}

// connectEvent does not look for an existing connection: two calls mean two deliveries for every
// change. Code that builds a page should therefore call it once for each control.
TEST(KivButtonTest, ConnectEventConnectsEachTime)
{
    FakePage page;
    KivButton button(&page, 3);
    KivToggleButton toggle(&page, 2);
    KivComboBox combo(&page);

    // A null owner connects nothing and does not fail.
    button.connectEvent(nullptr);
    toggle.connectEvent(nullptr);
    combo.connectEvent(nullptr);

    button.connectEvent(&page);
    button.connectEvent(&page);
    toggle.connectEvent(&page);
    toggle.connectEvent(&page);
    combo.connectEvent(&page);
    combo.connectEvent(&page);
    button.setItemValue(1, 5);
    toggle.setItemValue(2, 6);
    combo.addItem(QStringLiteral("a"));
    combo.addItem(QStringLiteral("b"));
    // Values are kept apart from the item texts and paired with them by position, so "b" at index
    // 1 stands for 9.
    combo.addValue(0);
    combo.addValue(9);
    // Assigns row 3 and selects index 0, which is current already. The later move to index 1 is
    // the change that sends 9.
    combo.setItemValue(3, 0);
    button.click();
    toggle.click();
    combo.setCurrentIndex(1);
    EXPECT_EQ(page.received, (Values {{1, 5}, {1, 5}, {2, 6}, {2, 6}, {3, 9}, {3, 9}}));

    // The page's own signal reaches the buttons' slot, which does nothing.
    emit page.onSendValue(1, 1);
    // Still six entries: three controls with two deliveries each.
    EXPECT_EQ(page.received.size(), 6u);
}

// One user choice and the whole record expected after it. The record is not cleared between steps,
// so a step that sends nothing repeats the list of the step before.
struct ComboStep
{
    int choose;      // index the user picks
    Values sent;     // everything sent so far
};

struct ComboCase
{
    const char* name;
    // Paired with the items by index; may be shorter than the item count, which leaves the last
    // items without a value.
    std::vector<int> values;
    int items;
    int startIndex;
    std::vector<int> setValues;  // setItemValue(1, v) calls
    // Expected selection once all the setValues calls are done.
    int indexAfterSet;
    std::vector<ComboStep> steps;
};

// In the first case, 10 stands at indexes 1 and 2 and the later one is selected. Choosing index 1
// then sends nothing, because its value is still 10, while index 3 sends 20. In the second case 30
// matches no item, so index 0 stays, but the row is taken over all the same: the next choice sends
// {1, 10}. In the last case index 2 has no value and is silent, and index 1 then sends 10.
const ComboCase kComboCases[] = {
    {"last matching item is selected", {0, 10, 10, 20}, 4, 0, {10}, 2,
     {{1, {}}, {3, {{1, 20}}}}},
    {"no match keeps the selection", {0, 10}, 2, 0, {30}, 0,
     {{1, {{1, 10}}}, {0, {{1, 10}, {1, 0}}}}},
    {"repeated setItemValue keeps one connection", {0, 10, 20}, 3, 0, {10, 20, 0}, 0,
     {{2, {{1, 20}}}}},
    {"item without a value sends nothing", {0, 10}, 3, 0, {0}, 0,
     {{2, {}}, {1, {{1, 10}}}}},
};

// Compares values, not indexes: a move between two items with the same value is no change for the
// page.
TEST(KivComboBoxTest, ReportsOnlyRealChanges)
{
    for (const ComboCase& c : kComboCases) {
        SCOPED_TRACE(c.name);
        FakePage page;
        KivComboBox combo(&page);
        for (int i = 0; i < c.items; ++i)
            combo.addItem(QString::number(i));
        for (int v : c.values)
            combo.addValue(v);
        combo.connectEvent(&page);
        // Done before the first setItemValue, so even a start index that differs from the current
        // one would not send anything.
        combo.setCurrentIndex(c.startIndex);
        for (int v : c.setValues)
            combo.setItemValue(1, v);
        EXPECT_EQ(combo.currentIndex(), c.indexAfterSet);
        // Selecting an item through setItemValue changes the index too, yet it must not be
        // reported as a user's choice.
        EXPECT_TRUE(page.received.empty());
        for (const ComboStep& step : c.steps) {
            combo.setCurrentIndex(step.choose);
            EXPECT_EQ(page.received, step.sent) << "after choosing " << step.choose;
        }
    }
}

// Covers the two index changes that carry nothing to report: one made before setItemValue has
// assigned a row, and the drop to -1 when the items are cleared.
TEST(KivComboBoxTest, SilentBeforeItsFirstValueAndWhenEmptied)
{
    FakePage page;
    KivComboBox combo(&page);
    combo.addItem(QStringLiteral("a"));
    combo.addItem(QStringLiteral("b"));
    combo.addValue(0);
    combo.addValue(10);
    combo.connectEvent(&page);
    // The first addItem already made index 0 current, so this is a real index change that has to
    // stay silent.
    combo.setCurrentIndex(1);
    EXPECT_TRUE(page.received.empty());

    combo.setItemValue(0, 10);
    combo.clear();  // index -1
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(page.received.empty());
}

TEST(KivComboBoxTest, ToolTipShowsTheCurrentText)
{
    KivComboBox combo;
    combo.addItem(QStringLiteral("Sensitivity: high"));
    combo.resize(120, 28);
    combo.show();
    // Building the help event by hand avoids waiting for a hover; the local and the global
    // position name the same point.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), combo.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(&combo, &help));
    EXPECT_TRUE(help.isAccepted());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Sensitivity: high"));
    // The tooltip is shared by the whole application, so it is hidden before other tests run.
    QToolTip::hideText();
}

// The group does the unchecking: clicking one choice releases the previous one, and only the
// clicked button sends. With values 0, 10 and 20 on row 5, clicking choices 1, 1 and 2 records 10,
// 10, 20.
TEST(KivToggleButtonTest, ExclusiveGroupKeepsTheClickedChoice)
{
    FakePage page;
    QButtonGroup group;
    group.setExclusive(true);
    KivToggleButton* choices[3];
    for (int i = 0; i < 3; ++i) {
        // The page owns the buttons as their parent, so they need no delete here.
        choices[i] = new KivToggleButton(&page, 2);
        ASSERT_TRUE(choices[i]->isCheckable());
        group.addButton(choices[i]);
        choices[i]->connectEvent(&page);
        choices[i]->setItemValue(5, 10 * i);
    }
    choices[1]->click();
    EXPECT_TRUE(choices[1]->isChecked());
    choices[1]->click();  // the checked choice again: stays, sends again
    EXPECT_TRUE(choices[1]->isChecked());
    choices[2]->click();
    EXPECT_TRUE(choices[2]->isChecked());
    EXPECT_FALSE(choices[1]->isChecked());
    EXPECT_EQ(page.received, (Values {{5, 10}, {5, 10}, {5, 20}}));

    // A restored value is checked without being sent back.
    choices[0]->isBlockSend = true;
    choices[0]->click();
    // The flag stays set until it is cleared, and while it is set clicks check the button without
    // sending. The click after this one finds choice 0 already checked and sends its value 0.
    choices[0]->isBlockSend = false;
    EXPECT_TRUE(choices[0]->isChecked());
    EXPECT_EQ(page.received.size(), 3u);
    choices[0]->click();
    EXPECT_EQ(page.received.back(), std::make_pair(5, 0));
}

// The button is checkable, so a click would normally leave it checked. Without a group there is no
// other choice to release it, and it unchecks itself after sending.
TEST(KivToggleButtonTest, OutsideAGroupAClickLeavesItUnchecked)
{
    FakePage page;
    KivToggleButton toggle(&page, 2);
    EXPECT_FALSE(toggle.isBlockSend);
    toggle.connectEvent(&page);
    toggle.setItemValue(3, 4);
    toggle.click();
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(page.received, (Values {{3, 4}}));
}

// Reads the same descriptions as the controls and compares the results, so sizes and colours can
// change in the JSON files without a change here.
TEST(ValueControlFormTest, ShippedLookIsApplied)
{
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("KivButton")));
    const UiItemStruct buttonItem = reader.parseData(QStringLiteral("button"));
    // One reader serves all three files in turn, so each entry has to be parsed before the next
    // file is opened.
    ASSERT_TRUE(reader.openFile(QStringLiteral("KivToggleButton")));
    const UiItemStruct toggleItem = reader.parseData(QStringLiteral("button"));
    ASSERT_TRUE(reader.openFile(QStringLiteral("KivComboBox")));
    const UiItemStruct comboItem = reader.parseData(QStringLiteral("combo"));

    KivButton button(nullptr, 1);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_EQ(button.minimumHeight(), buttonItem.size.height());
    // Equal minimum and maximum fix the height to the one in the description.
    EXPECT_EQ(button.maximumHeight(), buttonItem.size.height());
    EXPECT_EQ(button.styleSheet(), StyleTemplate::fourStateButton(buttonItem, reader.imagePath));

    KivToggleButton toggle(nullptr, 2);
    EXPECT_TRUE(toggle.isCheckable());
    EXPECT_EQ(toggle.maximumHeight(), toggleItem.size.height());
    EXPECT_EQ(toggle.styleSheet(), StyleTemplate::fourStateButton(toggleItem, reader.imagePath));

    KivComboBox combo;
    EXPECT_EQ(combo.maximumHeight(), comboItem.size.height());
    EXPECT_EQ(combo.minimumHeight(), comboItem.size.height());
    // lineEdit() returns null for a combo box that is not editable, so the test must stop here
    // before it is used.
    ASSERT_TRUE(combo.isEditable());
    EXPECT_TRUE(combo.lineEdit()->isReadOnly());
    // The mask drops the vertical bits, leaving the horizontal alignment alone to be compared.
    EXPECT_EQ(combo.lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QString sheet = combo.styleSheet();
    int at = 0;
    for (const char* rule : {"QComboBox{", "QComboBox:hover{", "QComboBox::drop-down{",
                             "QComboBox QAbstractItemView{", "QComboBox:disabled{"}) {
        // Each search starts where the previous rule was found, so the rules must be present and
        // also in this order. A missing rule gives -1, which is below the start position and
        // fails.
        const int next = sheet.indexOf(QLatin1String(rule), at);
        EXPECT_GE(next, at) << rule;
        at = next;
    }
    EXPECT_TRUE(sheet.contains(QStringLiteral("image: url(\"") + reader.imagePath
                               + comboItem.image[UiItemState::Default] + QStringLiteral("\")")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("selection-background-color: ") + comboItem.color[UiItemState::Select]));
}

// The look is optional as a whole: without a usable entry the controls keep Qt's defaults, and
// sending values still works.
TEST(ValueControlFormTest, AbsentOrDisabledEntryKeepsThePlainLook)
{
    struct Case
    {
        const char* name;
        QByteArray buttonFile;
        QByteArray comboFile;
    };
    // The last case swaps the entry names: the button file holds only "combo" and the combo file
    // only "button", so a file that exists but lacks the expected entry counts as no description.
    const Case cases[] = {
        {"no files", QByteArray(), QByteArray()},
        {"entry disabled", R"({"button": {"size": {"height": 30}, "show": true, "enable": false}})",
         R"({"combo": {"size": {"height": 30}, "show": true, "enable": false}})"},
        {"other entry", R"({"combo": {"size": {"height": 30}}})", R"({"button": {"size": {"height": 30}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestResources resources;
        // Only the first case has empty contents, and it has them for both files, so testing one
        // is enough. The files are written before the controls are created because the
        // constructors apply the look.
        if (!c.buttonFile.isEmpty()) {
            resources.writeJson(QStringLiteral("KivButton"), c.buttonFile);
            resources.writeJson(QStringLiteral("KivToggleButton"), c.buttonFile);
            resources.writeJson(QStringLiteral("KivComboBox"), c.comboFile);
        }
        KivButton button(nullptr, 1);
        KivToggleButton toggle(nullptr, 2);
        KivComboBox combo;
        for (QWidget* w : std::initializer_list<QWidget*> {&button, &toggle, &combo}) {
            EXPECT_TRUE(w->styleSheet().isEmpty());
            EXPECT_EQ(w->maximumHeight(), QWIDGETSIZE_MAX);
            // "enable": false switches off the description, not the widget, which stays usable.
            EXPECT_TRUE(w->isEnabled());
        }
        // Being checkable or editable comes with the description too, so plain controls have
        // neither.
        EXPECT_FALSE(button.isCheckable());
        EXPECT_FALSE(toggle.isCheckable());
        EXPECT_FALSE(combo.isEditable());

        // The protocol works the same without the look.
        FakePage page;
        button.connectEvent(&page);
        button.setOnOffText(QStringLiteral("Off"), QStringLiteral("On"));
        button.setItemValue(1, 1);
        button.click();
        // The button is not checkable here, yet a click on state 1 still sends 0 and shows "Off".
        EXPECT_EQ(page.received, (Values {{1, 0}}));
        EXPECT_EQ(button.text(), QStringLiteral("Off"));
    }
}

// The class names and qobject_cast depend on a meta-object for each class. Without Q_OBJECT,
// className() would report the Qt base class and style rules that select by class name would miss
// these panels.
TEST(PanelBaseTest, BasesAreTypesOfTheirOwn)
{
    QWidget parent;
    // Both panels belong to the parent on the stack and are deleted with it.
    auto* panel = new KivWidget(&parent);
    auto* table = new KivTableWidget(&parent);
    EXPECT_STREQ(panel->metaObject()->className(), "KivWidget");
    EXPECT_STREQ(table->metaObject()->className(), "KivTableWidget");
    EXPECT_EQ(panel->metaObject()->superClass(), &QWidget::staticMetaObject);
    EXPECT_EQ(table->metaObject()->superClass(), &QTableWidget::staticMetaObject);
    EXPECT_EQ(panel->parentWidget(), &parent);
    EXPECT_EQ(table->parentWidget(), &parent);
    EXPECT_EQ(panel->windowType(), Qt::Widget);
    EXPECT_NE(qobject_cast<KivWidget*>(static_cast<QObject*>(panel)), nullptr);
    // The table is no KivWidget: the two bases are siblings, not one derived from the other.
    EXPECT_EQ(qobject_cast<KivWidget*>(static_cast<QObject*>(table)), nullptr);
    // Own meta-objects add nothing: no signals, slots or properties.
    EXPECT_EQ(panel->metaObject()->methodCount(), QWidget::staticMetaObject.methodCount());
    EXPECT_EQ(table->metaObject()->methodCount(), QTableWidget::staticMetaObject.methodCount());
    EXPECT_EQ(panel->metaObject()->propertyCount(), QWidget::staticMetaObject.propertyCount());
}

}  // namespace

#include "ValueControlsTest.moc"
