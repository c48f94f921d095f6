// The agreement and update dialogs on a private X server: what they show
// in each language.  Screenshots are kept in $HMX_SHOT_DIR when it is set.

#include "AgreementView.h"
#include "AgreementViewForm.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "UpdateView.h"
#include "UpdateViewForm.h"
#include "ViewerTestEnv.h"
#include "updateNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace ScreenShots;

// Pixels of the green of the main buttons and the ticked boxes.
int greenPixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The comparison adds 1 or 0. Green has to be bright and also lead the other channels:
            // (0, 160, 110) passes, while (130, 150, 100) fails because 150 is not above 130 + 40.
            // White and grey text never counts, as its channels are equal.
            n += c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 10;
        }
    return n;
}

struct Language
{
    const char* code;
    const char* file;
};
// The order matters: the loops use the index, neighbouring entries are compared with each other,
// and the update test switches its option off for entry 1.
const Language kLanguages[] = {{"en", "trans_en.qm"}, {"ko", "trans_ko.qm"}, {"he", "trans_he.qm"}};

class AgreementUpdateX11 : public testing::Test
{
protected:
    void TearDown() override { SettingInfo::translator->load(QString()); }

    static void load(const Language& lang)
    {
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/")
                                                  + QLatin1String(lang.file)));
    }
};

TEST_F(AgreementUpdateX11, AgreementDialogInEachLanguage)
{
    // Grabbed images are kept beyond the loop because each dialog is gone by the time the
    // languages are compared.
    QImage titles[3];
    for (int i = 0; i < 3; ++i) {
        const Language& lang = kLanguages[i];
        SCOPED_TRACE(lang.code);
        load(lang);
        AgreementView dialog;
        dialog.show();
        // Pixels are read back from the screen, so the window has to be exposed and its painting
        // settled first. The later settle() after unticking the box serves the same end.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        settle();
        const AgreementViewForm& ui = dialog.form();
        const QImage shot = onScreen(&dialog);
        keep(shot, QStringLiteral("agreement-%1").arg(lang.code));
        ASSERT_EQ(shot.size(), dialog.size());
        // Centred on the screen, its own background painted.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The distance is the sum of the horizontal and vertical offsets, so one pixel of rounding
        // on each axis is still accepted.
        EXPECT_LE((dialog.geometry().center() - screen.center()).manhattanLength(), 2);
        // Samples the middle of the fourth row from the bottom. The window is translucent, so this
        // colour appears only if the dialog paints its background itself.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 4), QColor("#232428"));
        titles[i] = onScreen(ui.DlgName);
        EXPECT_GT(brightPixels(titles[i]), 40);
        EXPECT_GT(brightPixels(onScreen(ui.teAgreementContext)), 400) << "policy text";
        // Both options ticked: the green indicator.
        EXPECT_GT(greenPixels(onScreen(ui.cAlwaysDownload)), 60);
        EXPECT_GT(greenPixels(onScreen(ui.cAutomaticSend)), 60);
        EXPECT_GT(greenPixels(onScreen(ui.bAgree)), 2000) << "agree button";
        EXPECT_GT(brightPixels(onScreen(ui.bCancel)), 20);
        ui.cAutomaticSend->setChecked(false);
        settle();
        // The limits lie far apart, above 60 when ticked and below 10 when not, so a few blended
        // edge pixels cannot blur the two states.
        EXPECT_LT(greenPixels(onScreen(ui.cAutomaticSend)), 10);
    }
    // Identical pictures would mean that a language was loaded without reaching the title.
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
}

TEST_F(AgreementUpdateX11, UpdateDialogInEachLanguage)
{
    QImage messages[3];
    for (int i = 0; i < 3; ++i) {
        const Language& lang = kLanguages[i];
        SCOPED_TRACE(lang.code);
        load(lang);
        // Off for the middle language only, so one run covers both states of the box.
        SettingInfo::SettingValue::alwaysDownload = i != 1;
        updateNetwork client;
        UpdateView dialog(&client, nullptr, false);
        dialog.setText(QStringLiteral("1.0.9"));
        dialog.move(300, 200);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        settle();
        const UpdateViewForm& ui = dialog.form();
        const QImage shot = onScreen(&dialog);
        keep(shot, QStringLiteral("update-%1").arg(lang.code));
        ASSERT_EQ(shot.size(), dialog.size());
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 4), QColor("#232428"));
        EXPECT_GT(brightPixels(onScreen(ui.DlgName)), 30);
        messages[i] = onScreen(ui.teUpdate);
        EXPECT_GT(brightPixels(messages[i]), 400);
        // Compares two truth values, so a green indicator with the option off fails just as a
        // missing one does with the option on.
        EXPECT_EQ(greenPixels(onScreen(ui.cAlwaysDownload)) > 60, i != 1) << "box follows the option";
        EXPECT_GT(greenPixels(onScreen(ui.bOk)), 2000);
        EXPECT_GT(brightPixels(onScreen(ui.bOk)), 20) << "Confirm caption";
    }
    EXPECT_NE(messages[0], messages[1]);
    EXPECT_NE(messages[1], messages[2]);
}

}  // namespace
