// The print path on a private X server: the channel choice and the print
// dialog in each language, and a whole print run through the system print
// dialog to a PDF file, checked with pdfinfo and pdftoppm.  Screenshots
// are kept in $HMX_SHOT_DIR when it is set.

#include "PlayerInterface.h"
#include "PreviewPrint.h"
#include "PrintChannelSelectView.h"
#include "PrintChannelSelectViewForm.h"
#include "PrintTestSupport.h"
#include "PrintView.h"
#include "PrintViewForm.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace printtest;
using namespace ScreenShots;

// speedUnit is left as ReportData initialises it, and setRecording passes that value on to the
// settings.
ReportData recording()
{
    ReportData d;
    d.fileName = QStringLiteral("20240305_091502_EVT.avi");
    d.configHeader = QStringLiteral("NEVKO-X3");
    d.latitude = QStringLiteral("-33.86880");
    d.longitude = QStringLiteral("151.20930");
    d.speed = QStringLiteral("57");
    d.gSensorX = QStringLiteral("0.010");
    d.gSensorY = QStringLiteral("-0.020");
    d.gSensorZ = QStringLiteral("1.000");
    return d;
}

// Runs each test on the same recording with three channels, although pictures exist for all five.
// The spare two let a test notice a channel that should not be offered or printed.
class PrintPathX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        setRecording(recording());
        PlayerInterface::viewInfo.channelCount = 3;
        pictures[0] = solid(QSize(800, 600), mapColour());
        // Index 0 is the map, so channel k sits at pictures[k] with channelColour(k - 1), and
        // pictures + 1 is the scene array whose slot 0 is channel 1.
        for (int k = 1; k < 6; ++k)
            pictures[k] = solid(QSize(640, 360), channelColour(k - 1));
    }
    void TearDown() override
    {
        // Loading an empty name discards the loaded translation. The translator and both records
        // are static, so without this a test would hand its language and channel count to the next
        // one.
        SettingInfo::translator->load(QString());
        PlayerInterface::playInfo = PlayInfo();
        PlayerInterface::viewInfo = ViewInfo();
    }
    QImage pictures[6];
};

// Three channels, the map and a memo, printed through the system print
// dialog to a file: one page, each picture where the report puts it.
TEST_F(PrintPathX11, ThreeChannelsMapAndMemoOnOnePage)
{
    // The folder and the PDF in it are removed when dir goes out of scope, so all checks on the
    // file belong inside this test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const QString memo = QStringLiteral("Rear bumper touched at the junction, no damage seen");
    PrintChannelSelectView choice(nullptr);
    choice.setImage(pictures);
    QSignalSpy finished(&choice, &QDialog::finished);
    QStringList messages;
    bool printed = false;
    bool sawSystemDialog = false;
    // Drives the whole run while choice.exec() blocks below. The windows arrive in the order
    // choice, print dialog, system dialog, and each branch ends by pressing what leads to the next
    // one.
    ModalAnswerer answer([&](QWidget* modal) {
        settle(200);
        if (modal == &choice) {
            choice.move(100, 100);
            settle(300);
            keep(onScreen(&choice), QStringLiteral("print-choice-3"));
            // Boxes count from 0: with three channels item[2] is the last one offered and item[3]
            // must stay hidden.
            EXPECT_TRUE(choice.form().item[2]->isVisible());
            EXPECT_FALSE(choice.form().item[3]->isVisible());
            choice.form().bOk->click();
        } else if (auto* view = qobject_cast<PrintView*>(modal)) {
            // The system dialog has been the last window seen by then, so a print dialog still
            // open comes here a second time. Closing it lets exec() return and the test fail
            // instead of hang.
            if (printed) {
                ADD_FAILURE() << "the print dialog stayed open after printing";
                view->close();
                return;
            }
            view->form().tMemo->setPlainText(memo);
            view->form().bInputMemo->click();
            view->move(100, 100);
            settle(300);
            const QImage preview = view->form().Preview->grab().toImage();
            keep(onScreen(view), QStringLiteral("print-view-3"));
            // The boxes are computed from the size actually grabbed, so the check holds for
            // whatever size the preview has.
            const ReportLayout l = ReportLayout::screen(preview.size(), false);
            for (int k = 0; k < 3; ++k)
                expectFilled(preview, l.pictures[k], channelColour(k), k);
            expectFilled(preview, l.map, mapColour(), -1);
            // Set before the click, because the system dialog runs while bPrint is still being
            // handled.
            printed = true;
            view->form().bPrint->click();
        } else if (auto* system = qobject_cast<QPrintDialog*>(modal)) {
            sawSystemDialog = true;
            keep(onScreen(system), QStringLiteral("print-system-dialog"));
            // These are object names inside Qt's own print dialog, not public API, so a change of
            // Qt version can break the lookup.
            auto* printers = system->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = system->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(printers && file) << "the print dialog has no printer list or file field";
            // findText gives -1 when no entry contains the text, which the assertion below catches
            // before the index is used.
            const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            ASSERT_GE(toFile, 0);
            printers->setCurrentIndex(toFile);
            file->setText(pdf);
            system->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Accepted so that the run can end, and kept so that the check after exec() can show
            // the text of an unexpected message.
            messages << box->text();
            box->accept();
        }
    });
    choice.exec();
    EXPECT_TRUE(sawSystemDialog);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(finished.count(), 1);
    // QFileInfo reports size 0 for a missing file, so this covers both no file and an empty one.
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(pdfPages(pdf), 1);

    const int dpi = QPrinter(QPrinter::ScreenResolution).resolution();
    const QImage page = pdfToImage(pdf, dpi);
    ASSERT_FALSE(page.isNull());
    keep(page, QStringLiteral("print-pdf-3"));
    // Layout and page image share one pixel scale because the layout is computed from the size of
    // the rendered page.
    const ReportLayout l = ReportLayout::page(page.size(), 3, pictures[0], pictures[2]);
    for (int k = 0; k < 3; ++k)
        expectFilled(page, l.pictures[k], channelColour(k), k);
    expectFilled(page, l.map, mapColour(), -1);
    EXPECT_TRUE(l.pictures[3].isNull());
    // Texts below the map, the memo under its rule.
    EXPECT_GT(darkPixels(page, QRect(l.textOrigin, QSize(l.map.width(), l.rows[4] + 10))), 300);
    // The strip starts 10 pixels below memoY, so a thin rule drawn at memoY does not count as memo
    // text.
    EXPECT_GT(darkPixels(page, QRect(l.textOrigin + QPoint(0, l.memoY + 10), QSize(l.map.width(), 30))), 50);
}

// One translation to show: code names the trace and the screenshots, file is the .qm to load.
struct Language
{
    const char* code;
    const char* file;
};
// The test below has its count of three written into the titles array and the loop, so a new entry
// needs both changed.
const Language kLanguages[] = {{"en", "trans_en.qm"}, {"ko", "trans_ko.qm"}, {"he", "trans_he.qm"}};

// Both dialogs as a person sees them in each language.
TEST_F(PrintPathX11, BothDialogsInEachLanguage)
{
    QImage titles[3];
    for (int i = 0; i < 3; ++i) {
        const Language& lang = kLanguages[i];
        SCOPED_TRACE(lang.code);
        // Must come before the dialogs are built, because PrintView keeps the texts of its
        // construction. Each load replaces the language of the previous round.
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(lang.file)));
        PrintChannelSelectView choice(nullptr);
        choice.setImage(pictures);
        choice.move(100, 100);
        choice.show();
        // show() returns before the X server has put the window up; a grab taken too early would
        // miss it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&choice));
        settle();
        const QImage shot = onScreen(&choice);
        keep(shot, QStringLiteral("print-choice-%1").arg(lang.code));
        // A point 5 pixels in from the lower left corner, (5, 395) in a picture 400 high, must
        // have the dialog's background colour.
        EXPECT_EQ(shot.pixelColor(5, shot.height() - 5), QColor("#232428"));
        titles[i] = onScreen(choice.form().DlgName);
        EXPECT_GT(brightPixels(titles[i]), 40);
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(brightPixels(onScreen(choice.form().item[k])), 30) << "box " << k + 1;

        // The choice is still shown at the same position, so its pictures had to be taken before
        // this window covers it.
        PrintView view(nullptr);
        bool flags[5] = {true, true, true, false, false};
        view.setChannelShow(flags);
        view.setMapImage(pictures[0]);
        view.setSceneImage(pictures + 1);
        view.move(100, 100);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
        keep(onScreen(&view), QStringLiteral("print-view-%1").arg(lang.code));
        EXPECT_GT(brightPixels(onScreen(view.form().bPrint)), 20);
    }
    // Titles that look the same in two neighbouring languages would mean that the new translation
    // did not reach the screen.
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
}

}  // namespace
