#pragma once

class QButtonGroup;
class QDialog;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

// Form record of the settings dialog: its widgets, made by
// SettingView::Initialize with their parents, placed and styled from the
// description "SettingView".  No layouts: every widget sits where its
// element puts it.
class SettingViewForm
{
public:
    static constexpr const char* kFormName = "SettingView";

    void setupUi(QDialog* owner);
    // The captions of the title, the menu buttons and OK/Cancel/Default in
    // the current language; the device button's even while disabled.
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QPushButton* bDlgIcon = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* topSettingItemView = nullptr;
    QLabel* SettingState = nullptr;
    QPushButton* bDevice = nullptr;
    QPushButton* bOrvilo = nullptr;
    QWidget* SettingItemView = nullptr;
    QTreeWidget* trSettingItemTree = nullptr;
    QLabel* devider = nullptr;
    QWidget* context = nullptr;
    QPushButton* bDefault = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bClose = nullptr;
    QButtonGroup* menuGroup = nullptr;  // bDevice and bOrvilo, exclusive; owned here

    ~SettingViewForm();
};
