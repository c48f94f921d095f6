/*
 * Shows a logo label in a panel that follows the widget's size, both set up from the description
 * opened as "WaitPlayLogo". The constructor creates both children before setupUi(), which either
 * styles them or hands them to FormScheme::failGate(). Both exist in either case, and
 * resizeEvent() relies on that.
 */
#include "WaitPlayLogo.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

WaitPlayLogo::WaitPlayLogo(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[WaitPlayLogo]: Enter WaitPlayLogo class.");
    centralWidget = new QWidget(this);
    logo = new QLabel(this);
    setupUi();
    for (QWidget* w : {static_cast<QWidget*>(this), centralWidget}) {
        w->setMouseTracking(false);
        w->setAttribute(Qt::WA_Hover, false);
        w->setAttribute(Qt::WA_NoMousePropagation, false);
    }
}

void WaitPlayLogo::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("WaitPlayLogo"));

    const UiItemStruct panel = reader.parseData(QStringLiteral("centralWidget"));
    // When the panel is refused the logo goes with it, and no layout is created.
    if (!FormScheme::passesEnable(panel)) {
        FormScheme::failGate(centralWidget);
        FormScheme::failGate(logo);
        return;
    }
    centralWidget->setObjectName(QStringLiteral("lcentralWidget"));
    centralWidget->setGeometry(QRect(panel.position, panel.size));
    centralWidget->setMinimumSize(panel.minimum);
    centralWidget->setContentsMargins(panel.margin);
    centralWidget->setStyleSheet(StyleTemplate::borderedPanel(panel, reader.imagePath, true));
    centralWidget->setVisible(panel.show);
    layout = new QHBoxLayout(centralWidget);

    const UiItemStruct image = reader.parseData(QStringLiteral("logo"));
    if (!FormScheme::passesShow(image)) {
        FormScheme::failGate(logo);
        return;
    }
    logo->setObjectName(QStringLiteral("logo"));
    logo->setGeometry(QRect(image.position, image.size));
    logo->setMinimumSize(image.minimum);
    logo->setMaximumSize(image.maximum);
    logo->setContentsMargins(image.margin);
    logo->setStyleSheet(StyleTemplate::imageElement(image, reader.imagePath));
    logo->setVisible(image.show);
    // Moves the logo from this widget into the panel. As the only item it gets the whole row,
    // whatever the stretch factor.
    layout->addWidget(logo, 132);
}

void WaitPlayLogo::resizeEvent(QResizeEvent* event)
{
    KivWidget::resizeEvent(event);
    // Replaces the size set in setupUi() but keeps the position; the panel does not shrink below
    // its minimum size.
    centralWidget->resize(event->size());
    // Matters when the logo was refused: it is then still a sibling of the panel, not its child.
    logo->raise();
}

void WaitPlayLogo::leaveEvent(QEvent* event)
{
    event->ignore();
}
