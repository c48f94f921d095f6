#include "KivFileComboBox.h"

KivFileComboBox::KivFileComboBox(QWidget* parent)
    : KivComboBox(parent)
{
}
