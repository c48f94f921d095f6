#include "SubSceneBackWidget.h"

SubSceneBackWidget::SubSceneBackWidget(QWidget* parent)
    : KivWidget(parent)
{
}
