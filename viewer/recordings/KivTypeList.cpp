#include "KivTypeList.h"

KivTypeList::KivTypeList(QWidget* parent)
    : QListWidget(parent)
{
}
