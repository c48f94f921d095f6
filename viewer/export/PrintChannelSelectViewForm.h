#pragma once

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Form record of the print channel choice, in the order the widgets are
// created.  The widgets belong to the dialog through their parents; the
// record owns nothing.
class PrintChannelSelectViewForm
{
public:
    static constexpr const char* kFormName = "PrintChannelSelectView";
    static constexpr int kChannelBoxes = 5;

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "PrintChannelSelectView".
    void setupUi(QDialog* dialog);
    // The captions in the context "ui_printChannelSelectView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* context = nullptr;
    QCheckBox* item[kChannelBoxes] = {};  // item1 ... item5
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bClose = nullptr;
};
