#pragma once

#include <QPushButton>

// One choice of a settings row whose choices sit side by side in an
// exclusive button group.
class KivToggleButton : public QPushButton
{
    Q_OBJECT

public:
    KivToggleButton(QWidget* parent, int type);

    void setItemValue(int row, int value);
    // Connects to the owner's onChangeValue(int,int) and its onSendValue(int,int).
    void connectEvent(QWidget* owner);

    // While set, a click sends nothing: the page checks a restored choice
    // with click() without sending the value back.
    bool isBlockSend = false;

signals:
    void onSendValue(int row, int value);

public slots:
    void onChangeValue(int row, int value);

private slots:
    void onClickedButton();

private:
    void setupUi();

    int type;
    int row = 0;
    int value = 0;
};
