/*
 * Lets the volume be set by pressing and dragging, and reports the result once, on release. A left
 * press during play or pause sets m_pressed, which the move and release handlers require before
 * they change the value. Positions are computed by KivPlaySlider::pointerValue on a scale of 0 to
 * 100.
 */
#include "KivVolumeProgressBar.h"

#include "DBG.h"
#include "KivPlaySlider.h"
#include "PlayerInterface.h"

#include <QDebug>
#include <QMouseEvent>

namespace {

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

KivVolumeProgressBar::KivVolumeProgressBar(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    // Keeps keyboard focus from moving to the slider when it is used.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal {    height: 5px;    margin: 12px 0;    background: rgba(75, 75, 75, 1);    "
        "border: 1px solid #999999;    border-radius: 3px;}QSlider::sub-page:horizontal {    background: "
        "rgba(255,255,255,255);    border: 1px solid #777777;    height: 5px;    border-radius: 3px;    margin: "
        "12px 0;}QSlider::add-page:horizontal {    background: rgba(75, 75, 75, 255);    border: 1px solid "
        "#777777;    height: 5px;    border-radius: 3px;    margin: 12px 0;}QSlider::handle:horizontal {    width: "
        "12px;    height: 12px;    margin: -5px 0;    background: rgba(14, 14, 14, 255);    border: 2px solid "
        "rgba(176, 176, 176, 255);    border-radius: 6px;}QSlider::handle:horizontal:pressed {    width: 12px;    "
        "height: 12px;    margin: -5px 0;    background: rgba(14, 14, 14, 255);    border: 2px solid rgba(255, 255, "
        "255, 255);    border-radius: 6px;}"));
}

void KivVolumeProgressBar::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "!!! ck statue : " << PlayerInterface::playInfo.state;
    // Refused presses leave m_pressed false, so the moves and the release that follow change
    // nothing.
    if (event->button() != Qt::LeftButton || !playingOrPaused())
        return;
    DBG::OutputDebug("KivVolumeProgressBar::mousePressEvent");
    m_pressed = true;
    setMouseTracking(true);
}

void KivVolumeProgressBar::mouseMoveEvent(QMouseEvent* event)
{
    if (PlayerInterface::playInfo.state == PlayState::Idle)
        return;
    // At width 120, a pointer at x = 30 gives 25.
    m_pos = KivPlaySlider::pointerValue(qRound(event->localPos().x()), width(), 100);
    // The state is checked again because playback can end in the middle of a drag.
    if (m_pos != value() && m_pressed && playingOrPaused())
        setValue(m_pos);
}

void KivVolumeProgressBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without an accepted press must not move the slider.
    if (!m_pressed)
        return;
    DBG::OutputDebug("KivVolumeProgressBar::mouseReleaseEvent");
    m_pressed = false;
    m_pos = KivPlaySlider::pointerValue(qRound(event->localPos().x()), width(), 100);
    setMouseTracking(false);
    setValue(m_pos);
    // If playback ended during the drag, the slider keeps the new position but no signal goes out.
    // The signal carries value(), not m_pos, so the receiver gets the number as limited by the
    // slider's own range.
    if (playingOrPaused())
        emit onValueChanged(value());
}
