#pragma once

#include <QPushButton>

// One kind-filter button of the main window, standing for one mask value
// (15 all kinds, 1 continuous, 4 parking, 2 event).  A click flips its own
// on/off state and reports the value, negated when it turned off.
class KivTypeButton : public QPushButton
{
    Q_OBJECT

public:
    KivTypeButton(QWidget* parent, int type);

    // Checked state, own state and look together.
    void setButtonChecked(bool on);
    // The look only.
    void onChangeStyle(bool on);

    int typeValue;
    bool toggleState = false;

signals:
    void onSendCheckedType(int fileType);

public slots:
    void onClickedButton();
};
