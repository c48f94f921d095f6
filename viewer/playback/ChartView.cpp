/*
 * Turns the shared sample list into three point lists, draws them as curves and shows the values
 * at the play position. onloadChart copies chartData into the ptfs lists, onUpdateChart picks the
 * sample for the current time and asks for a repaint, and paintEvent draws what the two have left.
 * The sample and point lists are static, so all charts share them, while chartLoaded, showMarker
 * and the labels belong to one view. The play position comes from PlayerInterface::playInfo, which
 * also receives the value texts. Load after chartData is filled, since later samples do not reach
 * the curves by themselves.
 */
#include "ChartView.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "PlayerInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

std::list<ChartData> ChartView::chartData;
QList<QPointF> ChartView::ptfs_x;
QList<QPointF> ChartView::ptfs_y;
QList<QPointF> ChartView::ptfs_z;

namespace {

namespace S = UiItemState;

// The fraction of the recording played, 0 to 1; -1 without a length.
double playedFraction()
{
    const PlayInfo& play = PlayerInterface::playInfo;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(play.totalTime > 0) || !std::isfinite(play.currentTime))
        return -1;
    // A position reported slightly past the end counts as 1, so the marker stays within the chart.
    return std::clamp(play.currentTime / play.totalTime, 0.0, 1.0);
}

}  // namespace

ChartView::ChartView(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[ChartView]: Enter ChartView class.");
    // All child widgets must exist before setupUi, which dereferences them without a check.
    gSensorLX = new QLabel(this);
    gSensorLXValue = new QLabel(this);
    gSensorLY = new QLabel(this);
    gSensorLYValue = new QLabel(this);
    gSensorLZ = new QLabel(this);
    gSensorLZValue = new QLabel(this);
    chartBar = new QLabel(this);
    chartWidget = new QWidget(this);
    setupUi();
}

void ChartView::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("ChartView"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 7);
    column->setAlignment(Qt::AlignCenter);
    auto* stack = new QStackedLayout;
    // StackAll keeps both layers visible at once; the default mode would show just one of them.
    stack->setStackingMode(QStackedLayout::StackAll);
    column->addLayout(stack, 1);

    const UiItemStruct area = reader.parseData(QStringLiteral("chartWidget"));
    // An entry that fails its gate never joins the layout; its widget goes to failGate instead.
    // The same pattern holds for the bar and the value labels below.
    if (FormScheme::passesEnable(area)) {
        chartWidget->setObjectName(QStringLiteral("chartWidget"));
        chartWidget->resize(area.size);
        chartWidget->setMinimumSize(area.minimum);
        // Only the height is capped, so the chart area can grow with the window's width, and
        // paintEvent scales the curves to that width.
        chartWidget->setMaximumHeight(area.maximum.height());
        chartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chartWidget->setStyleSheet(QStringLiteral("border: ") + area.border[S::Default]
                                   + QStringLiteral("; background: ") + area.color[S::Default]
                                   + QStringLiteral("; border-image:") + area.image[S::Default]
                                   + QStringLiteral("; image: ") + area.image[S::Default] + QStringLiteral(";"));
        chartWidget->setVisible(true);
        stack->addWidget(chartWidget);
    } else {
        FormScheme::failGate(chartWidget);
    }

    const UiItemStruct bar = reader.parseData(QStringLiteral("chartBar"));
    if (FormScheme::passesEnable(bar)) {
        chartBar->setObjectName(QStringLiteral("chartBar"));
        chartBar->setGeometry(QRect(bar.position, bar.size));
        chartBar->resize(bar.size);
        chartBar->setMinimumSize(bar.minimum);
        chartBar->setMaximumSize(bar.maximum);
        chartBar->setContentsMargins(bar.margin);
        chartBar->setVisible(bar.show);
        chartBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The picture lies over the curves: a background that a parent's
        // style sheet passes down would hide them.
        chartBar->setStyleSheet(QStringLiteral("border: ") + bar.border[S::Default] + QStringLiteral("; border-image: ")
                                + FormScheme::imageUrl(reader.imagePath, bar.image[S::Default])
                                + QStringLiteral("; background: transparent;"));
        stack->addWidget(chartBar);
    } else {
        FormScheme::failGate(chartBar);
    }

    auto* values = new QHBoxLayout;
    column->addLayout(values, 0);
    values->addStretch(0);
    // The flag selects the gate: the last label is checked with passesEnable, the others with
    // passesShow.
    const struct { QLabel* label; const char* entry; bool gateOnEnable; } labels[] = {
        {gSensorLX, "gSensorLX", false},          {gSensorLXValue, "gSensorLXValue", false},
        {gSensorLY, "gSensorLY", false},          {gSensorLYValue, "gSensorLYValue", false},
        {gSensorLZ, "gSensorLZ", false},          {gSensorLZValue, "gSensorLZValue", true},
    };
    for (const auto& l : labels) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(l.entry));
        const bool passes = l.gateOnEnable ? FormScheme::passesEnable(item) : FormScheme::passesShow(item);
        if (!passes) {
            FormScheme::failGate(l.label);
            continue;
        }
        l.label->setObjectName(QString::fromLatin1(l.entry));
        l.label->resize(item.size);
        l.label->setMinimumSize(item.minimum);
        l.label->setMaximumSize(item.maximum);
        l.label->setText(item.text);
        l.label->setFont(item.font);
        l.label->setStyleSheet(QStringLiteral("border: ") + item.border[S::Default]
                               + QStringLiteral("; border-image: ") + item.image[S::Default]
                               + QStringLiteral("; background: ") + item.color[S::Default]
                               + QStringLiteral("; color: ") + item.textColor[S::Default] + QStringLiteral(";"));
        l.label->setVisible(item.show);
        // Equal stretch factors share the row evenly among the labels that passed their gate.
        values->addWidget(l.label, 2);
    }
}

// Rebuilds the point lists from scratch, so loading twice does not double the curves. The three
// lists grow together and keep equal lengths, which lets the other methods take the count from
// ptfs_x and index all three with it. No repaint is requested here; the curves appear with the
// next one, such as that from onUpdateChart.
void ChartView::onloadChart()
{
    DBG::OutputDebug("ChartView::onloadChart");
    DBG::OutputInfo("[ChartView]: Load chart data completely.");
    ptfs_x.clear();
    ptfs_y.clear();
    ptfs_z.clear();
    // Every sample becomes a point, numbered in list order: the last one
    // included, so the curves reach the end of the recording.
    sampleCount = int(chartData.size());
    int i = 0;
    for (const ChartData& sample : chartData) {
        ptfs_x.append(QPointF(i, double(sample.GetX())));
        ptfs_y.append(QPointF(i, double(sample.GetY())));
        ptfs_z.append(QPointF(i, double(sample.GetZ())));
        ++i;
    }
    chartLoaded = true;
}

void ChartView::onUpdateChart()
{
    const PlayInfo& play = PlayerInterface::playInfo;
    // Without telemetry or a running recording the texts and the marker stay as they are.
    if (!play.hasTelemetry || play.state == PlayState::Ready || play.state == PlayState::Idle)
        return;
    DBG::OutputDebug("ChartView::onUpdateChart");
    showMarker = true;
    const int n = ptfs_x.size();
    const double fraction = playedFraction();
    // Maps the played fraction to a sample number: with 100 points and currentTime 30 of totalTime
    // 120, the fraction is 0.25 and k is 25. An unknown position gives 0.
    const int k = fraction < 0 ? 0 : int(std::trunc(n * fraction));
    // At the very end the fraction is 1 and k equals n, one past the last point, so the upper
    // bound protects at(). For k of 0 or n the labels keep their previous text, but the marker
    // still moves.
    if (0 < k && k < n) {
        // The formatted texts go into the shared play record as well as the labels, so both show
        // the same three decimals, 0.98 becoming 0.980.
        PlayInfo& shared = PlayerInterface::playInfo;
        shared.gSensorX = QString::number(ptfs_x.at(k).y(), 'f', 3);
        shared.gSensorY = QString::number(ptfs_y.at(k).y(), 'f', 3);
        shared.gSensorZ = QString::number(ptfs_z.at(k).y(), 'f', 3);
        gSensorLXValue->setText(shared.gSensorX);
        gSensorLYValue->setText(shared.gSensorY);
        gSensorLZValue->setText(shared.gSensorZ);
    }
    update();
}

// Empties the lists for all charts but resets the labels and flags of this view only. Another view
// drops its own flags in paintEvent once it finds chartData empty.
void ChartView::onClearData()
{
    DBG::OutputDebug("ChartView::onClearData");
    chartData.clear();
    ptfs_x.clear();
    ptfs_y.clear();
    ptfs_z.clear();
    for (QLabel* label : {gSensorLXValue, gSensorLYValue, gSensorLZValue})
        label->setText(QStringLiteral("0.000"));
    chartLoaded = false;
    showMarker = false;
    update();
}

// Uses the same width scale as the curves, so the marker meets the sample being played: at width
// 300 and a fraction of 0.25 it stands at 75, where point 25 of 100 is drawn.
int ChartView::markerX(int width) const
{
    const double fraction = playedFraction();
    return fraction < 0 ? -1 : int(std::trunc(width * fraction));
}

void ChartView::paintEvent(QPaintEvent*)
{
    // The shared list may have been emptied through another view, so the flags are dropped here
    // too and nothing is drawn.
    if (chartData.empty()) {
        chartLoaded = false;
        showMarker = false;
        return;
    }
    const int w = chartWidget->width();
    const int h2 = chartWidget->height() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (chartLoaded) {
        // Moves the origin to the left edge of the chart area at half its height, so an axis value
        // of 0 lies on the middle line.
        painter.translate(chartWidget->x(), chartWidget->y() + h2);
        const int n = ptfs_x.size();
        const struct { const QList<QPointF>* points; const char* colour; } curves[] = {
            {&ptfs_x, kColourX}, {&ptfs_y, kColourY}, {&ptfs_z, kColourZ},
        };
        // n >= 2 here, so the width is never divided by zero.
        if (n >= 2) {
            // A value far off the chart (a camera's glitch) is held to a
            // height an int can carry; it is clipped anyway.
            auto pixel = [w, h2, n](const QPointF& p) {
                const double y = std::clamp(p.y(), -1e6, 1e6);
                // Screen y grows downwards, hence the minus. The factor 0.5 makes a value of 2
                // reach the top edge: with h2 of 60, 2 gives -60 and 1 gives -30. In x, point 50
                // of 100 at width 300 lands on 150.
                return QPoint(int(std::trunc(p.x() * w / n)), int(std::trunc(-y * h2 * 0.5)));
            };
            for (const auto& curve : curves) {
                painter.setPen(QColor(QString::fromLatin1(curve.colour)));
                // Joins neighbouring points, so n points give n - 1 segments and j + 1 stays in
                // range.
                for (int j = 0; j + 1 < n; ++j)
                    painter.drawLine(pixel(curve.points->at(j)), pixel(curve.points->at(j + 1)));
            }
        }
    }
    if (showMarker) {
        const int m = markerX(w);
        if (m >= 0) {
            painter.setPen(Qt::white);
            // From -h2 to h2 around the middle line, the marker spans the height of the chart
            // area.
            painter.drawLine(m, -h2, m, h2);
        }
    }
}
