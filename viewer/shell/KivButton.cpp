/*
 * A push button that reports clicks as a row and a value. Captions must be set before
 * setItemValue, which applies them.
 */
#include "KivButton.h"

#include "DBG.h"
#include "ValueButtonForm.h"

KivButton::KivButton(QWidget* parent, int type)
    : QPushButton(parent), type(type)
{
    setupUi();
    connect(this, &QPushButton::clicked, this, &KivButton::onClickedButton, Qt::UniqueConnection);
}

void KivButton::setupUi()
{
    ValueButtonForm::setupUi(this, QStringLiteral("KivButton"));
}

void KivButton::setOnOffText(QString first, QString second)
{
    DBG::OutputDebug("KivButton::setOnOffText");
    offText = first;
    onText = second;
}

void KivButton::setItemValue(int row, int value)
{
    DBG::OutputDebug("KivButton::setItemValue");
    this->row = row;
    this->value = value;
    if (type != kOnOff)
        return;
    // Any nonzero value shows as on, but clicks send only 0 or 1: after a value of 5 the first
    // click sends 0, the next 1.
    isOn = value != 0;
    setText(isOn ? onText : offText);
    setChecked(isOn);
}

void KivButton::connectEvent(QWidget* owner)
{
    ValueButtonForm::connectBothWays(this, owner);
}

void KivButton::onChangeValue(int, int)
{
}

void KivButton::onClickedButton()
{
    DBG::OutputDebug("KivButton::onClickedButton");
    if (type == kOnOff) {
        isOn = !isOn;
        setText(isOn ? onText : offText);
        emit onSendValue(row, isOn ? 1 : 0);
        return;
    }
    // Keeps a checkable command button from staying down after the click.
    setChecked(false);
    emit onSendValue(row, value);
}
