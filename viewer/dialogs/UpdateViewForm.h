#pragma once

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// Form record of the update dialog, in the order the widgets are created.
// The widgets belong to the dialog through their parents.
class UpdateViewForm
{
public:
    static constexpr const char* kFormName = "UpdateView";

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "UpdateView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // The captions in the context "ui_updateView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QTextEdit* teUpdate = nullptr;
    QCheckBox* cAlwaysDownload = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bClose = nullptr;
};
