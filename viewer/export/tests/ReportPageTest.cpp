// The report page: its texts, the memo wrapping, the boxes of both
// variants, and the page painted into pictures and into an A4 PDF (read
// back with pdftoppm), in English, Korean and Hebrew.  Pictures are kept in
// $HMX_SHOT_DIR when it is set.

#include "PlayerInterface.h"
#include "PreviewPrint.h"
#include "PrintTestSupport.h"
#include "PrintView.h"
#include "ReportPage.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// Gives the tests one complete recording to start from; a test overwrites the fields it is about
// and keeps the rest. The position is not zero, so the GPS and speed lines both appear, and the
// speed unit is left at its default, which prints as Km/h.
ReportData sample()
{
    ReportData d;
    // The report's date and time are cut out of this name by character position: 20240305 becomes
    // 2024.03.05 and 091502 becomes 09 : 15 : 02.
    d.fileName = QStringLiteral("20240305_091502_EVT_1.mp4");
    d.configHeader = QStringLiteral("NEVKO-X3");
    d.latitude = QStringLiteral("37.56650");
    d.longitude = QStringLiteral("126.97800");
    d.speed = QStringLiteral("57");
    d.gSensorX = QStringLiteral("0.010");
    d.gSensorY = QStringLiteral("-0.020");
    d.gSensorZ = QStringLiteral("1.000");
    return d;
}

// Fixes the exact English wording, spacing and punctuation of each line, including the trailing
// comma and blank of the GPS line and the line break that ends the G-sensor line.
TEST(ReportTexts, LinesFromTheRecording)
{
    // The memo is handed over in the form wrapMemo returns, with a leading line break; compose
    // puts its prefix before it and changes nothing else, so the break stays between the two.
    const ReportTexts t = ReportTexts::compose(sample(), QStringLiteral("\nhello"), "PrintView");
    EXPECT_EQ(t.title, "Report");
    EXPECT_EQ(t.fileLine, "FileName: 20240305_091502_EVT_1.mp4");
    EXPECT_EQ(t.dateLine, "Date: 2024.03.05  09 : 15 : 02");
    EXPECT_EQ(t.modelLine, "Model Name: NEVKO-X3");
    EXPECT_EQ(t.positionLine, "GPS: 37.56650 (N), 126.97800 (E), ");
    EXPECT_EQ(t.speedText, "Speed: 57Km/h");
    EXPECT_EQ(t.gSensorLine, "G-Senor: X: 0.010 Y: -0.020 Z: 1.000\n");
    EXPECT_EQ(t.memoLine, "Memo: \nhello");
}

// A name too short for a date must still give a line. The separators are printed regardless and
// each part that the name does not reach stays empty: 20240305_09 fills the date and the hour but
// neither minutes nor seconds.
TEST(ReportTexts, DateLineOfShortNames)
{
    struct Case { const char* name; const char* date; } const cases[] = {
        {"", "Date: ..   :  : "},
        {"2024", "Date: 2024..   :  : "},
        {"20240305_09", "Date: 2024.03.05  09 :  : "},
        {"20240305_091502", "Date: 2024.03.05  09 : 15 : 02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportData d = sample();
        d.fileName = QString::fromLatin1(c.name);
        EXPECT_EQ(ReportTexts::compose(d, QString(), "PrintView").dateLine, c.date);
    }
}

// Hemispheres follow the signs; the values print without them.  No
// position yet hides both the position and the speed.
TEST(ReportTexts, PositionAndSpeed)
{
    // Unit 0 prints Km/h and unit 1 Mi/h, with the number 57 unchanged in both. Only a pair of
    // zero texts counts as no position: latitude zero with longitude 12.5 is printed. A value of
    // -0.00000 loses its sign and stays N, because negative zero is not below zero.
    struct Case { const char* lat; const char* lon; int unit; const char* position; const char* speed; } const cases[] = {
        {"00.00000", "00.00000", 0, "", ""},
        {"00.00000", "12.50000", 0, "GPS: 00.00000 (N), 12.50000 (E), ", "Speed: 57Km/h"},
        {"-33.86880", "151.20930", 1, "GPS: 33.86880 (S), 151.20930 (E), ", "Speed: 57Mi/h"},
        {"40.71280", "-74.00600", 0, "GPS: 40.71280 (N), 74.00600 (W), ", "Speed: 57Km/h"},
        {"-0.00000", "-0.50000", 0, "GPS: 0.00000 (N), 0.50000 (W), ", "Speed: 57Km/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lat) + " " + c.lon);
        ReportData d = sample();
        d.latitude = QString::fromLatin1(c.lat);
        d.longitude = QString::fromLatin1(c.lon);
        d.speedUnit = c.unit;
        const ReportTexts t = ReportTexts::compose(d, QString(), "PreviewPrint");
        EXPECT_EQ(t.positionLine, c.position);
        EXPECT_EQ(t.speedText, c.speed);
    }
}

// The wrapped memo begins with a line break even when it is empty, since it follows the memo
// prefix. Lines hold 40 characters: 41 give a second line of one, and 80 give two full lines with
// no break after the last.
TEST(ReportPage, MemoWrapping)
{
    const QString forty(40, QLatin1Char('a'));
    struct Case { QString in; QString out; } const cases[] = {
        {QString(), QStringLiteral("\n")},
        {QStringLiteral("abc"), QStringLiteral("\nabc")},
        {forty, QLatin1Char('\n') + forty},
        {forty + QLatin1Char('b'), QLatin1Char('\n') + forty + QLatin1Char('\n') + QLatin1Char('b')},
        {forty + forty, QLatin1Char('\n') + forty + QLatin1Char('\n') + forty},
        // A line break typed by the user counts as a character.
        {QStringLiteral("x\ny"), QStringLiteral("\nx\ny")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(ReportPage::wrapMemo(c.in), c.out);
    }
}

// The worked figures: a 340 x 480 preview and a 595 x 842 page.
TEST(ReportLayout, ScreenBoxes)
{
    // The figures hang together: 340 less a margin of 20 on both sides leaves 300 for the first
    // picture. That one ends at 25 + 184 = 209, and the second row starts 5 below, at 214. The
    // second picture ends at 190 + 130 = 320, the same right margin, and the rule is as long as
    // the map is wide.
    const ReportLayout two = ReportLayout::screen(QSize(340, 480), false);
    EXPECT_EQ(two.pictures[0], QRect(20, 25, 300, 184));
    EXPECT_EQ(two.pictures[1], QRect(190, 214, 130, 82));
    EXPECT_EQ(two.map, QRect(20, 214, 150, 96));
    EXPECT_EQ(two.textOrigin, QPoint(20, 318));
    EXPECT_EQ(two.ruleLength, 150);

    const ReportLayout five = ReportLayout::screen(QSize(340, 480), true);
    // Pictures 2 to 5 share one column and start 60 apart, so the last one runs from 394 to 456
    // and stays inside the height of 480.
    const int ys[] = {214, 274, 334, 394};
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(five.pictures[k], QRect(190, ys[k - 1], 110, 62)) << "picture " << k + 1;
}

// The page layout depends on the channel count and on the sizes of the map and of the second
// picture, not on the paper alone, so both images are passed in.
TEST(ReportLayout, PageBoxes)
{
    const QImage map = solid(QSize(250, 150), Qt::cyan);
    const QImage second = solid(QSize(1920, 1080), Qt::green);
    const ReportLayout two = ReportLayout::page(QSize(595, 842), 2, map, second);
    // The first picture and the second one end at the same right edge, 20 + 520 = 290 + 250 = 540.
    // The lower row begins 5 below the first picture, 45 + 290 + 5 = 340, and the text 20 below
    // the map, 340 + 150 + 20 = 510.
    EXPECT_EQ(two.pictures[0], QRect(20, 45, 520, 290));
    EXPECT_EQ(two.map, QRect(20, 340, 250, 150));
    EXPECT_EQ(two.pictures[1], QRect(290, 340, 250, 150));
    EXPECT_EQ(two.textOrigin, QPoint(20, 510));
    // ruleY counts from the text origin, not from the top of the page: 510 + 110 = 620.
    EXPECT_EQ(two.textOrigin.y() + two.ruleY, 620);
    EXPECT_EQ(two.ruleLength, 250);
    // Boxes past the channel count stay null, which is why loops over the pictures must stop at
    // the count.
    EXPECT_TRUE(two.pictures[2].isNull());

    const ReportLayout five = ReportLayout::page(QSize(595, 842), 5, map, second);
    EXPECT_EQ(five.pictures[1], QRect(320, 340, 190, 100));
    // 25 rows of a 1080-row picture scaled to 150 apart, as drawn at its scale.
    const ReportLayout four = ReportLayout::page(QSize(595, 842), 4, map, second);
    // The gap is 25 * 150 / 1080 = 3.47, cut to 3.
    EXPECT_EQ(four.pictures[2], QRect(290, 340 + 150 + 3, 250, 150));
}

// Whatever the pictures' and the paper's size, every box lies on the
// paper and no two overlap.
TEST(ReportLayout, EveryCountFitsThePaper)
{
    // One sheet is wider than high. The pictures go down to a single pixel because a gap scaled by
    // the picture's height grows as the picture shrinks: 25 rows of a one-row picture at a height
    // of 150 would be 3750, far off the paper.
    const QSize papers[] = {{298, 420}, {595, 842}, {794, 1123}, {1123, 794}, {2480, 3508}};
    const QSize pictures[] = {{1, 1}, {8, 4}, {640, 360}, {1920, 1080}, {4000, 3000}};
    for (const QSize& paper : papers)
        for (const QSize& picture : pictures)
            for (int count = 1; count <= 5; ++count) {
                SCOPED_TRACE(QStringLiteral("%1x%2 paper, %3x%4 pictures, %5 channels")
                                 .arg(paper.width()).arg(paper.height()).arg(picture.width())
                                 .arg(picture.height()).arg(count).toStdString());
                const ReportLayout l = ReportLayout::page(paper, count, solid(picture, Qt::red),
                                                          solid(picture, Qt::green));
                const QRect sheet(QPoint(0, 0), paper);
                QList<QRect> boxes{l.map};
                for (int k = 0; k < count; ++k)
                    boxes << l.pictures[k];
                // The map is entry 0 of the list and channel k + 1 is entry k + 1, which is how to
                // read the box numbers in a failure message.
                for (int i = 0; i < boxes.size(); ++i) {
                    // QRect::contains refuses a null rectangle, so a box that was never set fails
                    // here too.
                    EXPECT_TRUE(sheet.contains(boxes[i])) << "box " << i;
                    for (int j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "boxes " << i << " and " << j;
                }
            }
}

// These tests change the translator and the player's data, which are static and outlive a test.
// TearDown puts both back, as other tests expect English texts and start from an empty recording.
class ReportPaint : public testing::Test
{
protected:
    void TearDown() override
    {
        // Loading an empty name drops the translations loaded before; the false it returns is
        // expected.
        SettingInfo::translator->load(QString());
        PlayerInterface::playInfo = PlayInfo();
    }
};

// The preview with two channels and with five: each picture in its box.
TEST_F(ReportPaint, PreviewBoxesHoldThePictures)
{
    setRecording(sample());
    for (int count : {2, 5}) {
        SCOPED_TRACE(count);
        QImage scenes[5];
        // Each channel has its own flat colour, so a picture drawn into another channel's box is
        // noticed.
        for (int k = 0; k < count; ++k)
            scenes[k] = solid(QSize(640, 360), channelColour(k));
        PreviewPrint preview(nullptr);
        preview.resize(340, 480);
        preview.setMapData(solid(QSize(400, 300), mapColour()));
        preview.setSceneData(count, scenes);
        // The memo comes after the pictures because setSceneData can clear it, as
        // PreviewWithoutChannels shows for a count of zero.
        preview.setMemo(QStringLiteral("memo"));
        QImage shot(preview.size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        // render paints the widget into the image without showing it on a screen.
        preview.render(&shot);
        ScreenShots::keep(shot, QStringLiteral("preview-%1").arg(count));
        const ReportLayout l = ReportLayout::screen(preview.size(), count == 5);
        for (int k = 0; k < count; ++k)
            expectFilled(shot, l.pictures[k], channelColour(k), k);
        expectFilled(shot, l.map, mapColour(), -1);
        // The texts are not compared here; more than 100 dark pixels below the text origin only
        // show that something was written there.
        EXPECT_GT(darkPixels(shot, QRect(l.textOrigin, QSize(150, 60))), 100);
    }
}

// setSceneData with no pictures shows the title, the map and the texts.
TEST_F(ReportPaint, PreviewWithoutChannels)
{
    PreviewPrint preview(nullptr);
    preview.resize(340, 480);
    QImage scenes[5] = {solid(QSize(8, 8), Qt::red)};
    // One picture and a memo are set first, so that the call with zero channels has something to
    // clear.
    preview.setSceneData(1, scenes);
    preview.setMemo(QStringLiteral("gone"));
    preview.setSceneData(0, scenes);
    EXPECT_TRUE(preview.scene(0).isNull());
    EXPECT_TRUE(preview.wrappedMemo().isEmpty());
    preview.setMapData(solid(QSize(100, 100), mapColour()));
    QImage shot(preview.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    preview.render(&shot);
    const ReportLayout l = ReportLayout::screen(preview.size(), false);
    // The edge and the top 20 rows of the box are left out of the check; the rest must be blank.
    EXPECT_EQ(darkPixels(shot, l.pictures[0].adjusted(2, 20, -2, -2)), 0);
    expectFilled(shot, l.map, mapColour(), -1);
}

// An empty first picture and an empty map leave blank boxes of their size;
// the texts and the other pictures keep their places.
TEST_F(ReportPaint, EmptyPicturesPrintAsBlankBoxes)
{
    setRecording(sample());
    // Only the second picture has a size. The first and third are null, so their boxes must come
    // from the layout and not from the images.
    QImage scenes[5] = {QImage(), solid(QSize(640, 360), channelColour(1)), QImage()};
    QImage page(595, 842, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ReportPage::paintPage(painter, page.size(), scenes, 3, QImage(), QStringLiteral("\nmemo"),
                          ReportData::current());
    // The painter has to end before the image is read, or the pixels may not all be there yet.
    painter.end();
    ScreenShots::keep(page, QStringLiteral("page-empty-pictures"));
    // The layout is computed from the same null map and second picture that paintPage was given,
    // since other sizes would move the boxes.
    const ReportLayout l = ReportLayout::page(page.size(), 3, QImage(), scenes[1]);
    EXPECT_EQ(darkPixels(page, l.pictures[0]), 0);
    EXPECT_EQ(darkPixels(page, l.map), 0);
    EXPECT_EQ(darkPixels(page, l.pictures[2]), 0);
    expectFilled(page, l.pictures[1], channelColour(1), 1);
    // The text lines take the map's box when it has no size of its own.
    EXPECT_GT(darkPixels(page, QRect(l.textOrigin, QSize(250, 140))), 200);
}

// The dialog's print run on an A4 PDF: one page, read back by pdftoppm at
// the printer's resolution, each picture in its box.
TEST_F(ReportPaint, A4PdfFromThePrintRun)
{
    setRecording(sample());
    for (int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        QTemporaryDir dir;
        QImage frames[5];
        bool flags[5] = {};
        // All five frames are handed over for each count, in two sizes, and the flags alone decide
        // which are printed.
        for (int k = 0; k < 5; ++k)
            frames[k] = solid(k % 2 ? QSize(1920, 1080) : QSize(640, 360), channelColour(k));
        for (int k = 0; k < count; ++k)
            flags[k] = true;
        PrintView dialog(nullptr);
        dialog.setChannelShow(flags);
        dialog.setMapImage(solid(QSize(600, 400), mapColour()));
        dialog.setSceneImage(frames);
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath("report.pdf"));
        ASSERT_TRUE(dialog.printOn(&printer));

        EXPECT_EQ(pdfPages(dir.filePath("report.pdf")), 1);
        // Reading the page back at the printer's own resolution makes one pixel equal one printer
        // unit, so the layout's boxes can be used on the picture directly.
        const QImage page = pdfToImage(dir.filePath("report.pdf"), printer.resolution());
        ASSERT_FALSE(page.isNull());
        ScreenShots::keep(page, QStringLiteral("page-a4-%1").arg(count));
        const QSize size(printer.width(), printer.height());
        // A PDF page is measured in points, so the width may be off by one pixel through rounding.
        EXPECT_LE(qAbs(page.width() - size.width()), 1);
        const ReportLayout l = ReportLayout::page(size, count, dialog.scene(0), frames[1]);
        const ReportLayout withMap = ReportLayout::page(size, count, solid(QSize(600, 400), mapColour()), frames[1]);
        for (int k = 0; k < count; ++k)
            expectFilled(page, l.pictures[k], channelColour(k), k);
        expectFilled(page, l.map, mapColour(), -1);
        EXPECT_GT(darkPixels(page, QRect(withMap.textOrigin, QSize(300, 140))), 300);
    }
}

// Korean and Hebrew memos and translated prefixes come out as glyphs, not
// as empty boxes: each script draws its own shapes.
TEST_F(ReportPaint, KoreanAndHebrewRender)
{
    // Without installed fonts for the two scripts the glyph checks below cannot pass; these two
    // lines make that cause visible.
    EXPECT_FALSE(QFontDatabase().families(QFontDatabase::Korean).isEmpty());
    EXPECT_FALSE(QFontDatabase().families(QFontDatabase::Hebrew).isEmpty());
    struct Case { const char* name; const char* qm; const char* memo; const char* title; } const cases[] = {
        {"ko", "trans_ko.qm", "블랙박스 기록 메모", "보고서"},
        {"he", "trans_he.qm", "הערה על ההקלטה", "דוח"},
    };
    // The memo strips are kept beyond the loop, because the last check compares one script with
    // the other.
    QImage texts[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(c.qm)));
        setRecording(sample());
        const ReportTexts t = ReportTexts::compose(ReportData::current(), QString(), "PrintView");
        EXPECT_EQ(t.title, QString::fromUtf8(c.title));
        QImage scenes[5] = {solid(QSize(64, 36), channelColour(0))};
        QImage page(595, 842, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // The font is taken before paintPage can set another one on the painter.
        const QFont font = painter.font();
        ReportPage::paintPage(painter, page.size(), scenes, 1, solid(QSize(250, 150), mapColour()),
                              ReportPage::wrapMemo(QString::fromUtf8(c.memo)), ReportData::current());
        painter.end();
        ScreenShots::keep(page, QStringLiteral("page-%1").arg(c.name));
        // This image is never filled: the layout needs the map's size, not its pixels.
        const ReportLayout l = ReportLayout::page(page.size(), 1, QImage(250, 150, QImage::Format_RGB32), QImage());
        // The memo text sits below its prefix because wrapMemo starts with a line break; the strip
        // is cut 10 below memoY and is 12 rows high.
        texts[i] = page.copy(QRect(l.textOrigin + QPoint(0, l.memoY + 10), QSize(250, 12)));
        // The memo's line holds strokes, not the hollow boxes of missing glyphs.
        EXPECT_GT(darkPixels(texts[i], texts[i].rect()), 40);
        EXPECT_TRUE(glyphsFound(QString::fromUtf8(c.memo), font));
    }
    EXPECT_NE(texts[0], texts[1]);
}

}  // namespace
