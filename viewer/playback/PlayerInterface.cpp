#include "PlayerInterface.h"

#include <QWidget>

// Constructed in this order before main runs, destroyed in reverse.
PlayInfo PlayerInterface::playInfo;
ViewInfo PlayerInterface::viewInfo;
AudioInfo PlayerInterface::audioInfo;

PlayerInterface::PlayerInterface(QWidget* parent)
    : QObject(parent)
{
}
