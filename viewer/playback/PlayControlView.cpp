#include "PlayControlView.h"

PlayControlView::PlayControlView(QWidget* parent)
    : QWidget(parent)
{
}
