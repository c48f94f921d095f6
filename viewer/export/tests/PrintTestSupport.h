#pragma once

#include "ReportPage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// What the report and print dialog tests share: plain pictures in one
// colour per channel, checks of boxes on painted pages, PDFs read back by
// poppler's tools, and an answerer for modal windows.
namespace printtest {

QImage solid(QSize size, const QColor& colour);
QColor channelColour(int k);
QColor mapColour();
// The shared play record and settings as the report reads them.
void setRecording(const ReportData& data);

// The inner part of box is of colour (what = picture index, -1 the map).
void expectFilled(const QImage& image, const QRect& box, const QColor& colour, int what);
int darkPixels(const QImage& image, const QRect& box);
// Every glyph of text exists in font or in a fallback of it.
bool glyphsFound(const QString& text, const QFont& font);

// Pages of a PDF by pdfinfo, 0 on failure.
int pdfPages(const QString& pdf);
// The first page rendered by pdftoppm at dpi.
QImage pdfToImage(const QString& pdf, int dpi);

// Runs handler on each new modal window while it lives.
class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> handler);

private:
    std::function<void(QWidget*)> m_handler;
    QWidget* m_last = nullptr;
    QTimer m_timer;
};

}  // namespace printtest
