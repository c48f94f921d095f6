#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// What the report shows besides its pictures: the open recording's name,
// the card's model and the telemetry texts of the current position.
struct ReportData
{
    QString fileName;
    QString configHeader;
    int speedUnit = 0;  // non-zero: miles per hour
    QString latitude;   // signed degrees, as the player shows them
    QString longitude;
    QString speed;
    QString gSensorX;
    QString gSensorY;
    QString gSensorZ;

    // Read from the shared play record and settings at the moment of painting.
    static ReportData current();
};

// The eight texts of the report, composed the same way on screen and paper.
struct ReportTexts
{
    QString title;
    QString fileLine;
    QString dateLine;
    QString modelLine;
    QString positionLine;  // empty, with speedText, while no position is known
    QString speedText;
    QString gSensorLine;
    QString memoLine;

    // context: the translation context of the prefixes ("PreviewPrint" on
    // screen, "PrintView" on paper).  memo: already wrapped.
    static ReportTexts compose(const ReportData& data, const QString& memo, const char* context);
};

// Where one variant of the report puts its pictures and texts, in device
// pixels of the painted device.  A box is where a picture goes whatever its
// own size; an empty picture leaves its box blank.
struct ReportLayout
{
    static constexpr int kPictures = 5;

    QRect title;
    QRect pictures[kPictures];  // print order; a null rect is not drawn
    QRect map;
    QPoint textOrigin;
    int rows[5] = {};           // file, date, model, position and speed, G-sensor
    int speedX = 0;             // speed text beside the position line
    int ruleY = 0;
    int ruleLength = 0;
    int memoY = 0;
    QSize textSize;             // rectangle of most text lines
    QSize lineSize;             // rectangle of the position line and the speed text
    int titlePixelSize = 12;
    int textPixelSize = 6;

    // The preview widget of size canvas; five: slot 4 holds a picture.
    static ReportLayout screen(QSize canvas, bool five);
    // The printer page of size page with count chosen channels (1 to 5);
    // map is the map picture, whose own size bounds most text lines;
    // second the second picture, whose height sets the column's gaps.
    static ReportLayout page(QSize page, int count, const QImage& map, const QImage& second);
};

// The one-page report: the screen variant inside the print dialog's preview
// and the page variant on the printer, from one set of rules.
class ReportPage
{
public:
    ReportPage() = delete;

    // A line break first, then the text with one more after every 40th
    // character unless it is the last.
    static QString wrapMemo(const QString& text);

    // "N"/"S" or "E"/"W" from the sign of a degree text, and the text
    // without its sign.
    static QString magnitude(const QString& degrees, bool* negative);

    // The screen variant on a painter begun on the preview widget: the
    // pictures and the map that are not empty, the texts, the memo.
    static void paintScreen(QPainter& painter, QSize canvas, const QImage scenes[ReportLayout::kPictures],
                            const QImage& map, const QString& memo, const ReportData& data);

    // The page variant on a painter begun on the printer: count pictures
    // (1 to 5), the map, the texts and the memo.  An empty picture or map
    // stays a blank box of its size.
    static void paintPage(QPainter& painter, QSize page, const QImage scenes[ReportLayout::kPictures],
                          int count, const QImage& map, const QString& memo, const ReportData& data);

    // Draws image scaled into box (its aspect not kept); nothing for an
    // empty image or box.
    static void drawPicture(QPainter& painter, const QImage& image, const QRect& box);
};
