#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QWidget;

// Form record of the wait dialog: the inner panel, its label and layout.
class WaitAlertViewForm
{
public:
    static constexpr const char* kFormName = "WaitAlertView";

    void setupUi(QDialog* owner);

    QWidget* centralWidget = nullptr;
    QLabel* warning = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
};
