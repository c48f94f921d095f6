// The language dialog over an open main window: the list, the switch that
// retranslates every open form, the cases that change nothing, the layout
// direction that follows the language and the language stored at exit.

#include "KivShortcutTable.h"
#include "KivShortcutTableForm.h"
#include "LanguageView.h"
#include "LanguageViewForm.h"
#include "MainWindow.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "SubPlayerWindow.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace WindowTestSupport;

void installLanguage(int index)
{
    QApplication::removeTranslator(SettingInfo::translator);
    const QString file = LanguageView::translationFile(index);
    SettingInfo::translator->load(file.isEmpty() ? QString() : SettingInfo::resourcePath() + file);
    QApplication::installTranslator(SettingInfo::translator);
    SettingInfo::SettingValue::language = index;
}

class LanguageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        resetStore();
        installLanguage(0);
    }
    void TearDown() override
    {
        installLanguage(0);
        resetShared();
    }

    // Opens the window's language dialog and runs act inside its modal run;
    // returns the dialog as act saw it.
    static void whileOpen(MainWindow* window, const std::function<void(LanguageView*)>& act)
    {
        QTimer::singleShot(0, window, [window, act] {
            LanguageView* dialog = window->languageDlg;
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            // Whatever act did, the modal run ends here.
            if (window->languageDlg == dialog && dialog->isVisible())
                dialog->close();
        });
        window->openLangaugeDlg();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void choose(LanguageView* dialog, int index)
    {
        dialog->form().comboLanguage->setCurrentIndex(index);
        QTest::mouseClick(dialog->form().bOk, Qt::LeftButton);
    }
};

QString toolTip(MainWindow* window, int column)
{
    QWidget* cell = window->ui.shortcutTable->cellWidget(0, column);
    return cell ? cell->toolTip() : QString();
}

TEST_F(LanguageViewTest, ListOffersEnglishAndKoreanWithTheirOwnLook)
{
    SettingInfo::SettingValue::language = 1;
    LanguageView dialog(nullptr);
    QComboBox* list = dialog.form().comboLanguage;
    EXPECT_EQ(dialog.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("English "));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Korean "));
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(LanguageView::i_Language, 1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(list->itemData(k, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        EXPECT_EQ(list->itemData(k, Qt::ForegroundRole).value<QColor>(), QColor(QStringLiteral("#FFFFFF")));
        const QFont font = list->itemData(k, Qt::FontRole).value<QFont>();
        EXPECT_EQ(font.family(), QStringLiteral("Noto Sans CJK KR"));
        EXPECT_EQ(font.weight(), 63);
        EXPECT_EQ(font.pixelSize(), 12);
    }
}

TEST_F(LanguageViewTest, PressingInsideTheTitleDoesNotMoveIt)
{
    LanguageView dialog(nullptr);
    dialog.move(100, 100);
    dialog.show();
    const QPoint title = dialog.form().DlgName->geometry().center();
    const struct
    {
        QEvent::Type type;
        QPoint at;
        Qt::MouseButtons held;
    } events[] = {
        {QEvent::MouseButtonPress, title, Qt::LeftButton},
        {QEvent::MouseMove, title + QPoint(40, 30), Qt::LeftButton},
        {QEvent::MouseButtonRelease, title + QPoint(40, 30), Qt::NoButton},
    };
    for (const auto& e : events) {
        QMouseEvent event(e.type, e.at, e.at, dialog.pos() + e.at, Qt::LeftButton, e.held, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
        EXPECT_EQ(dialog.pos(), QPoint(100, 100));
    }
}

// Texts of the open forms that a switch must reach, per language.
struct LanguageTexts
{
    int index;
    const char* name;
    const char* fileList;   // main window button
    const char* language;   // shortcut bar tool tip
    const char* front;      // channel label
    const char* dialogOk;   // the dialog's own button at its next show
};
const LanguageTexts kTexts[] = {
    {0, "English", "File list", "Language", "Front", "OK"},
    {1, "Korean", "파일 목록", "언어", "전방", "확인"},
    {2, "Hebrew", "רשימת קבצים", "שפה", "קדמי", "אישור"},
};

void expectTexts(MainWindow* window, const LanguageTexts& t)
{
    SCOPED_TRACE(t.name);
    EXPECT_EQ(window->ui.bFilelist->text(), QString::fromUtf8(t.fileList));
    EXPECT_EQ(toolTip(window, 3), QString::fromUtf8(t.language));
    EXPECT_EQ(window->channelNames[0], QString::fromUtf8(t.front));
}

TEST_F(LanguageViewTest, SwitchRetranslatesEveryOpenForm)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    expectTexts(window.get(), kTexts[0]);

    // English to Korean and back, through the list.
    for (int target : {1, 0, 1}) {
        const LanguageTexts& t = kTexts[target];
        SCOPED_TRACE(t.name);
        int relayed = 0;
        const auto relay = QObject::connect(window.get(), &MainWindow::onSendChangeLanguage, [&] {
            ++relayed;
            // Every panel follows within the emission, before the dialog closes.
            EXPECT_TRUE(window->languageDlg && window->languageDlg->isVisible());
        });
        bool closed = false;
        whileOpen(window.get(), [&](LanguageView* dialog) {
            choose(dialog, target);
            closed = !dialog->isVisible();
        });
        QObject::disconnect(relay);
        EXPECT_EQ(relayed, 1);
        EXPECT_TRUE(closed);
        EXPECT_EQ(SettingInfo::SettingValue::language, target);
        expectTexts(window.get(), t);
        EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(window->languageDlg, nullptr);

        // Opened again: the new language is current, and its own texts are
        // in it.
        whileOpen(window.get(), [&](LanguageView* dialog) {
            EXPECT_EQ(dialog->form().comboLanguage->currentIndex(), target);
            EXPECT_EQ(dialog->form().bOk->text(), QString::fromUtf8(t.dialogOk));
        });
    }
}

// The tips of the surfaces' scene widgets (which cover the surfaces, so
// theirs are the tips the user sees) follow only while a recording plays or
// is paused, and only on the surfaces the recording's channels fill.
TEST_F(LanguageViewTest, SceneToolTipsFollowWhilePlaying)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    window->show();
    window->onShowPlayWindow(3);
    ASSERT_TRUE(window->ui.subPlayerWindow1->isVisible());
    ASSERT_TRUE(window->ui.subPlayerWindow2->isVisible());
    QWidget* const scenes[3] = {window->ui.playScreenView->sceneWidget, window->ui.subPlayerWindow1->sceneWidget,
                                window->ui.subPlayerWindow2->sceneWidget};
    for (QWidget* scene : scenes)
        ASSERT_NE(scene, nullptr);
    // The two rear channels as a swap during playback leaves them (each
    // recording itself starts in the canonical order).
    const int channels[3] = {0, 2, 1};
    std::copy(std::begin(channels), std::end(channels), PlayerInterface::viewInfo.screenChannel);

    struct Case
    {
        int state;
        int channelCount;
        int language;
        const char* tips[3];  // main surface, sub surface 1, sub surface 2
    } cases[] = {
        // Nothing plays: the tips of the hand-over stay.
        {PlayState::Idle, 3, 1, {"Front Scene", "Rear Scene1", "Rear Scene2"}},
        {PlayState::Playing, 3, 0, {"Front Scene", "Rear Scene2", "Rear Scene1"}},
        {PlayState::Paused, 3, 1, {"전방 화면", "후방 화면2", "후방 화면1"}},
        {PlayState::Ready, 3, 0, {"전방 화면", "후방 화면2", "후방 화면1"}},  // left as they were
        {PlayState::Playing, 3, 1, {"전방 화면", "후방 화면2", "후방 화면1"}},
        // Fewer channels: the floating windows beyond them show nothing.
        {PlayState::Playing, 2, 0, {"Front Scene", "Rear Scene2", "후방 화면1"}},
        {PlayState::Playing, 1, 1, {"전방 화면", "Rear Scene2", "후방 화면1"}},
        {PlayState::Playing, 0, 0, {"전방 화면", "Rear Scene2", "후방 화면1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " channels " << c.channelCount << " language "
                                        << c.language);
        PlayerInterface::playInfo.state = c.state;
        PlayerInterface::viewInfo.channelCount = c.channelCount;
        whileOpen(window.get(), [&](LanguageView* dialog) { choose(dialog, c.language); });
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(scenes[k]->toolTip(), QString::fromUtf8(c.tips[k])) << "surface " << k;
        EXPECT_EQ(window->ui.subInfo1->text(), c.language == 1 ? QString::fromUtf8("카메라 2") : QStringLiteral("CAM 2"));
    }
}

TEST_F(LanguageViewTest, HebrewFromTheStoreLaysOutRightToLeft)
{
    installLanguage(2);
    std::unique_ptr<MainWindow> window(makeWindow());
    expectTexts(window.get(), kTexts[2]);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);

    // The list has no Hebrew: it opens with nothing chosen, and OK then
    // changes nothing and stores nothing.
    whileOpen(window.get(), [&](LanguageView* dialog) {
        EXPECT_EQ(dialog->form().comboLanguage->currentIndex(), -1);
        EXPECT_EQ(dialog->form().bOk->text(), QString::fromUtf8(kTexts[2].dialogOk));
        EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
        QTest::mouseClick(dialog->form().bOk, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(LanguageView::i_Language, 2);
    });
    EXPECT_EQ(SettingInfo::SettingValue::language, 2);
    expectTexts(window.get(), kTexts[2]);

    // Choosing English switches normally and turns the layout round.
    whileOpen(window.get(), [&](LanguageView* dialog) { choose(dialog, 0); });
    EXPECT_EQ(SettingInfo::SettingValue::language, 0);
    expectTexts(window.get(), kTexts[0]);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
}

TEST_F(LanguageViewTest, TheActiveLanguageCancelAndCloseChangeNothing)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    int relayed = 0;
    QObject::connect(window.get(), &MainWindow::onSendChangeLanguage, [&] { ++relayed; });
    const QTranslator* before = SettingInfo::translator;

    whileOpen(window.get(), [&](LanguageView* dialog) {
        QTest::mouseClick(dialog->form().bOk, Qt::LeftButton);  // still English
        EXPECT_TRUE(dialog->isVisible());
        dialog->form().comboLanguage->setCurrentIndex(1);
        QTest::mouseClick(dialog->form().bCancel, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    whileOpen(window.get(), [&](LanguageView* dialog) {
        dialog->form().comboLanguage->setCurrentIndex(1);
        QTest::mouseClick(dialog->form().bClose, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    whileOpen(window.get(), [&](LanguageView* dialog) {
        dialog->form().comboLanguage->setCurrentIndex(1);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(relayed, 0);
    EXPECT_EQ(SettingInfo::translator, before);
    EXPECT_EQ(SettingInfo::SettingValue::language, 0);
    expectTexts(window.get(), kTexts[0]);
}

TEST_F(LanguageViewTest, TheChosenLanguageIsStoredAtExit)
{
    struct Case
    {
        int start;
        int choose;  // -1: OK with nothing chosen
        int stored;
    } cases[] = {{0, 1, 1}, {1, 0, 0}, {2, -1, 2}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.choose);
        resetStore();
        installLanguage(c.start);
        std::unique_ptr<MainWindow> window(makeWindow());
        whileOpen(window.get(), [&](LanguageView* dialog) { choose(dialog, c.choose); });
        window.reset();
        EXPECT_EQ(onDisk(QStringLiteral("language")).toInt(), c.stored);
        EXPECT_TRUE(onDiskContains(QStringLiteral("language")));
    }
}

}  // namespace
