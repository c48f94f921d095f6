/*
 * Implements a button that reports a stored row and value pair when clicked. setItemValue stores
 * the pair, connectEvent links the button to its owner, and onClickedButton emits the pair unless
 * isBlockSend is set.
 */
#include "KivToggleButton.h"

#include "DBG.h"
#include "ValueButtonForm.h"

KivToggleButton::KivToggleButton(QWidget* parent, int type)
    : QPushButton(parent), type(type)
{
    setupUi();
    connect(this, &QPushButton::clicked, this, &KivToggleButton::onClickedButton);
    isBlockSend = false;
}

void KivToggleButton::setupUi()
{
    ValueButtonForm::setupUi(this, QStringLiteral("KivToggleButton"));
}

void KivToggleButton::setItemValue(int row, int value)
{
    DBG::OutputDebug("KivToggleButton::setItemValue");
    this->row = row;
    this->value = value;
}

void KivToggleButton::connectEvent(QWidget* owner)
{
    ValueButtonForm::connectBothWays(this, owner);
}

// Ignores both arguments, so a value announced by the owner leaves this button as it is.
void KivToggleButton::onChangeValue(int, int)
{
}

void KivToggleButton::onClickedButton()
{
    DBG::OutputDebug("KivToggleButton::onClickedButton");
    // An exclusive group refuses to uncheck its checked button, so the
    // clicked choice stays checked there.
    setChecked(false);
    if (!isBlockSend)
        emit onSendValue(row, value);
}
