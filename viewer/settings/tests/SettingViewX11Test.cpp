// The settings dialog on a real X server: every page of one model's card
// as a person sees it.  Each shot is also checked for what must be there
// (the page's own rows drawn, the masked password); the pictures go to
// $HMX_SCREENSHOT_DIR when it is set, for a person to look at.

#include "ConfigAccess.h"
#include "KivComboBox.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingOptUpdate.h"
#include "SettingView.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using SV = SettingInfo::SettingValue;

// Distinct colours in a picture: a blank or one-colour page has very few.
int colourCount(const QImage& image)
{
    // Every second pixel of every second row is read, so an 820 by 540 picture costs 410 x 270 =
    // 110,700 lookups instead of 442,800. The set drops repeats, and its size is the count.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

void save(const QImage& image, const QString& name)
{
    // Unset and empty read the same here, so without the variable nothing is written and the
    // checks still run. The folder must exist already, because QImage::save creates none.
    const QString dir = qEnvironmentVariable("HMX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name);
}

TEST(SettingViewX11Test, EveryPageOfOneModelAsItShows)
{
    // Stored before the dialog is built, because the update page is later expected to show this
    // value: 3 is binary 11, so its bit 2 is on.
    WindowTestSupport::resetStore({{"agreement", QStringLiteral("3")}});
    TestVolumes volumes;
    QString why;
    // Mounting may be refused on the machine that runs this, which skips the test with the reason
    // instead of failing it.
    const QString card = volumes.mountTmpfs(QStringLiteral("CARD"), 1024 * 1024, &why);
    if (card.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();
    ASSERT_TRUE(TestVolumes::writeFile(card + QStringLiteral("/CONFIG/config.bin"),
                                       TestVolumes::fixture(QStringLiteral("KM47AV"))));
    ConfigAccess access;
    // The dialog is given no card or model in its constructor, so the card is read and the static
    // values are set first.
    ASSERT_EQ(access.readConfig(QDir(card)), ConfigAccess::ReadOk);
    SV::sdCardPath = card;
    SV::programVersion = QStringLiteral("1.0.8");
    SV::programUuid = QStringLiteral("6c1f2e9a-3b7d-4f0e-9a51-2d8c7e4b1a90");

    SettingView dialog(nullptr);
    dialog.show();
    // show() only asks the X server for the window; the shots and the size check need it to be
    // really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    EXPECT_EQ(dialog.size(), QSize(820, 540));

    QImage shot = dialog.grab().toImage();
    save(shot, QStringLiteral("settings-01-program.png"));
    EXPECT_GT(colourCount(shot), 20);
    EXPECT_TRUE(dialog.programPage->isVisible());
    EXPECT_TRUE(dialog.programPage->ui.item1Label->isVisible());

    // Selecting a tree item switches the page, as a click would. The wait runs the event loop, so
    // layout and painting are done before the grab.
    dialog.ui.trSettingItemTree->setCurrentItem(dialog.programRoot->child(1));
    QTest::qWait(100);
    save(dialog.grab().toImage(), QStringLiteral("settings-02-update.png"));
    EXPECT_TRUE(dialog.updatePage->ui.item1Button1->isChecked()) << "agreement 3 has bit 2";

    // The device half of the tree is reached through this button, so deviceRoot is checked only
    // after the click and before its children are used.
    QTest::mouseClick(dialog.ui.bDevice, Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_TRUE(dialog.deviceRoot);
    // The order must follow the children of deviceRoot, since the loop uses one index for both: i
    // = 2 selects child(2) and expects memoryPage. Pointers to members let one loop body check
    // pages held in different fields. The item name serves only as the trace text on failure.
    const struct
    {
        const char* item;
        SettingOpt* SettingView::*page;
        const char* file;
    } pages[] = {
        {"Camera", &SettingView::cameraPage, "settings-03-camera"},
        {"Battery Protection", &SettingView::batteryPage, "settings-04-battery"},
        {"Memory", &SettingView::memoryPage, "settings-05-memory"},
        {"Sensitive", &SettingView::sensitivePage, "settings-06-sensitive"},
        {"System", &SettingView::systemPage, "settings-07-system"},
    };
    for (int i = 0; i < int(std::size(pages)); ++i) {
        SCOPED_TRACE(pages[i].item);
        dialog.ui.trSettingItemTree->setCurrentItem(dialog.deviceRoot->child(i));
        QTest::qWait(100);
        SettingOpt* page = dialog.*(pages[i].page);
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->isVisible());
        // Every row that is not hidden by a rule is laid out inside the page area.
        for (QWidget* line : page->contentWidget->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^row\\d+$")),
                                                                        Qt::FindDirectChildrenOnly)) {
            // A row hidden by a rule has no meaningful geometry, so it would fail the size checks
            // below for no reason.
            if (line->isHidden())
                continue;
            // A row squeezed by the layout shows up as a height under 30, and one that runs past
            // the page's edge as a width above the page's.
            EXPECT_GE(line->height(), 30) << line->objectName().toStdString();
            EXPECT_LE(line->width(), page->width()) << line->objectName().toStdString();
        }
        shot = dialog.grab().toImage();
        save(shot, QString::fromLatin1(pages[i].file) + QStringLiteral(".png"));
        EXPECT_GT(colourCount(shot), 20);
        // Long pages scroll; the bottom shows too.
        QScrollBar* bar = page->scrollArea->verticalScrollBar();
        // The maximum is 0 when the whole page fits, so only pages that scroll get a second
        // picture, with "-end" in its name.
        if (bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            QTest::qWait(50);
            save(dialog.grab().toImage(), QString::fromLatin1(pages[i].file) + QStringLiteral("-end.png"));
        }
    }

    // A change shows the unsaved state.
    dialog.ui.trSettingItemTree->setCurrentItem(dialog.deviceRoot->child(0));
    QTest::qWait(50);
    // The first combo box with this name on the camera page will do; which setting it changes does
    // not matter.
    auto* combo = dialog.cameraPage->findChild<KivComboBox*>(QStringLiteral("comboBox"));
    ASSERT_TRUE(combo);
    // The new index must differ from the old one, or the combo box reports no change and the state
    // text stays as it was: 0 goes to 1, and 3 would go to 0.
    combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    QTest::qWait(50);
    EXPECT_EQ(dialog.ui.SettingState->text(), QStringLiteral("There are unsaved settings."));
    // The loop may have left this page scrolled to its end; the picture should show the top.
    dialog.cameraPage->scrollArea->verticalScrollBar()->setValue(0);
    QTest::qWait(50);
    save(dialog.grab().toImage(), QStringLiteral("settings-08-unsaved.png"));

    // The password row on the system page: masked, then revealed.
    dialog.ui.trSettingItemTree->setCurrentItem(dialog.deviceRoot->child(4));
    QTest::qWait(50);
    auto* reveal = dialog.systemPage->findChild<QPushButton*>(QStringLiteral("reveal"));
    ASSERT_TRUE(reveal);
    // The label is looked up through the button's parent, because other rows may have a child
    // named "label" too.
    auto* password = reveal->parentWidget()->findChild<QLabel*>(QStringLiteral("label"));
    // Checked before the click, so that the exact comparison after it proves the button did the
    // revealing.
    EXPECT_FALSE(password->text().contains(QStringLiteral("dash-")));
    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_EQ(password->text(), QStringLiteral("dash-km47av-2024"));
    QScrollBar* bar = dialog.systemPage->scrollArea->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(50);
    save(dialog.grab().toImage(), QStringLiteral("settings-09-password-shown.png"));
    dialog.close();

    // In Korean: menus, titles and choices from the settings description.
    QTranslator korean;
    ASSERT_TRUE(korean.load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/trans_ko.qm")));
    // Installed before the second dialog is constructed, so its texts are looked up in Korean from
    // the start.
    QApplication::installTranslator(&korean);
    {
        // The inner block destroys this dialog before the translator is removed, so it is never
        // retranslated while the test ends.
        SettingView translated(nullptr);
        translated.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&translated));
        QTest::mouseClick(translated.ui.bDevice, Qt::LeftButton);
        QTest::qWait(100);
        ASSERT_TRUE(translated.cameraPage);
        EXPECT_EQ(translated.deviceRoot->child(0)->text(0), QStringLiteral("카메라"));
        auto* title = translated.cameraPage->findChild<QLabel*>(QStringLiteral("title0"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QStringLiteral("전방 해상도"));
        save(translated.grab().toImage(), QStringLiteral("settings-10-camera-korean.png"));
    }
    // The translator is application-wide; without this, code that runs later in the process could
    // still get Korean texts.
    QApplication::removeTranslator(&korean);
    // volumes is a local of this test, so it is destroyed only after the card has been closed.
    ConfigAccess::closeCard();
}

}  // namespace
