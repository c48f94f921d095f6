/*
 * Passes the parent on to QTableWidget and adds nothing else.
 */
#include "KivTableWidget.h"

KivTableWidget::KivTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
}
