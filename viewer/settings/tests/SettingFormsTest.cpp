// The forms of the settings dialog and its pages against descriptions that
// leave elements out: what is built, what stays hidden and disabled.

#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingOptUpdate.h"
#include "SettingView.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the shipped description and not the test's copy. If the file cannot be read, the parse
// yields a null document and the result is an empty object.
QJsonObject builtDescription(const QString& form)
{
    QFile file(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/") + form + QStringLiteral(".json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The descriptions are copied anew for each test, so an element removed by one test is back for
// the next. The three Kiv controls are copied along with the dialog and its pages.
class SettingFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* form : {"SettingView", "SettingOpt", "SettingOptProgram", "SettingOptUpdate", "KivButton",
                                 "KivComboBox", "KivToggleButton"})
            resources.copyBuiltJson(QString::fromLatin1(form));
    }
    // Rewrites a shipped description through an edit.
    void edit(const QString& form, const std::function<void(QJsonObject&)>& change)
    {
        // Starts from the shipped file each time, so edits do not add up: a second edit of the
        // same form drops the first. Changes that belong together must go into one call.
        QJsonObject root = builtDescription(form);
        change(root);
        resources.writeJson(form, QJsonDocument(root).toJson());
    }
    static void set(QJsonObject& root, const char* element, const char* key, bool value)
    {
        // toObject() returns a copy, so the changed element has to be inserted again or the root
        // would stay as it was. An element that is absent is created with this one key.
        QJsonObject e = root.value(QLatin1String(element)).toObject();
        e.insert(QLatin1String(key), value);
        root.insert(QLatin1String(element), e);
    }
    // Asks isHidden() and not isVisible(), since a widget in a dialog that has not been shown is
    // never visible, whatever its description says.
    static bool built(QWidget* w) { return w->isEnabled() && !w->isHidden(); }

    TestResources resources;
};

TEST_F(SettingFormsTest, WithoutTopWidgetOnlyTheLowerButtonsAreBuilt)
{
    edit(QStringLiteral("SettingView"), [](QJsonObject& root) { root.remove(QStringLiteral("topWidget")); });
    SettingView dialog(nullptr);
    const SettingViewForm& ui = dialog.ui;
    // The widgets exist even when their description is left out, so the pointers can be used; they
    // are merely hidden or disabled. Removing "topWidget" takes the tree, the page area and the
    // close button with it.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.topWidget, ui.bDlgIcon, ui.DlgName, ui.topSettingItemView,
                                                      ui.SettingState, ui.bDevice, ui.bOrvilo, ui.SettingItemView,
                                                      ui.trSettingItemTree, ui.devider, ui.context, ui.bClose})
        EXPECT_FALSE(built(w)) << w->objectName().toStdString();
    EXPECT_TRUE(built(ui.bOk));
    EXPECT_TRUE(built(ui.bCancel));
    // built() would be false here because the button is hidden, so the enabled flag alone shows
    // that it was set up.
    EXPECT_TRUE(ui.bDefault->isEnabled()) << "built, though its description keeps it hidden";
    EXPECT_EQ(ui.bOk->text(), QStringLiteral("OK"));
}

TEST_F(SettingFormsTest, AContextThatIsNotShownStaysHiddenAndDisabled)
{
    // "enable" is set to true on purpose: the missing "show" has to win over it.
    edit(QStringLiteral("SettingView"), [](QJsonObject& root) {
        set(root, "context", "show", false);
        set(root, "context", "enable", true);
    });
    SettingView dialog(nullptr);
    // Without this call the visibility checks below would pass for a dialog built in whatever way,
    // since nothing is visible before the dialog is.
    dialog.show();
    EXPECT_FALSE(dialog.ui.context->isEnabled());
    EXPECT_FALSE(dialog.ui.context->isVisible());
    EXPECT_FALSE(dialog.programPage->isVisible()) << "its page area is hidden";
}

TEST_F(SettingFormsTest, TheDeviceButtonIsNamedAndLooksDisabledWithoutACard)
{
    // An empty header stands for no card; it is static, so one left by an earlier test would
    // enable the button.
    SettingInfo::SettingValue::configHeader.clear();
    SettingView dialog(nullptr);
    EXPECT_FALSE(dialog.ui.bDevice->isEnabled());
    EXPECT_EQ(dialog.ui.bDevice->text(), QStringLiteral("Device"));
    EXPECT_TRUE(dialog.ui.bDevice->styleSheet().contains(QStringLiteral("QPushButton:disabled{background : #202124;")));
    EXPECT_FALSE(dialog.ui.bOrvilo->styleSheet().contains(QStringLiteral(":disabled")));
    EXPECT_TRUE(dialog.ui.bOrvilo->isChecked());
    EXPECT_FALSE(dialog.ui.bDevice->isChecked());
    EXPECT_TRUE(dialog.ui.trSettingItemTree->isHeaderHidden());
    EXPECT_EQ(dialog.ui.trSettingItemTree->focusPolicy(), Qt::NoFocus);
}

TEST_F(SettingFormsTest, PagesWithoutACentralWidgetAreEmpty)
{
    for (const char* form : {"SettingOptProgram", "SettingOptUpdate", "SettingOpt"}) {
        SCOPED_TRACE(form);
        // Two ways to have no central widget: the element is missing, or it is there but disabled.
        // Both must give the same empty page.
        for (bool remove : {true, false}) {
            edit(QString::fromLatin1(form), [remove](QJsonObject& root) {
                if (remove)
                    root.remove(QStringLiteral("centralWidget"));
                else
                    set(root, "centralWidget", "enable", false);
            });
            QWidget parent;
            if (QByteArray(form) == "SettingOptProgram") {
                SettingOptProgram page(&parent);
                // findChildren() searches all levels, so a control nested inside a hidden
                // container is checked too.
                for (QWidget* w : page.findChildren<QWidget*>())
                    EXPECT_FALSE(built(w));
            } else if (QByteArray(form) == "SettingOptUpdate") {
                SettingOptUpdate page(&parent);
                for (QWidget* w : page.findChildren<QWidget*>())
                    EXPECT_FALSE(built(w));
            } else {
                // One row is usable and one has nothing but defaults. Neither may be built, and
                // setItem() and setAllValue() must both cope with rows that have no widgets.
                QList<JsonSettingData::RowStruct> rows = {JsonSettingData::RowStruct(), JsonSettingData::RowStruct()};
                rows[0].name = QStringLiteral("A");
                rows[0].type = SettingOpt::OnOff;
                SettingOpt page(&parent, &rows, nullptr);
                page.setItem();
                page.setAllValue();
                EXPECT_FALSE(page.centralWidget->findChild<QWidget*>(QStringLiteral("row0")));
            }
            // Puts the shipped form back, so that the form under test is the only one altered in
            // the next pass.
            resources.copyBuiltJson(QString::fromLatin1(form));
        }
    }
}

}  // namespace
