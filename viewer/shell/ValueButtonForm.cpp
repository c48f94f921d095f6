/*
 * Styles a value button from its own description and links it to a page by signal and slot names
 * looked up at run time.
 */
#include "ValueButtonForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QPushButton>

void ValueButtonForm::setupUi(QPushButton* button, const QString& formName)
{
    JsonToUi reader;
    reader.openFile(formName);
    const UiItemStruct item = reader.parseData(QStringLiteral("button"));
    if (!FormScheme::passesEnable(item))
        return;
    button->setCheckable(true);
    // Only the height is fixed; the width stays free for the layout.
    button->setFixedHeight(item.size.height());
    button->setStyleSheet(StyleTemplate::fourStateButton(item, reader.imagePath));
}

void ValueButtonForm::connectBothWays(QObject* control, QWidget* owner)
{
    if (!owner)
        return;
    // A page lacking one of these signatures still builds; Qt only warns at run time.
    QObject::connect(control, SIGNAL(onSendValue(int,int)), owner, SLOT(onChangeValue(int,int)));
    QObject::connect(owner, SIGNAL(onSendValue(int,int)), control, SLOT(onChangeValue(int,int)));
}
