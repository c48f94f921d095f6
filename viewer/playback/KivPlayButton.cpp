/*
 * Draws a button as two stacked labels and swaps the upper one's image as the pointer enters and
 * leaves. The button filters its own events: eventFilter asks hoverImage for a file name and
 * passes it to showIcon. The object name selects the images, so it must be set before updateUi
 * runs.
 */
#include "KivPlayButton.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "SettingInfo.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>

namespace S = UiItemState;

KivPlayButton::KivPlayButton(QWidget* parent)
    : QPushButton(parent)
{
    back = new QLabel(this);
    icon = new QLabel(this);
    setMouseTracking(true);
    // Hover enter and leave reach a plain button only with this set.
    setAttribute(Qt::WA_Hover, true);
    // As its own event filter, the button sees events here before its normal handlers do.
    installEventFilter(this);
    m_imagePath = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
}

void KivPlayButton::updateUi()
{
    // Created on the first call only, so updateUi can run again on the same layout.
    if (!layout) {
        layout = new QStackedLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setStackingMode(QStackedLayout::StackAll);
        layout->setAlignment(Qt::AlignCenter);
    }
    JsonToUi reader;
    reader.openFile(QStringLiteral("KivPlayButton"));

    const UiItemStruct backItem = reader.parseData(QStringLiteral("back"));
    if (FormScheme::passesEnable(backItem)) {
        back->setObjectName(QStringLiteral("back"));
        layout->addWidget(back);
        back->setGeometry(QRect(backItem.position, backItem.size));
        back->setMinimumSize(backItem.minimum);
        back->setMaximumSize(backItem.maximum);
        back->setContentsMargins(backItem.margin);
        back->setStyleSheet(QStringLiteral("border: ") + backItem.border[S::Default]
                            + QStringLiteral("; border-image:url(\"") + reader.imagePath
                            + backItem.image[S::Default] + QStringLiteral("\");"));
        back->setVisible(backItem.show);
    } else {
        back->hide();
    }

    const UiItemStruct iconItem = reader.parseData(QStringLiteral("icon"));
    // Must be set before showIcon below, which does nothing without an icon layer.
    hasIcon = FormScheme::passesEnable(iconItem);
    if (hasIcon) {
        icon->setObjectName(QStringLiteral("icon"));
        layout->addWidget(icon);
        icon->setGeometry(QRect(iconItem.position, iconItem.size));
        icon->setMinimumSize(iconItem.minimum);
        icon->setMaximumSize(iconItem.maximum);
        // Starts in the state without hover; a button named rewind shows rewind_off.svg.
        showIcon(objectName() + QStringLiteral("_off.svg"));
        icon->setVisible(iconItem.show);
        // With StackAll the current widget is raised, which puts the icon above the back layer.
        layout->setCurrentWidget(icon);
    } else {
        icon->hide();
    }
}

void KivPlayButton::showIcon(const QString& file)
{
    if (!hasIcon)
        return;
    m_iconImage = file;
    icon->setStyleSheet(QStringLiteral("border: 0px; border-image: none; margin-top: 0; margin-left: 0; "
                                       "background: url(\"")
                        + m_imagePath + file + QStringLiteral("\") no-repeat center center;"));
}

// The play button shows what a click would do: while m_checked is set, hovering gives
// pause_on.svg, otherwise play_on.svg. An empty result tells the caller to leave the image alone.
QString KivPlayButton::hoverImage(bool on) const
{
    const QString suffix = on ? QStringLiteral("_on.svg") : QStringLiteral("_off.svg");
    const QString name = objectName();
    if (name == QLatin1String("play"))
        return (m_checked ? QStringLiteral("pause") : QStringLiteral("play")) + suffix;
    if (name == QLatin1String("previous") || name == QLatin1String("rewind") || name == QLatin1String("forward")
        || name == QLatin1String("next"))
        return name + suffix;
    return QString();
}

// Only observes: events are handed on to the base class, so clicks work as usual. While m_enabled
// is false, neither the hover image nor m_checked changes.
bool KivPlayButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this || !m_enabled)
        return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::Enter: {
        const QString file = hoverImage(true);
        if (!file.isEmpty())
            showIcon(file);
        break;
    }
    case QEvent::HoverLeave:
    case QEvent::Leave: {
        const QString file = hoverImage(false);
        if (!file.isEmpty())
            showIcon(file);
        break;
    }
    case QEvent::MouseButtonRelease:
        // The flag flips before the button handles the release and emits clicked, so a slot on
        // that signal already reads the new state. The image is not changed here; it follows with
        // the next hover event or setChecked.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && objectName() == QLatin1String("play"))
            m_checked = !m_checked;
        break;
    default:
        break;
    }
    return QPushButton::eventFilter(watched, event);
}

// Picks the image without hover even under the pointer; the next enter event brings the
// highlighted one. The file names are those of the play button, whatever the object name.
void KivPlayButton::setChecked(bool value)
{
    DBG::OutputDebug("KivPlayButton::setChecked");
    showIcon(value ? QStringLiteral("pause_off.svg") : QStringLiteral("play_off.svg"));
    m_checked = value;
}

// Only gates eventFilter; the widget itself stays enabled and still receives clicks.
void KivPlayButton::setEnabled(bool value)
{
    DBG::OutputDebug("KivPlayButton::setEnabled");
    m_enabled = value;
}
