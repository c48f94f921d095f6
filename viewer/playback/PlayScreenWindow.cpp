/*
 * Zooming and panning here are plain geometry changes of the scene widget inside this surface. The
 * wheel moves the zoom level one step and places the scene from the cursor position; a left-button
 * drag then shifts the enlarged scene without changing its size. The zoom level links the two,
 * since a press starts a drag only above fit. New sizes go out through sendVideoResize with the
 * channel id held at that moment.
 */
#include "PlayScreenWindow.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

PlayScreenWindow::PlayScreenWindow(QWidget* parent)
    : QWidget(parent)
{
    DBG::OutputInfo("[PlayScreenWindow]: Enter PlayScreenWindow class.");
    sceneWidget = new QWidget(this);
    setupUi();
    DBG::OutputInfo("[PlayScreenWindow]: initialize event and value");
    dragging = false;
    zoomEnabled = true;
    zoomLevel = ZoomFit;
    // Taken after setupUi, so that it holds the size from the description when that was applied.
    initialSceneSize = sceneWidget->size();
}

void PlayScreenWindow::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("PlayScreenWindow"));
    const UiItemStruct item = reader.parseData(QStringLiteral("SceneWidget"));
    // A description that fails the gate leaves the scene without the geometry, style and
    // visibility set below.
    if (!FormScheme::passesEnable(item)) {
        FormScheme::failGate(sceneWidget);
        return;
    }
    namespace S = UiItemState;
    sceneWidget->setObjectName(QStringLiteral("sceneWidget"));
    sceneWidget->setGeometry(QRect(item.position, item.size));
    sceneWidget->setMinimumSize(item.minimum);
    sceneWidget->setContentsMargins(item.margin);
    sceneWidget->setStyleSheet(QStringLiteral("QWidget{border: ") + item.border[S::Default]
                               + QStringLiteral("; background: ") + item.color[S::Default]
                               + QStringLiteral("; border-image: ")
                               + FormScheme::imageUrl(reader.imagePath, item.image[S::Default])
                               + QStringLiteral(";} "));
    sceneWidget->setVisible(item.show);
}

void PlayScreenWindow::onSetId(int id)
{
    DBG::OutputDebug("PlayScreenWindow::onSetId");
    channelId = id;
}

void PlayScreenWindow::fitScene()
{
    sceneWidget->setGeometry(0, 0, width(), height());
    emit sendVideoResize(channelId, sceneWidget->size());
}

void PlayScreenWindow::onResetZoom()
{
    DBG::OutputDebug("[PlayScreenWindow::onResetZoom] window: %dx%d / scene: %dx%d", width(), height(),
                     sceneWidget->width(), sceneWidget->height());
    zoomLevel = ZoomFit;
    // The wheel stays without effect from here until onSetZoom.
    zoomEnabled = false;
    fitScene();
}

void PlayScreenWindow::onSetZoom()
{
    DBG::OutputDebug("PlayScreenWindow::onSetZoom");
    zoomEnabled = true;
}

void PlayScreenWindow::onResetView()
{
    DBG::OutputDebug("PlayScreenWindow::onResetView");
    sceneWidget->resize(width(), height());
}

void PlayScreenWindow::onResizeView()
{
    DBG::OutputDebug("PlayScreenWindow::onResizeView");
    fitScene();
}

void PlayScreenWindow::resizeEvent(QResizeEvent* event)
{
    sceneWidget->resize(width(), height());
    emit sendVideoResize(channelId, sceneWidget->size());
    QWidget::resizeEvent(event);
}

void PlayScreenWindow::wheelEvent(QWheelEvent* event)
{
    if (!zoomEnabled)
        return;
    DBG::OutputDebug("PlayScreenWindow::wheelEvent");
    const int d = event->angleDelta().y();
    int level = zoomLevel;
    // One event moves one level, however large its delta; a purely horizontal scroll has a y of 0
    // and changes nothing.
    if (d > 0 && zoomLevel != Zoom4x)
        ++level;
    else if (d < 0 && zoomLevel != ZoomFit)
        --level;
    if (level == zoomLevel)
        return;
    zoomLevel = level;
    // Each level is placed from the fit position, so earlier panning is dropped. With an 800x600
    // surface and the cursor at (200, 150), 2x puts the scene at (-200, -150) and 4x at (-600,
    // -450).
    const QPoint p = event->position().toPoint();
    const int w = width();
    const int h = height();
    // The point under the cursor at fit stays under it.
    if (zoomLevel == ZoomFit)
        sceneWidget->setGeometry(0, 0, w, h);
    else if (zoomLevel == Zoom2x)
        sceneWidget->setGeometry(-p.x(), -p.y(), 2 * w, 2 * h);
    else
        sceneWidget->setGeometry(-3 * p.x(), -3 * p.y(), 4 * w, 4 * h);
    emit sendVideoResize(channelId, sceneWidget->size());
}

void PlayScreenWindow::mousePressEvent(QMouseEvent* event)
{
    // Another button held along with the left one also prevents the drag.
    if (zoomLevel == ZoomFit || event->buttons() != Qt::LeftButton)
        return;
    DBG::OutputDebug("PlayScreenWindow::mousePressEvent");
    dragging = true;
    setMouseTracking(true);
    // Global coordinates do not shift with the scene. A press at (500, 400) with the scene at
    // (-200, -150) stores (700, 550); moving to (520, 410) then places it at (-180, -140).
    dragOffset = event->globalPos() - sceneWidget->pos();
}

void PlayScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    sceneWidget->move(event->globalPos() - dragOffset);
}

void PlayScreenWindow::mouseReleaseEvent(QMouseEvent*)
{
    DBG::OutputDebug("PlayScreenWindow::mouseReleaseEvent");
    dragging = false;
    setMouseTracking(false);
}

void PlayScreenWindow::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget.
    event->ignore();
}

void PlayScreenWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
}

void PlayScreenWindow::leaveEvent(QEvent* event)
{
    event->ignore();
}
