#pragma once

#include <QComboBox>
#include <QList>

// Value control of a settings row: a list of choices, each item standing
// for an integer value.  Also the base of the recording list's kind filter.
class KivComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit KivComboBox(QWidget* parent = nullptr);

    // The value of the next item, in item order.
    void addValue(int value);
    void setItemValue(int row, int value);
    // Connects to the owner's onChangeValue(int,int) only.
    void connectEvent(QWidget* owner);

signals:
    void onSendValue(int row, int value);

protected:
    bool event(QEvent* e) override;

private slots:
    void onConvertValue(int index);

private:
    void setupUi();

    int value = 0;
    QList<int> values;
    int row = 0;
};
