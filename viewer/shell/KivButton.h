#pragma once

#include <QPushButton>
#include <QString>

// Value control of a settings row: an on/off button whose caption shows the
// state (type 1) or a command button that sends one fixed value per click.
class KivButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kOnOff = 1;

    KivButton(QWidget* parent, int type);

    // First text: caption for 0 (off); second: caption for 1 (on).
    void setOnOffText(QString first, QString second);
    void setItemValue(int row, int value);
    // Connects to the owner's onChangeValue(int,int) and its onSendValue(int,int).
    void connectEvent(QWidget* owner);

signals:
    void onSendValue(int row, int value);

public slots:
    void onChangeValue(int row, int value);

private slots:
    void onClickedButton();

private:
    void setupUi();

    int type;
    bool isOn = false;
    int row = 0;
    int value = 0;
    QString onText;
    QString offText;
};
