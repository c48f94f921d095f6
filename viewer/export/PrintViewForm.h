#pragma once

class PreviewPrint;
class QDialog;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// Form record of the print dialog, in the order the widgets are created.
// The widgets belong to the dialog through their parents; the record owns
// nothing.
class PrintViewForm
{
public:
    static constexpr const char* kFormName = "PrintView";

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "PrintView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // The captions in the context "ui_printView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* context = nullptr;
    QWidget* PreviewPage = nullptr;
    PreviewPrint* Preview = nullptr;
    QTextEdit* tMemo = nullptr;
    QPushButton* bInputMemo = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bClose = nullptr;
};
