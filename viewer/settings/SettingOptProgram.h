#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The program page of the settings dialog: the program's version, its
// installation identifier and the program-reset button.
class SettingOptProgram : public QWidget
{
    Q_OBJECT

public:
    explicit SettingOptProgram(QWidget* parent);

    void SetProgamVersion(QString version);
    void SetProgramUUid(QString id);

    // Widgets of the form, named after their elements; they carry no object names.
    struct Form
    {
        QWidget* centralWidget = nullptr;
        QLabel* item1Name = nullptr;
        QLabel* item1Label = nullptr;
        QLabel* item2Name = nullptr;
        QLabel* item2Label = nullptr;
        QLabel* item3Name = nullptr;
        QPushButton* item3Button1 = nullptr;
    } ui;

signals:
    void onSendProgramFormat();

private:
    void setupUi();
    void retranslateUi();
};
