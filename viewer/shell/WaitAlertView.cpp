/*
 * Creates the wait dialog's panel and label before ui.setupUi dresses them, and empties reject()
 * so that Escape leaves the dialog open.
 */
#include "WaitAlertView.h"

#include "DBG.h"

#include <QLabel>

// A parent that is not a widget casts to null, which leaves the dialog without a parent.
WaitAlertView::WaitAlertView(QObject* parent)
    : QDialog(qobject_cast<QWidget*>(parent))
{
    DBG::OutputInfo("[WaitAlertView]: Enter WaitAlertView class.");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui.centralWidget = new QWidget(this);
    ui.warning = new QLabel(ui.centralWidget);
    ui.setupUi(this);
    setAttribute(Qt::WA_NoMousePropagation, false);
    setAttribute(Qt::WA_Hover, false);
    ui.centralWidget->setAttribute(Qt::WA_NoMousePropagation, false);
    ui.centralWidget->setAttribute(Qt::WA_Hover, false);
}

void WaitAlertView::reject()
{
}
