#include "KivFileListItem.h"

KivFileListItem::KivFileListItem(QWidget* parent)
    : KivTableWidget(parent)
{
}
