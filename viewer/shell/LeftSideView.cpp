/*
 * Builds a panel whose single background widget is styled from a form description and follows the
 * panel's size. The constructor creates centralWidget and then calls setupUi, which applies the
 * entry's geometry, limits and style if the entry is enabled.
 */
#include "LeftSideView.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QMetaObject>
#include <QResizeEvent>

LeftSideView::LeftSideView(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[LeftSideView]: Enter LeftSideView class.");
    // Has to come before setupUi(), which writes through this pointer without a null check.
    centralWidget = new QWidget(this);
    setupUi();
}

void LeftSideView::Initialize()
{
    centralWidget = new QWidget(this);
}

void LeftSideView::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("LeftSideView"));
    const UiItemStruct item = reader.parseData(QStringLiteral("centralWidget"));
    if (FormScheme::passesEnable(item)) {
        centralWidget->setObjectName(QStringLiteral("centralWidget"));
        centralWidget->setGeometry(QRect(item.position, item.size));
        centralWidget->setMinimumSize(item.minimum);
        centralWidget->setMaximumSize(item.maximum);
        centralWidget->setVisible(item.show);
        centralWidget->setContentsMargins(item.margin);
        centralWidget->setStyleSheet(StyleTemplate::panelBackground(item, reader.imagePath));
    } else {
        FormScheme::failGate(centralWidget);
    }
    QMetaObject::connectSlotsByName(this);
}

void LeftSideView::resizeEvent(QResizeEvent* event)
{
    KivWidget::resizeEvent(event);
    // The minimum and maximum sizes set in setupUi() still bound this resize, so a panel larger
    // than the maximum is not fully covered.
    centralWidget->resize(width(), height());
}
