#pragma once

class QCheckBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Form record of the privacy-agreement dialog, in the order the widgets
// are created.  The widgets belong to the dialog through their parents.
class AgreementViewForm
{
public:
    static constexpr const char* kFormName = "AgreementView";

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "AgreementView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // The captions in the context "ui_agreementView"; the send option keeps
    // its untranslated caption.
    void retranslateUi();

    // The privacy policy: shown read-only, never translated.
    static const char* policyText();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QPlainTextEdit* teAgreementContext = nullptr;
    QCheckBox* cAlwaysDownload = nullptr;
    QCheckBox* cAutomaticSend = nullptr;
    QPushButton* bAgree = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bClose = nullptr;
};
