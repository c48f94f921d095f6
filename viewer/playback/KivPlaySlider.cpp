/*
 * Replaces the mouse handling of QSlider with direct positioning for seeking. A press stops the
 * controller's timer, moves set the value under the pointer, and the release sets the final value,
 * announces it and restarts the timer. The three handlers first ask acting, which checks the
 * shared play state and the parent's name. The base class handlers are not called, so its paging
 * and handle dragging do not take part.
 */
#include "KivPlaySlider.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "PlayerInterface.h"

#include <QMouseEvent>

#include <algorithm>

namespace S = UiItemState;

KivPlaySlider::KivPlaySlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setupUi();
    // Kept as a pointer because acting compares the name at the time of the event; the parent may
    // be named after this constructor has run.
    m_parentWidget = parent;
}

int KivPlaySlider::pointerValue(int x, int width, int maximum)
{
    if (width <= 0 || maximum <= 0)
        return 0;
    // 64 bits: a long recording's maximum times a wide slider passes 2^31.
    const qint64 value = static_cast<qint64>(x) * maximum / width;
    return static_cast<int>(std::clamp<qint64>(value, 0, maximum));
}

void KivPlaySlider::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("KivPlaySlider"));
    const UiItemStruct item = reader.parseData(QStringLiteral("progress"));
    // Without a usable entry the slider keeps its default look but works the same.
    if (!FormScheme::passesEnable(item))
        return;
    // Used for both the groove and the played part, so the two stay equally high.
    const QString n = QString::number(item.minimum.height());
    const QString s13(13, QLatin1Char(' '));
    const QString s18(18, QLatin1Char(' '));
    const QString s25(25, QLatin1Char(' '));
    // The handle takes its width and its height from the same size.width(), which keeps it square.
    setStyleSheet(QStringLiteral("QSlider {border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
                  + item.image[S::Default] + QStringLiteral("; }") + s18
                  + QStringLiteral("QSlider::groove:horizontal{height: ") + n + QStringLiteral("px; background-color: ")
                  + item.color[S::Default] + QStringLiteral("; }") + s18
                  + QStringLiteral("QSlider::sub-page:horizontal{height: ") + n
                  + QStringLiteral("px; background-color: ") + item.color[S::Select] + QStringLiteral("; }") + s18
                  + QStringLiteral("QSlider::handle:horizontal{margin-left: ") + QString::number(item.margin.left())
                  + QStringLiteral("px; margin-right: ") + QString::number(item.margin.right()) + QStringLiteral("px;")
                  + s25 + QStringLiteral("margin-top: ") + QString::number(item.margin.top())
                  + QStringLiteral("px; margin-bottom: ") + QString::number(item.margin.bottom())
                  + QStringLiteral("px;") + s25 + QStringLiteral("width: ") + QString::number(item.size.width())
                  + QStringLiteral("px; height: ") + QString::number(item.size.width()) + QStringLiteral("px;") + s25
                  + QStringLiteral("image: url(\"") + reader.imagePath + item.image[S::Normal]
                  + QStringLiteral("\"); background: ") + item.color[S::Normal] + QStringLiteral("; }") + s13);
}

bool KivPlaySlider::acting() const
{
    const int state = PlayerInterface::playInfo.state;
    if (state != PlayState::Playing && state != PlayState::Paused)
        return false;
    return m_parentWidget && m_parentWidget->objectName() == QLatin1String("row2Widget");
}

void KivPlaySlider::mousePressEvent(QMouseEvent* event)
{
    if (!acting()) {
        // An ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    DBG::OutputDebug("KivPlaySlider::mousePressEvent");
    m_pressed = true;
    setTracking(true);
    // The timer stops before any move is handled, so no tick resets the value during the drag.
    emit onSendStopTimer();
    if (PlayerInterface::m_interface)
        PlayerInterface::m_interface->onStopTimer();
}

void KivPlaySlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!acting()) {
        event->ignore();
        return;
    }
    m_pos = pointerValue(qRound(event->localPos().x()), width(), maximum());
    // Moves without a press only refresh m_pos. While dragging, an unchanged value is skipped, so
    // sliderValueChanged is emitted only for real steps.
    if (m_pos != value() && m_pressed) {
        setValue(m_pos);
        emit sliderValueChanged();
    }
}

void KivPlaySlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after playback ended seeks nothing and leaves the
    // controller's timer to the controller.
    if (!acting()) {
        m_pressed = false;
        event->ignore();
        return;
    }
    DBG::OutputDebug("KivPlaySlider::mouseReleaseEvent");
    m_pos = pointerValue(qRound(event->localPos().x()), width(), maximum());
    // Set before the signal below, so that a directly connected slot reads the new position from
    // value().
    setValue(m_pos);
    // Only the slider named playBar asks for a seek; others just take the new value.
    if (objectName() == QLatin1String("playBar"))
        emit sendChangeTimeLine();
    setTracking(false);
    m_pressed = false;
    if (PlayerInterface::m_interface)
        PlayerInterface::m_interface->onRestartTimer();
}
