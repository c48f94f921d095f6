/*
 * Checks a modal wait dialog whose panel and label are built from a JSON description. The shipped
 * description is compared with the finished widgets, and small written ones show when each element
 * is built or left hidden. Other tests confirm that the text ignores the loaded translation and
 * that Escape, close() and reject() leave the dialog visible, so its owner has to delete it. Two
 * helpers find the panel and the label by widget type, because an element that is not built has no
 * object name to search for.
 */
#include "JsonToUi.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"
#include "WaitAlertView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Searches at every depth, since the label sits inside the panel. Anything other than exactly one
// label gives null, so a surplus label fails the caller's check as well.
QLabel* labelOf(WaitAlertView& dialog)
{
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    return labels.size() == 1 ? labels.first() : nullptr;
}

// Looks at direct children only and skips labels, so neither the nested label nor one placed
// directly in the dialog is taken for the panel.
QWidget* panelOf(WaitAlertView& dialog)
{
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(w))
            return w;
    return nullptr;
}

TEST(WaitAlertViewTest, BuiltFromItsDescription)
{
    WaitAlertView dialog(nullptr);
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("WaitAlertView")));
    const UiItemStruct panelItem = reader.parseData(QStringLiteral("centralWidget"));
    const UiItemStruct labelItem = reader.parseData(QStringLiteral("warning"));

    EXPECT_TRUE(dialog.isWindow());
    // Compares the complete flag value, so an added flag fails as surely as a lost one.
    EXPECT_EQ(int(dialog.windowFlags()), 0x803);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_NoMousePropagation));

    QWidget* panel = panelOf(dialog);
    ASSERT_NE(panel, nullptr);
    // The panel's object name has a leading "w" before the entry name, while the label below uses
    // its entry name unchanged. Lookups and style rules by name depend on this difference.
    EXPECT_EQ(panel->objectName(), QStringLiteral("wcentralWidget"));
    EXPECT_EQ(panel->geometry(), QRect(panelItem.position, panelItem.size));
    EXPECT_EQ(panel->minimumSize(), panelItem.size);
    // The same minimum and maximum keep the layout from resizing the panel.
    EXPECT_EQ(panel->maximumSize(), panelItem.size);
    EXPECT_EQ(panel->contentsMargins(), panelItem.margin);
    EXPECT_FALSE(panel->testAttribute(Qt::WA_Hover));
    auto* layout = qobject_cast<QHBoxLayout*>(panel->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    QLabel* label = labelOf(dialog);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(layout->indexOf(label), 0);
    EXPECT_EQ(label->objectName(), QStringLiteral("warning"));
    EXPECT_EQ(label->text(), QStringLiteral("Please wait..."));
    EXPECT_EQ(label->font().family(), labelItem.font.family());
    EXPECT_EQ(label->font().pixelSize(), labelItem.font.pixelSize());
    EXPECT_EQ(label->font().weight(), labelItem.font.weight());
    EXPECT_EQ(label->minimumSize(), labelItem.size);
    EXPECT_EQ(label->maximumSize(), labelItem.size);
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(label->styleSheet(), StyleTemplate::marginLabel(labelItem, reader.imagePath));
    EXPECT_TRUE(label->styleSheet().contains(reader.imagePath + QStringLiteral("wait_back.svg")));

    dialog.setModal(true);
    // Shows the dialog without exec(), which would block the test in an event loop of its own.
    dialog.setHidden(false);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(panel->isVisible());
    // The dialog reaches just to the panel's far corner: a 200 by 80 panel at (10, 5) would need a
    // dialog of 210 by 85.
    EXPECT_EQ(dialog.size(), QSize(panelItem.position.x() + panelItem.size.width(),
                                   panelItem.position.y() + panelItem.size.height()));
}

// The message stands as the description gives it, whatever the language.
TEST(WaitAlertViewTest, MessageIsTheDescriptionText)
{
    const char* files[] = {"trans_ko.qm", "trans_he.qm", "trans_en.qm"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Stops if a translation cannot be loaded; otherwise the text check would pass without
        // having tested that language.
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(file)));
        // A new dialog for each language, as the text is set while the dialog is built.
        WaitAlertView dialog(nullptr);
        ASSERT_NE(labelOf(dialog), nullptr);
        EXPECT_EQ(labelOf(dialog)->text(), QStringLiteral("Please wait..."));
    }
    // The translator is shared, and load() discards its previous contents, so the last language
    // does not carry over into later tests.
    SettingInfo::translator->load(QString());
}

TEST(WaitAlertViewTest, EscapeAndCloseRequestsLeaveItOnScreen)
{
    QWidget other;
    other.show();
    // Created on the heap so that the test can delete it and look at the state afterwards.
    auto* dialog = new WaitAlertView(nullptr);
    dialog->setModal(true);
    dialog->setHidden(false);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // close() returns false when the widget refuses the close event.
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    // Runs pending events, so a hide or close that was only queued would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());

    // Deleting it is what removes it and gives input back.
    delete dialog;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(other.isVisible());
}

// The constructor accepts any QObject as parent, but only a widget becomes the parent widget. Even
// with one, the dialog stays a window of its own.
TEST(WaitAlertViewTest, ParentWidgetIsKept)
{
    QWidget owner;
    WaitAlertView dialog(&owner);
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_TRUE(dialog.isWindow());
    QObject plain;
    WaitAlertView orphan(&plain);
    EXPECT_EQ(orphan.parentWidget(), nullptr);
}

// A description file and the elements that should come out of it.
struct GateCase
{
    const char* name;
    QByteArray file;  // empty: no file at all
    bool panelBuilt;
    bool labelBuilt;
};

// These fragments have no outer braces, so the cases can join them with commas. They must stay
// above kGateCases, which copies from them during initialization in order of definition.
const QByteArray kPanel = R"("centralWidget": {"size": {"width": 200, "height": 80}, "show": true})";
const QByteArray kLabel = R"("warning": {"size": {"width": 180, "height": 60}, "text": "Hold on", "show": true})";

// The label depends on the panel: a complete "warning" entry is not built when "centralWidget" is
// absent or not shown. A missing "show" counts as false, and "enable": true does not make up for
// "show": false. The broken file lacks its closing brace, so nothing is taken from it, not even
// the entries that are complete.
const GateCase kGateCases[] = {
    {"complete", "{" + kPanel + ", " + kLabel + "}", true, true},
    {"no centralWidget", "{" + kLabel + "}", false, false},
    {"centralWidget not shown",
     R"({"centralWidget": {"size": {"width": 200, "height": 80}, "show": false}, )" + kLabel + "}", false, false},
    {"centralWidget without show",
     R"({"centralWidget": {"size": {"width": 200, "height": 80}}, )" + kLabel + "}", false, false},
    {"no warning", "{" + kPanel + "}", true, false},
    {"warning not shown",
     "{" + kPanel + R"(, "warning": {"text": "Hold on", "show": false, "enable": true}})", true, false},
    {"broken file", "{" + kPanel + ", " + kLabel, false, false},
    {"no file", QByteArray(), false, false},
};

TEST(WaitAlertViewTest, GateOfEachElement)
{
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(c.name);
        TestResources resources;
        if (!c.file.isEmpty())
            resources.writeJson(QStringLiteral("WaitAlertView"), c.file);
        // Created after the file is written, because the description is read during construction.
        WaitAlertView dialog(nullptr);
        dialog.setModal(true);
        dialog.setHidden(false);
        QWidget* panel = panelOf(dialog);
        QLabel* label = labelOf(dialog);
        // Both widgets exist in every case; an element that is not built is hidden, disabled and
        // unnamed, not absent.
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(label, nullptr);

        EXPECT_EQ(panel->isHidden(), !c.panelBuilt);
        EXPECT_EQ(panel->isEnabled(), c.panelBuilt);
        EXPECT_EQ(panel->objectName().isEmpty(), !c.panelBuilt);
        EXPECT_EQ(panel->layout() != nullptr, c.panelBuilt);
        if (c.panelBuilt) {
            EXPECT_EQ(panel->size(), QSize(200, 80));
        }

        // isHidden() reports the label's own state. isVisible() would also be false merely because
        // the panel around it is hidden.
        EXPECT_EQ(label->isHidden(), !c.labelBuilt);
        EXPECT_EQ(label->isEnabled(), c.labelBuilt);
        EXPECT_EQ(label->text(), c.labelBuilt ? QStringLiteral("Hold on") : QString());
        EXPECT_EQ(label->styleSheet().isEmpty(), !c.labelBuilt);
        // Escape never closes it, whatever the description.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
    }
}

}  // namespace
