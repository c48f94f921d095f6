// The wait dialog of a card format and of a device reset on a real X
// server: it shows above the settings dialog, modal, while the card is
// worked on, and is gone when the work has ended.

#include "ConfigAccess.h"
#include "FormatTestSupport.h"
#include "KivToggleButton.h"
#include "PlayerInterface.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingView.h"
#include "WaitAlertView.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace FormatTestSupport;

QList<WaitAlertView*> waitDialogs()
{
    QList<WaitAlertView*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<WaitAlertView*>(w))
            found << wait;
    return found;
}

class CardFormatX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        ConfigAccess::closeCard();
        PlayerInterface::playInfo.state = PlayState::Idle;
    }
    void TearDown() override { ConfigAccess::closeCard(); }

    OpenedCard card;
};

#define OPEN_CARD()                                                          \
    do {                                                                     \
        if (card.open().isEmpty())                                           \
            GTEST_SKIP() << "cannot mount a card: " << card.why.toStdString(); \
    } while (0)

TEST_F(CardFormatX11Test, TheWaitDialogShowsWhileTheCardIsFormattedAndGoesAway)
{
    OPEN_CARD();
    ASSERT_TRUE(writeFile(card.card + QStringLiteral("/DCIM/rec.mp4"), "recording"));

    SettingView dialog(nullptr);
    // Long enough for the looks below on a loaded machine (up to 3.4 s).
    dialog.cardConfig.formatPauses = {6000, 500, 0};
    dialog.show();
    dialog.ui.bDevice->click();
    ScreenShots::settle(300);
    SettingOpt::Rows& rows = dialog.partList[dialog.getIndexNum(QStringLiteral("Camera"))].rows;
    int bitrate = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == QLatin1String("Video Bitrate"))
            bitrate = i;
    ASSERT_GE(bitrate, 0);
    QWidget* line = dialog.cameraPage->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(bitrate));
    ASSERT_TRUE(line);
    auto* choice = line->findChild<KivToggleButton*>(QStringLiteral("button") + QString::number(rows[bitrate].value == 2 ? 0 : 2));
    ASSERT_TRUE(choice);

    Answers answers({true});
    choice->click();  // returns once the worker runs
    ASSERT_TRUE(dialog.cardConfig.formatWorker);
    ScreenShots::settle(400);
    const QList<WaitAlertView*> shown = waitDialogs();
    ASSERT_EQ(shown.size(), 1);
    QPointer<WaitAlertView> wait = shown.first();
    EXPECT_EQ(wait.data(), dialog.cardConfig.waitDialog);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(wait->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), wait.data()) << "it blocks the settings dialog beneath";
    EXPECT_TRUE(dialog.isVisible());
    // A loaded machine may paint it a little later than it maps it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(wait));
    QImage picture = ScreenShots::onScreen(wait);
    for (int tries = 0; tries < 30 && ScreenShots::brightPixels(picture) <= 50; ++tries) {
        ScreenShots::settle(100);
        ASSERT_FALSE(wait.isNull()) << "the format ended before its dialog was drawn";
        picture = ScreenShots::onScreen(wait);
    }
    ScreenShots::keep(picture, QStringLiteral("card-format-wait"));
    EXPECT_GT(ScreenShots::brightPixels(picture), 50) << "its text is drawn";
    // Escape does not dismiss it.
    ASSERT_FALSE(wait.isNull()) << "the format ended before Escape was tried";
    QTest::keyClick(wait, Qt::Key_Escape);
    EXPECT_TRUE(wait->isVisible());

    ASSERT_TRUE(waitForEnd(dialog.cardConfig));
    ScreenShots::settle(200);
    EXPECT_TRUE(wait.isNull()) << "closed and deleted";
    EXPECT_TRUE(waitDialogs().isEmpty());
    EXPECT_EQ(answers.texts.value(1), QStringLiteral("Complete!"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDir(card.card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("CONFIG")});
    ConfigAccess::closeCard();
}

// The device reset that keeps the memory layout only rewrites config.bin,
// which a card may take its time to sync: the wait dialog is drawn while
// the write is held.
TEST_F(CardFormatX11Test, TheWaitDialogShowsWhileTheDeviceIsReset)
{
    OPEN_CARD();
    // Memory Allocation at its initial value: no format follows.
    for (ConfigStruct& group : SettingInfo::configStructure)
        for (ConfigField& field : group.fields)
            if (field.name == QLatin1String("memoryAllocation"))
                field.value = 0;
    ASSERT_TRUE(ConfigAccess().writeMemory());

    SettingView dialog(nullptr);
    dialog.show();
    dialog.ui.bDevice->click();
    ScreenShots::settle(300);
    ASSERT_TRUE(dialog.systemPage);

    QImage picture;
    bool shown = false;
    HeldWrite held([&] {
        QPointer<WaitAlertView> wait = dialog.cardConfig.waitDialog;
        shown = waitDialogShown(dialog.cardConfig);
        if (!shown || !QTest::qWaitForWindowExposed(wait))
            return;
        picture = ScreenShots::onScreen(wait);
        for (int tries = 0; tries < 30 && ScreenShots::brightPixels(picture) <= 50 && wait; ++tries) {
            ScreenShots::settle(100);
            picture = ScreenShots::onScreen(wait);
        }
    }, 20000);
    Answers answers({true});
    emit dialog.systemPage->onSendDeviceFormat();

    EXPECT_EQ(held.held(), 1) << "config.bin is written while the event loop goes on";
    EXPECT_TRUE(shown) << "behind the wait dialog";
    ScreenShots::keep(picture, QStringLiteral("device-reset-wait"));
    EXPECT_GT(ScreenShots::brightPixels(picture), 50) << "its text is drawn";
    EXPECT_TRUE(waitDialogs().isEmpty()) << "closed and deleted";
    EXPECT_EQ(answers.texts.value(1), QStringLiteral("Complete!"));
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
