/*
 * Lets the user drag the widget in full screen: a left press stores the grip point, moves follow
 * it, and a release or ClearPosition() ends the drag.
 */
#include "SubSceneBackWidget.h"

#include "AppWindowState.h"
#include "DBG.h"

#include <QMouseEvent>
#include <QResizeEvent>

SubSceneBackWidget::SubSceneBackWidget(QWidget* parent)
    : KivWidget(parent)
{
    background = new QWidget(this);
    background->setStyleSheet(QStringLiteral("background: #151617;"));
    // Puts the backdrop beneath its sibling widgets, which it would otherwise cover.
    background->lower();
}

void SubSceneBackWidget::resizeEvent(QResizeEvent* event)
{
    KivWidget::resizeEvent(event);
    background->resize(event->size());
}

void SubSceneBackWidget::mousePressEvent(QMouseEvent* event)
{
    if (AppWindowState::currentState != AppWindowState::FullScreen || event->button() != Qt::LeftButton)
        return;
    DBG::OutputDebug("SubSceneBackWidget::mousePressEvent");
    emit onSendBlockKeyboardEvent(true);
    dragging = true;
    setMouseTracking(true);
    // The grip offset stays fixed during the drag: a press at 500 with the widget at 300 gives
    // 200, so a mouse at 520 puts it at 320.
    dragOffset = event->globalPos() - pos();
}

void SubSceneBackWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    move(event->globalPos() - dragOffset);
}

void SubSceneBackWidget::mouseReleaseEvent(QMouseEvent*)
{
    DBG::OutputDebug("SubSceneBackWidget::mouseReleaseEvent");
    dragging = false;
    setMouseTracking(false);
    emit onSendBlockKeyboardEvent(false);
}

void SubSceneBackWidget::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget.
    event->ignore();
}

void SubSceneBackWidget::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
}

void SubSceneBackWidget::ClearPosition()
{
    DBG::OutputDebug("SubSceneBackWidget::ClearPosition");
    // Outside full screen the position is left as it is.
    if (AppWindowState::currentState == AppWindowState::FullScreen)
        move(restPosition);
    dragging = false;
    setMouseTracking(false);
    emit onSendBlockKeyboardEvent(false);
}
