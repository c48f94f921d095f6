/*
 * Holds what the preview shows and leaves the layout to ReportPage; the memo is wrapped once on
 * entry, so repaints reuse the stored text.
 */
#include "PreviewPrint.h"

#include "DBG.h"

#include <QPainter>

PreviewPrint::PreviewPrint(QWidget* parent)
    : QWidget(parent)
{
}

PreviewPrint::~PreviewPrint() = default;

void PreviewPrint::setSceneData(int count, QImage* pictures)
{
    DBG::OutputDebug("PreviewPrint::setSceneData");
    for (QImage& slot : sceneImage)
        slot = QImage();
    memo.clear();
    // A null array counts as zero pictures, and the bound keeps the copy loop inside sceneImage: a
    // count of -2 copies none.
    count = pictures ? qBound(0, count, static_cast<int>(ReportLayout::kPictures)) : 0;
    for (int k = 0; k < count; ++k)
        sceneImage[k] = pictures[k];
}

void PreviewPrint::setMapData(QImage map)
{
    DBG::OutputDebug("PreviewPrint::setMapData");
    mapImage = map;
}

void PreviewPrint::setMemo(QString text)
{
    DBG::OutputDebug("PreviewPrint::setMemo");
    memo = ReportPage::wrapMemo(text);
}

void PreviewPrint::paintEvent(QPaintEvent*)
{
    DBG::OutputDebug("PreviewPrint::paintEvent");
    QPainter painter(this);
    ReportPage::paintScreen(painter, size(), sceneImage, mapImage, memo, ReportData::current());
}
