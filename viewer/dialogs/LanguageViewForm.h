#pragma once

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Form record of the language dialog, in the order the widgets are created.
// The widgets belong to the dialog through their parents; the record owns
// nothing.
class LanguageViewForm
{
public:
    static constexpr const char* kFormName = "LanguageView";

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "LanguageView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // Title and button captions in the context "ui_languageView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* context = nullptr;
    QComboBox* comboLanguage = nullptr;
    QPushButton* bClose = nullptr;
};
