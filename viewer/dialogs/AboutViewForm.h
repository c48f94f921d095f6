#pragma once

class QButtonGroup;
class QDialog;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// Form record of the About dialog, in the order the widgets are created.
// The widgets belong to the dialog through their parents; the record owns
// nothing.
class AboutViewForm
{
public:
    static constexpr const char* kFormName = "AboutView";

    // Creates every widget with its class and parent and puts the three
    // tabs into tabs; sets no property.
    void initialize(QDialog* dialog, QButtonGroup* tabs);
    // Applies the description "AboutView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // The four button captions in the context "ui_aboutView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QPushButton* bProgramInfo = nullptr;
    QLabel* deviderTop1 = nullptr;
    QPushButton* bCopyrightInfo = nullptr;
    QLabel* deviderTop2 = nullptr;
    QPushButton* bShortCutInfo = nullptr;
    QWidget* context = nullptr;
    QLabel* logo = nullptr;  // entry "llogo"
    QTextEdit* teProgramInfo = nullptr;
    QTextEdit* teCopyright = nullptr;
    QTextEdit* teShortcut = nullptr;
    QPushButton* bCheckUpdate = nullptr;
    QPushButton* bClose = nullptr;
};
