#include "SubPlayerWindow.h"

#include "DBG.h"

SubPlayerWindow::SubPlayerWindow(QWidget* parent)
    : QWidget(parent)
{
}

void SubPlayerWindow::onSetId(int id)
{
    DBG::OutputDebug("SubPlayerWindow::onSetId");
    channelId = id;
}
