// The About and language dialogs and the main window as a person sees them
// in each language, on a private X server.  Screenshots are kept in
// $HMX_SHOT_DIR when it is set.

#include "AboutView.h"
#include "AboutViewForm.h"
#include "LanguageView.h"
#include "LanguageViewForm.h"
#include "MainWindow.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ScreenShots;

using namespace WindowTestSupport;

// The code only names traces and screenshots; the index is what the program works with: it picks
// the translation file and is stored as the language setting.
struct Language
{
    int index;
    const char* code;
};
// Index and array position are the same here. The tests below treat index 2 as the right-to-left
// language and indexes under 2 as the ones the combo box lists.
const Language kLanguages[] = {{0, "en"}, {1, "ko"}, {2, "he"}};

// Reloads the one translator shared by the process: it is taken out, filled with the other file
// and put in again. Installing it makes Qt send the language change event.
void installLanguage(int index)
{
    QApplication::removeTranslator(SettingInfo::translator);
    SettingInfo::translator->load(SettingInfo::resourcePath() + LanguageView::translationFile(index));
    QApplication::installTranslator(SettingInfo::translator);
    // Keeps the stored index in step with the installed translator.
    SettingInfo::SettingValue::language = index;
}

// Runs act once the modal dialog of the window is on screen.
void whenShown(QWidget* window, const std::function<QDialog*()>& dialog,
               const std::function<void(QDialog*)>& act)
{
    // A modal dialog holds its opener in a nested event loop, so this must be queued before the
    // dialog is opened; the zero timer then fires inside that loop. Capturing by value copies both
    // functions, as the caller's temporaries are gone by then.
    QTimer::singleShot(0, window, [=] {
        // Asked for only now: the window has no dialog to give when the timer is set.
        QDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        settle();
        act(d);
        // act may have closed the dialog itself, for instance by clicking its OK button. Otherwise
        // it is closed here, so that the opening call can return.
        if (d->isVisible())
            d->close();
    });
}

class ProgramDialogsX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        resetStore();
    }
    void TearDown() override
    {
        // The translator and the language index outlive the test, so English is put back for the
        // next one.
        installLanguage(0);
        resetShared();
    }
};

TEST_F(ProgramDialogsX11, EachLanguageOnScreen)
{
    // Kept outside the loop because the captions are compared after all three windows are gone.
    QImage updateButtons[3];
    QImage fileListButtons[3];
    QImage languageTitles[3];
    for (int i = 0; i < 3; ++i) {
        const Language& lang = kLanguages[i];
        SCOPED_TRACE(lang.code);
        // Installed before the window is made, so its captions are in this language from the
        // start.
        installLanguage(lang.index);
        std::unique_ptr<MainWindow> window(makeWindow());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle(600);
        keep(onScreen(window.get()), QStringLiteral("mainwindow-%1").arg(QLatin1String(lang.code)));
        fileListButtons[i] = onScreen(window->ui.bFilelist);
        // A lower bound on bright pixels shows that something was drawn, not that the words are
        // right.
        EXPECT_GT(brightPixels(fileListButtons[i]), 20);

        // Capturing by reference works because the function runs during openAboutDlg below, while
        // i, lang and the arrays are still alive.
        whenShown(window.get(), [&] { return window->aboutDlg; }, [&](QDialog* d) {
            auto* about = static_cast<AboutView*>(d);
            const AboutViewForm& f = about->form();
            const QImage info = onScreen(about);
            keep(info, QStringLiteral("about-%1-info").arg(QLatin1String(lang.code)));
            // The logo and the program text are drawn.
            EXPECT_GT(brightPixels(onScreen(f.logo)), 200);
            EXPECT_GT(brightPixels(onScreen(f.teProgramInfo)), 200);
            updateButtons[i] = onScreen(f.bCheckUpdate);
            EXPECT_GT(brightPixels(updateButtons[i]), 30);
            QTest::mouseClick(f.bCopyrightInfo, Qt::LeftButton);
            settle();
            const QImage copyright = onScreen(about);
            keep(copyright, QStringLiteral("about-%1-copyright").arg(QLatin1String(lang.code)));
            const QImage copyrightPage = onScreen(f.teCopyright);
            EXPECT_GT(brightPixels(copyrightPage), 300);
            QTest::mouseClick(f.bShortCutInfo, Qt::LeftButton);
            settle();
            keep(onScreen(about), QStringLiteral("about-%1-shortcut").arg(QLatin1String(lang.code)));
            const QImage shortcutPage = onScreen(f.teShortcut);
            EXPECT_GT(brightPixels(shortcutPage), 300);
            // Both pages pass the brightness check, so this tells them apart as two different
            // pictures.
            EXPECT_NE(shortcutPage, copyrightPage);
        });
        window->openAboutDlg();

        whenShown(window.get(), [&] { return window->languageDlg; }, [&](QDialog* d) {
            auto* dialog = static_cast<LanguageView*>(d);
            const QImage shot = onScreen(dialog);
            keep(shot, QStringLiteral("language-%1").arg(QLatin1String(lang.code)));
            languageTitles[i] = onScreen(dialog->form().DlgName);
            EXPECT_GT(brightPixels(languageTitles[i]), 30);
            EXPECT_GT(brightPixels(onScreen(dialog->form().bOk)), 10);
            // English and Korean are listed; Hebrew shows an empty choice.
            if (lang.index < 2) {
                EXPECT_GT(brightPixels(onScreen(dialog->form().comboLanguage)), 20);
            }
            EXPECT_EQ(dialog->layoutDirection(), lang.index == 2 ? Qt::RightToLeft : Qt::LeftToRight);
        });
        window->openLangaugeDlg();
        // Objects handed to deleteLater wait for an event loop that the test body does not return
        // to, so they are deleted here, before the window goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each language draws its own captions.
    for (int i = 0; i < 3; ++i) {
        // Pairs 0 with 1, 1 with 2 and 2 with 0, so all three pairs are compared.
        const int j = (i + 1) % 3;
        EXPECT_NE(updateButtons[i], updateButtons[j]) << i;
        EXPECT_NE(fileListButtons[i], fileListButtons[j]) << i;
        EXPECT_NE(languageTitles[i], languageTitles[j]) << i;
    }
}

// Switching from English to Korean in the running window: the window on
// screen shows the new captions at once.
TEST_F(ProgramDialogsX11, SwitchRepaintsTheOpenWindow)
{
    installLanguage(0);
    std::unique_ptr<MainWindow> window(makeWindow());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle(600);
    const QImage before = onScreen(window->ui.bFilelist);
    whenShown(window.get(), [&] { return window->languageDlg; }, [&](QDialog* d) {
        auto* dialog = static_cast<LanguageView*>(d);
        // Entry 1 of the combo box is Korean, the same number as in kLanguages.
        dialog->form().comboLanguage->setCurrentIndex(1);
        settle();
        keep(onScreen(dialog), QStringLiteral("language-en-korean-chosen"));
        QTest::mouseClick(dialog->form().bOk, Qt::LeftButton);
    });
    window->openLangaugeDlg();
    settle(400);
    keep(onScreen(window.get()), QStringLiteral("mainwindow-after-switch-ko"));
    // The pixels show that the button was repainted, the text that it now carries the Korean
    // caption.
    EXPECT_NE(onScreen(window->ui.bFilelist), before);
    EXPECT_EQ(window->ui.bFilelist->text(), QString::fromUtf8("파일 목록"));
}

}  // namespace
