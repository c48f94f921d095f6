/*
 * Paints the one-page report in two variants, a small one for the preview widget and a larger one
 * for the printer. Both paint methods take the same path: a ReportLayout computes the boxes,
 * ReportTexts::compose builds the strings, and the drawing helpers put them on the painter.
 * Pictures and title are placed in device coordinates, while the text rows are relative to a text
 * origin that the caller translates to first. drawPicture and drawTitle end by resetting the
 * transform to identity, so a translation made before calling them does not survive.
 */
#include "ReportPage.h"

#include "PlayerInterface.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// The translated prefixes, once per context so that the translation
// sources list both.
struct Prefixes
{
    const char* title;
    const char* file;
    const char* date;
    const char* model;
    const char* speed;
    const char* memo;
};
// Never read at run time: QT_TRANSLATE_NOOP only marks the strings for extraction, so that lookups
// in the "PreviewPrint" context find entries. The source texts must stay equal to those of
// kPagePrefixes, which compose uses for both contexts.
[[maybe_unused]] const Prefixes kScreenPrefixes = {
    QT_TRANSLATE_NOOP("PreviewPrint", "Report"),      QT_TRANSLATE_NOOP("PreviewPrint", "FileName: "),
    QT_TRANSLATE_NOOP("PreviewPrint", "Date: "),      QT_TRANSLATE_NOOP("PreviewPrint", "Model Name: "),
    QT_TRANSLATE_NOOP("PreviewPrint", "Speed: "),     QT_TRANSLATE_NOOP("PreviewPrint", "Memo: ")};
const Prefixes kPagePrefixes = {
    QT_TRANSLATE_NOOP("PrintView", "Report"),  QT_TRANSLATE_NOOP("PrintView", "FileName: "),
    QT_TRANSLATE_NOOP("PrintView", "Date: "),  QT_TRANSLATE_NOOP("PrintView", "Model Name: "),
    QT_TRANSLATE_NOOP("PrintView", "Speed: "), QT_TRANSLATE_NOOP("PrintView", "Memo: ")};

constexpr int kMemoColumns = 40;
// Shown while no position has been read for the open file.
const QLatin1String kNoPosition("00.00000");
// Between the pictures of the right column on paper.
constexpr int kColumnGap = 10;
// Paper left free below the last picture.
constexpr int kBottomMargin = 20;

// "N (x), " with the mark chosen by the sign of the degree text.
QString hemisphereText(const QString& degrees, char positive, char negative)
{
    // The sign becomes a letter: "-37.12345" with 'N' and 'S' gives "37.12345 (S), ". The trailing
    // comma separates latitude from longitude, and longitude from the speed text beside it.
    bool isNegative = false;
    const QString value = ReportPage::magnitude(degrees, &isNegative);
    return value + QStringLiteral(" (") + QLatin1Char(isNegative ? negative : positive)
        + QStringLiteral("), ");
}

void drawTexts(QPainter& painter, const ReportLayout& layout, const ReportTexts& texts)
{
    // Expects the painter to be translated to layout.textOrigin already, with font and pen set;
    // all coordinates here count from that point.
    const int* row = layout.rows;
    const QSize text = layout.textSize;
    const int flags = Qt::AlignLeft | Qt::AlignTop;
    painter.drawText(QRect(QPoint(0, row[0]), text), flags, texts.fileLine);
    painter.drawText(QRect(QPoint(0, row[1]), text), flags, texts.dateLine);
    painter.drawText(QRect(QPoint(0, row[2]), text), flags, texts.modelLine);
    painter.drawText(QRect(QPoint(0, row[3]), layout.lineSize), flags, texts.positionLine);
    const int speedX = texts.positionLine.isEmpty() ? 0 : layout.speedX;
    painter.drawText(QRect(QPoint(speedX, row[3]), layout.lineSize), flags, texts.speedText);
    painter.drawText(QRect(QPoint(0, row[4]), text), flags, texts.gSensorLine);
    painter.drawLine(0, layout.ruleY, layout.ruleLength, layout.ruleY);
    painter.drawText(QRect(QPoint(0, layout.memoY), text), flags, texts.memoLine);
}

void drawTitle(QPainter& painter, const ReportLayout& layout, const QString& title, const QFont& font)
{
    painter.setFont(font);
    painter.translate(layout.title.topLeft());
    painter.drawText(QRect(QPoint(0, 0), layout.title.size()), Qt::AlignHCenter, title);
    painter.resetTransform();
}

}  // namespace

ReportData ReportData::current()
{
    // Copies the values out of the shared statics, so one painting works from a single set of data
    // even if the player moves on afterwards.
    const PlayInfo& play = PlayerInterface::playInfo;
    ReportData data;
    data.fileName = play.fileInfo.fileName;
    data.configHeader = SettingInfo::SettingValue::configHeader;
    data.speedUnit = SettingInfo::SettingValue::speedUnit;
    data.latitude = play.latitude;
    data.longitude = play.longitude;
    data.speed = play.speed;
    data.gSensorX = play.gSensorX;
    data.gSensorY = play.gSensorY;
    data.gSensorZ = play.gSensorZ;
    return data;
}

// The context changes only the translation of the prefixes; the order and the form of the lines
// are the same for both variants.
ReportTexts ReportTexts::compose(const ReportData& data, const QString& memo, const char* context)
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    const Prefixes& p = kPagePrefixes;  // same source texts in both contexts
    const QString& name = data.fileName;

    ReportTexts t;
    t.title = tr(p.title);
    // For the name "20240131_101530.avi" the date line after its prefix reads "2024.01.31  10 : 15
    // : 30". Index 8, the underscore, is skipped. mid() past the end yields an empty string, so a
    // shorter name leaves gaps between the separators but does not fail.
    t.fileLine = tr(p.file) + name;
    // year.month.day  hour : minute : second, from "YYYYMMDD_hhmmss..."
    t.dateLine = tr(p.date) + name.mid(0, 4) + QLatin1Char('.') + name.mid(4, 2) + QLatin1Char('.')
        + name.mid(6, 2) + QStringLiteral("  ") + name.mid(9, 2) + QStringLiteral(" : ")
        + name.mid(11, 2) + QStringLiteral(" : ") + name.mid(13, 2);
    t.modelLine = tr(p.model) + data.configHeader;
    // A comparison of texts, not of numbers: one coordinate that differs from "00.00000" is enough
    // to show both. Position and speed are filled together or not at all.
    if (data.latitude != kNoPosition || data.longitude != kNoPosition) {
        t.positionLine = QStringLiteral("GPS: ") + hemisphereText(data.latitude, 'N', 'S')
            + hemisphereText(data.longitude, 'E', 'W');
        t.speedText = tr(p.speed) + data.speed
            + (data.speedUnit != 0 ? QStringLiteral("Mi/h") : QStringLiteral("Km/h"));
    }
    t.gSensorLine = QStringLiteral("G-Senor: X: ") + data.gSensorX + QStringLiteral(" Y: ")
        + data.gSensorY + QStringLiteral(" Z: ") + data.gSensorZ + QLatin1Char('\n');
    t.memoLine = tr(p.memo) + memo;
    return t;
}

ReportLayout ReportLayout::screen(QSize canvas, bool five)
{
    // A canvas of 340 x 420 gives A = 300 and B = 400. Picture 0 is then 300 x 160 at (20, 25),
    // the map 150 x 84 at (20, 190), and the texts start at (20, 282), 8 below the map.
    const int W = canvas.width();
    const int H = canvas.height();
    const int A = W - 40;
    const int B = H - 20;
    ReportLayout l;
    l.title = QRect(20, 5, A, B);
    l.pictures[0] = QRect(20, 25, A, 2 * B / 5);
    if (five) {
        // The step of 60 is fixed while the height follows the canvas. At 340 x 420 the boxes are
        // 110 x 50 at x 190 and y 190, 250, 310 and 370, the last one ending on the canvas edge.
        for (int k = 1; k < kPictures; ++k)
            l.pictures[k] = QRect(A / 2 + 40, 2 * B / 5 + 30 + 60 * (k - 1), A / 2 - 40, B / 5 - 30);
    } else {
        // Three larger boxes, 130 x 70 at y 190, 267 and 344 for the same canvas. pictures[4]
        // stays a null rect, which drawPicture skips.
        const QSize box(A / 2 - 20, B / 5 - 10);
        l.pictures[1] = QRect(QPoint(A / 2 + 40, 2 * B / 5 + 30), box);
        l.pictures[2] = QRect(QPoint(A / 2 + 40, 3 * B / 5 + 27), box);
        l.pictures[3] = QRect(QPoint(A / 2 + 40, 4 * B / 5 + 24), box);
    }
    l.map = QRect(20, 2 * B / 5 + 30, W / 2 - 20, H / 5);
    l.textOrigin = QPoint(20, 3 * H / 5 + 30);
    const int rows[] = {0, 8, 16, 24, 32};
    std::copy(std::begin(rows), std::end(rows), l.rows);
    l.speedX = 93;
    l.ruleY = 44;
    l.ruleLength = W / 2 - 20;
    l.memoY = 48;
    l.textSize = QSize(W / 2 - 20, H / 5);
    l.lineSize = l.textSize;
    l.textPixelSize = 6;
    return l;
}

ReportLayout ReportLayout::page(QSize page, int count, const QImage& map, const QImage& second)
{
    // A page of 775 x 1040 gives D = 400, Mw = 340 and Mh = 190. Picture 0 is then 700 x 370 at
    // (20, 45), and the map is 340 x 190 at (20, 420).
    const int PW = page.width();
    const int PH = page.height();
    const int D = 2 * (PH - 40) / 5;
    const int Mw = (PW - 95) / 2;
    const int Mh = (PH - 40) / 5 - 10;
    ReportLayout l;
    l.title = QRect(20, 20, PW - 75, PH - 40);
    l.pictures[0] = QRect(20, 45, PW - 75, D - 30);
    l.map = QRect(20, D + 20, Mw, Mh);
    // Keeps the loops below inside pictures[]: a count of 6 would take the second branch and write
    // past the last element.
    count = qBound(1, count, static_cast<int>(kPictures));
    if (count == 5) {
        // Four boxes of one size down the right of the map, whatever the
        // pictures' own sizes, and never past the bottom of the paper.
        const int width = (PW - 75) / 2 - 70;
        // Height left for each of four boxes after three gaps and the bottom margin. At a page
        // height of 1040 it is 142 and the regular 140 wins; at 3040 it is 442 against 540, so the
        // boxes shrink to 442 and the last ends at 3018, above the margin at 3020.
        const int fit = (PH - kBottomMargin - (D + 20) - 3 * kColumnGap) / 4;
        const int height = qMin((PH - 40) / 5 - 60, fit);
        const int x = 20 + Mw + 50;
        for (int k = 1; k < kPictures; ++k)
            l.pictures[k] = QRect(x, D + 20 + (k - 1) * (height + kColumnGap), width, height);
    } else if (count > 1) {
        // Level with the map, right edge on picture 1's; the pictures below
        // keep 25 of picture 2's rows apart, at most kColumnGap, so that
        // four fit on the paper.
        const double rows = second.isNull() ? kColumnGap : 25.0 * Mh / second.height();
        // With Mh = 190 and a second picture 1080 rows high, 25 rows scale to about 4.4 and the
        // gap is 4. A low picture would give a wide gap, which is cut to 10.
        const int gap = qRound(qMin<double>(kColumnGap, rows));
        for (int k = 1; k < count; ++k)
            l.pictures[k] = QRect(PW - 55 - Mw, D + 20 + (k - 1) * (Mh + gap), Mw, Mh);
    }
    l.textOrigin = QPoint(20, D + Mh + 40);
    const int rows[] = {0, 20, 40, 60, 80};
    std::copy(std::begin(rows), std::end(rows), l.rows);
    l.speedX = 145;
    l.ruleY = 110;
    l.ruleLength = Mw;
    l.memoY = 115;
    // The map's own size bounds the lines; an empty map its box.
    l.textSize = map.isNull() ? l.map.size() : map.size();
    // drawText clips to its rectangle, so the long position line gets one far larger than the
    // map's width. The other lines are cut at textSize.
    l.lineSize = QSize(10000, 10000);
    l.textPixelSize = 8;
    return l;
}

QString ReportPage::wrapMemo(const QString& text)
{
    // The leading break puts the memo on the line below its prefix. drawTexts asks for no word
    // wrap, so the lines break only where this text has a line feed. 80 characters get one more
    // break, 81 get two, and an empty memo is just the first break. Line feeds typed by the user
    // do not restart the count.
    QString wrapped(QLatin1Char('\n'));
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        wrapped += text.at(i);
        if ((i + 1) % kMemoColumns == 0 && i < n - 1)
            wrapped += QLatin1Char('\n');
    }
    return wrapped;
}

QString ReportPage::magnitude(const QString& degrees, bool* negative)
{
    // Strips surrounding blanks and at most one leading sign. negative is always written, so it
    // must not be null.
    QString value = degrees.trimmed();
    bool minus = false;
    if (value.startsWith(QLatin1Char('-'))) {
        minus = true;
        value.remove(0, 1);
    } else if (value.startsWith(QLatin1Char('+'))) {
        value.remove(0, 1);
    }
    // "-0.00000" is no southern or western position.
    bool number = false;
    // Text that is not a number leaves number false, and then the minus sign alone decides.
    const double amount = value.toDouble(&number);
    *negative = minus && !(number && amount == 0.0);
    return value;
}

void ReportPage::drawPicture(QPainter& painter, const QImage& image, const QRect& box)
{
    // A null image has a width and height of 0, so this also guards the divisions below.
    if (image.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    // Translating before scaling keeps the offset in device pixels; the other way round it would
    // be scaled too. An image of 640 x 480 in a box of 320 x 120 is drawn with factors 0.5 and
    // 0.25.
    painter.translate(box.topLeft());
    painter.scale(static_cast<double>(box.width()) / image.width(),
                  static_cast<double>(box.height()) / image.height());
    painter.drawImage(0, 0, image);
    painter.resetTransform();
}

void ReportPage::paintScreen(QPainter& painter, QSize canvas, const QImage scenes[ReportLayout::kPictures],
                             const QImage& map, const QString& memo, const ReportData& data)
{
    // Slot 4 alone selects the five-picture layout, whatever the other slots hold. The loop below
    // visits all five slots, so the array must be full length; empty slots hold null images.
    const ReportLayout layout = ReportLayout::screen(canvas, !scenes[4].isNull());
    const ReportTexts texts = ReportTexts::compose(data, memo, "PreviewPrint");
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont titleFont = painter.font();
    titleFont.setPixelSize(layout.titlePixelSize);
    QFont textFont = titleFont;
    textFont.setPixelSize(layout.textPixelSize);

    drawTitle(painter, layout, texts.title, titleFont);
    for (int k = 0; k < ReportLayout::kPictures; ++k)
        drawPicture(painter, scenes[k], layout.pictures[k]);
    drawPicture(painter, map, layout.map);
    painter.setFont(textFont);
    // Translated only after the last drawPicture, which would have reset it.
    painter.translate(layout.textOrigin);
    painter.setPen(Qt::black);
    drawTexts(painter, layout, texts);
    painter.resetTransform();
}

void ReportPage::paintPage(QPainter& painter, QSize page, const QImage scenes[ReportLayout::kPictures],
                           int count, const QImage& map, const QString& memo, const ReportData& data)
{
    // With no channel chosen nothing is painted, not even the title. scenes[1] is passed on below
    // even for a count of 1, so the array must still have all its entries.
    count = qBound(0, count, static_cast<int>(ReportLayout::kPictures));
    if (count == 0)
        return;
    const ReportLayout layout = ReportLayout::page(page, count, map, scenes[1]);
    const ReportTexts texts = ReportTexts::compose(data, memo, "PrintView");
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont titleFont = painter.font();
    titleFont.setPixelSize(layout.titlePixelSize);
    QFont textFont = titleFont;
    textFont.setPixelSize(layout.textPixelSize);

    painter.setPen(Qt::black);
    drawTitle(painter, layout, texts.title, titleFont);
    drawPicture(painter, scenes[0], layout.pictures[0]);
    drawPicture(painter, map, layout.map);
    painter.setFont(textFont);
    painter.translate(layout.textOrigin);
    drawTexts(painter, layout, texts);
    painter.resetTransform();
    // Only the first count slots are drawn, even if later ones hold pictures. They come after the
    // texts and so cover them where the two overlap.
    for (int k = 1; k < count; ++k)
        drawPicture(painter, scenes[k], layout.pictures[k]);
}
