/*
 * Passes the parent on to QWidget and adds nothing else.
 */
#include "KivWidget.h"

KivWidget::KivWidget(QWidget* parent)
    : QWidget(parent)
{
}
