// The wait dialog of a card format on a real X server: it shows above the
// settings dialog, modal, while the worker runs, and is gone when the run
// has ended.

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

TEST(CardFormatX11Test, TheWaitDialogShowsWhileTheCardIsFormattedAndGoesAway)
{
    WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
    ConfigAccess::closeCard();
    PlayerInterface::playInfo.state = PlayState::Idle;
    OpenedCard card;
    if (card.open().isEmpty())
        GTEST_SKIP() << "cannot mount a card: " << card.why.toStdString();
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

}  // namespace
