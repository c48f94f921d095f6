/*
 * A click flips toggleState and emits the type value, positive for on and negated for off. It
 * leaves the look alone; setButtonChecked and onChangeStyle set that.
 */
#include "KivTypeButton.h"

#include "DBG.h"

KivTypeButton::KivTypeButton(QWidget* parent, int type)
    : QPushButton(parent)
    , typeValue(type)
{
    connect(this, &QPushButton::clicked, this, &KivTypeButton::onClickedButton);
}

void KivTypeButton::onClickedButton()
{
    DBG::OutputDebug("KivTypeButton::onClickedButton");
    if (toggleState) {
        toggleState = false;
        emit onSendCheckedType(-typeValue);
    } else {
        toggleState = true;
        emit onSendCheckedType(typeValue);
    }
}

void KivTypeButton::setButtonChecked(bool on)
{
    setChecked(on);
    // The next click starts from this state: after setButtonChecked(true) on a button of value 4,
    // it emits -4.
    toggleState = on;
    onChangeStyle(on);
}

void KivTypeButton::onChangeStyle(bool on)
{
    if (on)
        setStyleSheet(QStringLiteral("QPushButton{border : 1px solid #4cdeb2;border-radius : 3px;"
                                     "background-color : #303030;color : #4cdeb2;}"));
    else
        setStyleSheet(QStringLiteral("QPushButton{border : 1px solid #707070;border-radius: 3px;"
                                     "background-color:#303030;color:#a0a0a0;}"));
    repaint();
}
