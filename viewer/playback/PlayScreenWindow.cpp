#include "PlayScreenWindow.h"

#include "DBG.h"

PlayScreenWindow::PlayScreenWindow(QWidget* parent)
    : QWidget(parent)
{
}

void PlayScreenWindow::onSetId(int id)
{
    DBG::OutputDebug("PlayScreenWindow::onSetId");
    channelId = id;
}
