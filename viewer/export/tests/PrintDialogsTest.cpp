// The print channel choice and the print dialog: boxes by channel count,
// the flags and pictures handed on, the memo, the endings of both dialogs,
// the system print dialog cancelled or accepted on a printer that cannot
// start, and the release of both through one owner.

#include "PlayerInterface.h"
#include "PreviewPrint.h"
#include "PrintChannelSelectView.h"
#include "PrintChannelSelectViewForm.h"
#include "PrintTestSupport.h"
#include "PrintView.h"
#include "PrintViewForm.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// What reached the print dialog while it ran.
struct Seen
{
    int runs = 0;
    int count = -1;
    QImage scenes[5];
    QImage map;
    QString preview;
};

class PrintDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int k = 0; k < 6; ++k)
            pictures[k] = solid(QSize(64 + 16 * k, 36), k == 0 ? mapColour() : channelColour(k - 1));
    }
    void TearDown() override
    {
        SettingInfo::translator->load(QString());
        PlayerInterface::playInfo = PlayInfo();
        PlayerInterface::viewInfo = ViewInfo();
    }

    // Runs the choice as the main window does, with the boxes ticked as
    // given, OK pressed and the print dialog closed by its Cancel.
    Seen runChoice(int channels, const QList<int>& ticked, QStringList* messages = nullptr)
    {
        PlayerInterface::viewInfo.channelCount = channels;
        Seen seen;
        PrintChannelSelectView dialog(nullptr);
        dialog.setImage(pictures);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy relayed(&dialog, &PrintChannelSelectView::finishedPrintView);
        bool pressed = false;
        ModalAnswerer answer([&](QWidget* modal) {
            if (modal == &dialog && !pressed) {
                pressed = true;
                for (int k = 0; k < 5; ++k)
                    dialog.form().item[k]->setChecked(ticked.contains(k + 1));
                dialog.form().bOk->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (messages)
                    *messages << box->text();
                box->accept();
                dialog.close();
            } else if (auto* print = qobject_cast<PrintView*>(modal)) {
                ++seen.runs;
                seen.count = print->count();
                for (int k = 0; k < 5; ++k)
                    seen.scenes[k] = print->form().Preview->scene(k);
                seen.map = print->form().Preview->map();
                print->form().bCancel->click();
            }
        });
        dialog.exec();
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.value(0).value(0).toInt(), 0);
        EXPECT_EQ(relayed.count(), 0);
        return seen;
    }

    QImage pictures[6];
};

TEST_F(PrintDialogs, BoxesFollowTheChannelCount)
{
    for (int channels = 0; channels <= 6; ++channels) {
        SCOPED_TRACE(channels);
        PlayerInterface::viewInfo.channelCount = channels;
        PrintChannelSelectView dialog(nullptr);
        dialog.setImage(pictures);
        dialog.show();
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(dialog.form().item[k]->isVisible(), k < channels) << "box " << k + 1;
            EXPECT_TRUE(dialog.form().item[k]->isChecked());
        }
    }
}

// Tracks 4 and 5 of a five-track recording have no player and so no
// picture: only the three with one are offered and printed.
TEST_F(PrintDialogs, OnlyChannelsWithAPictureAreOffered)
{
    pictures[4] = QImage();
    pictures[5] = QImage();
    PlayerInterface::viewInfo.channelCount = 5;
    {
        PrintChannelSelectView dialog(nullptr);
        dialog.setImage(pictures);
        dialog.show();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(dialog.form().item[k]->isVisible(), k < 3) << "box " << k + 1;
    }
    const Seen seen = runChoice(5, {1, 2, 3, 4, 5});
    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen.scenes[i], pictures[i + 1]) << "slot " << i;
}

// The chosen channels reach the print dialog in channel order, with the
// map; a sixth channel cannot be chosen.
TEST_F(PrintDialogs, ChosenChannelsReachThePrintDialog)
{
    struct Case { const char* name; int channels; QList<int> ticked; QList<int> shown; } const cases[] = {
        {"two of two", 2, {1, 2}, {1, 2}},
        {"second of three", 3, {2}, {2}},
        {"second and fourth", 4, {2, 4}, {2, 4}},
        {"all five", 5, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"six tracks", 6, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = runChoice(c.channels, c.ticked);
        ASSERT_EQ(seen.runs, 1);
        EXPECT_EQ(seen.count, c.shown.size());
        for (int i = 0; i < 5; ++i) {
            if (i < c.shown.size())
                EXPECT_EQ(seen.scenes[i], pictures[c.shown[i]]) << "slot " << i;
            else
                EXPECT_TRUE(seen.scenes[i].isNull()) << "slot " << i;
        }
        EXPECT_EQ(seen.map, pictures[0]);
    }
}

TEST_F(PrintDialogs, NothingChosenKeepsTheChoiceOpen)
{
    for (int channels : {0, 3}) {
        SCOPED_TRACE(channels);
        QStringList messages;
        const Seen seen = runChoice(channels, {}, &messages);
        EXPECT_EQ(seen.runs, 0);
        EXPECT_EQ(messages, QStringList({"There is not selected channel!"}));
        EXPECT_TRUE(ViewerTestEnv::logLines().last().endsWith(":: [e] There is not selected channel!"));
    }

    // After the message the user ticks a box again and the print dialog opens.
    PlayerInterface::viewInfo.channelCount = 2;
    PrintChannelSelectView dialog(nullptr);
    dialog.setImage(pictures);
    int step = 0;
    int printed = 0;
    ModalAnswerer answer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        } else if (auto* print = qobject_cast<PrintView*>(modal)) {
            printed = print->count();
            print->close();
        } else if (modal == &dialog && step++ == 0) {
            dialog.form().item[0]->setChecked(false);
            dialog.form().item[1]->setChecked(false);
            dialog.form().bOk->click();
            // Back from the message: still open, choice unchanged.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.form().item[1]->isChecked());
            dialog.form().item[1]->setChecked(true);
            dialog.form().bOk->click();
        }
    });
    dialog.exec();
    EXPECT_EQ(printed, 1);
}

// Cancel, the close button, Escape and the end of the print dialog all end
// the choice with finished(0).
TEST_F(PrintDialogs, EveryWayOutEndsRejected)
{
    PlayerInterface::viewInfo.channelCount = 2;
    const std::function<void(PrintChannelSelectView&)> ways[] = {
        [](PrintChannelSelectView& d) { d.form().bCancel->click(); },
        [](PrintChannelSelectView& d) { d.form().bClose->click(); },
        [](PrintChannelSelectView& d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &escape);
        },
    };
    for (const auto& way : ways) {
        PrintChannelSelectView dialog(nullptr);
        dialog.setImage(pictures);
        QSignalSpy finished(&dialog, &QDialog::finished);
        ModalAnswerer answer([&](QWidget* modal) {
            if (modal == &dialog)
                way(dialog);
        });
        EXPECT_EQ(dialog.exec(), 0);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(dialog.printView(), nullptr);
    }
}

// The main window's way: created on the heap, released with deleteLater on
// finished(int), which comes from inside the dialog's own handler; the
// print dialog goes with it, once.
TEST_F(PrintDialogs, ReleasedOnceThroughItsOwner)
{
    PlayerInterface::viewInfo.channelCount = 1;
    QWidget window;
    QPointer<PrintChannelSelectView> choice = new PrintChannelSelectView(&window);
    QObject::connect(choice.data(), &QDialog::finished, choice.data(), &QObject::deleteLater);
    choice->setImage(pictures);
    QPointer<PrintView> print;
    ModalAnswerer answer([&](QWidget* modal) {
        if (modal == choice)
            choice->form().bOk->click();
        else if ((print = qobject_cast<PrintView*>(modal)))
            print->form().bClose->click();
    });
    choice->exec();
    ASSERT_FALSE(choice.isNull()) << "freed inside its own handler";
    ASSERT_FALSE(print.isNull());
    EXPECT_EQ(print->parent(), &window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(choice.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(print.isNull());
    EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());
}

// The choice translates its texts on every show; the print dialog keeps
// those of its construction.
TEST_F(PrintDialogs, ShownAgainAfterALanguageChange)
{
    PlayerInterface::viewInfo.channelCount = 1;
    PrintChannelSelectView choice(nullptr);
    choice.setImage(pictures);
    PrintView view(nullptr);
    choice.show();
    EXPECT_EQ(choice.form().DlgName->text(), "Select Print Channel");
    EXPECT_EQ(choice.form().item[0]->text(), "Channel 1");
    choice.hide();
    ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                              + QStringLiteral("/translation/trans_ko.qm")));
    choice.show();
    EXPECT_EQ(choice.form().DlgName->text(), QString::fromUtf8("인쇄할 채널 선택"));
    EXPECT_EQ(choice.form().bOk->text(), QString::fromUtf8("확인"));
    view.show();
    EXPECT_EQ(view.form().DlgName->text(), "Print Preview");
    EXPECT_EQ(PrintView(nullptr).form().bPrint->text(), QString::fromUtf8("인쇄"));
}

class PrintViewTest : public PrintDialogs
{
protected:
    void fill(PrintView& view, int count)
    {
        bool flags[5] = {};
        for (int k = 0; k < count; ++k)
            flags[k] = true;
        view.setChannelShow(flags);
        view.setMapImage(pictures[0]);
        view.setSceneImage(pictures + 1);
    }
};

// Typed text reaches preview and paper only through bInputMemo; a new
// channel choice empties it again.
TEST_F(PrintViewTest, MemoAppliesOnlyWhenAsked)
{
    PrintView view(nullptr);
    fill(view, 2);
    const PrintViewForm& ui = view.form();
    ui.tMemo->setPlainText(QStringLiteral("typed"));
    EXPECT_TRUE(view.printedMemo().isEmpty());
    EXPECT_TRUE(ui.Preview->wrappedMemo().isEmpty());

    const QString long41(41, QLatin1Char('m'));
    ui.tMemo->setPlainText(long41);
    ui.bInputMemo->click();
    const QString wrapped = QLatin1Char('\n') + QString(40, QLatin1Char('m')) + QStringLiteral("\nm");
    EXPECT_EQ(view.printedMemo(), wrapped);
    EXPECT_EQ(ui.Preview->wrappedMemo(), wrapped);
    ui.bInputMemo->click();
    EXPECT_EQ(view.printedMemo(), wrapped);

    ui.tMemo->clear();
    ui.bInputMemo->click();
    EXPECT_EQ(view.printedMemo(), "\n");

    fill(view, 1);
    EXPECT_TRUE(view.printedMemo().isEmpty());
    EXPECT_TRUE(ui.tMemo->toPlainText().isEmpty());
    EXPECT_TRUE(ui.Preview->wrappedMemo().isEmpty());
    EXPECT_EQ(view.count(), 1);
}

// A cancelled system print dialog prints nothing and leaves the dialog
// open; a printer that cannot start is reported and the dialog stays.
TEST_F(PrintViewTest, PrintRunsThatPrintNothing)
{
    PrintView view(nullptr);
    fill(view, 2);
    QSignalSpy finished(&view, &QDialog::finished);
    QStringList messages;
    int printDialogs = 0;
    int step = 0;
    ModalAnswerer answer([&](QWidget* modal) {
        if (auto* system = qobject_cast<QPrintDialog*>(modal)) {
            ++printDialogs;
            if (printDialogs == 1) {
                system->reject();
            } else {
                // Accepted with a file in a folder that does not exist.
                system->printer()->setOutputFormat(QPrinter::PdfFormat);
                system->printer()->setOutputFileName(QStringLiteral("/nonexistent-folder/report.pdf"));
                system->done(QDialog::Accepted);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->accept();
        } else if (modal == &view) {
            if (step++ < 2)
                view.form().bPrint->click();
            else
                view.form().bCancel->click();
        }
    });
    view.exec();
    EXPECT_EQ(printDialogs, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The report could not be printed."));
    // Only Cancel ended it.
    EXPECT_EQ(finished.count(), 1);
}

// A damaged description hides and disables the whole dialog; Escape
// still closes it.
TEST_F(PrintViewTest, MissingDescription)
{
    TestResources resources;
    resources.writeJson(QStringLiteral("PrintView"), "{ not json");
    resources.writeJson(QStringLiteral("PrintChannelSelectView"), "");
    PrintView view(nullptr);
    EXPECT_TRUE(view.form().centralWidget->isHidden());
    EXPECT_FALSE(view.form().centralWidget->isEnabled());
    PlayerInterface::viewInfo.channelCount = 2;
    PrintChannelSelectView choice(nullptr);
    choice.setImage(pictures);
    EXPECT_FALSE(choice.form().centralWidget->isEnabled());
    QTimer::singleShot(50, &view, [&view] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &escape);
    });
    EXPECT_EQ(view.exec(), 0);
}

}  // namespace
