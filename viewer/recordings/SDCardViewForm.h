#pragma once

class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// Form record of the card browser: its widgets, made by
// SDCardView::Initialize with their parents, placed and styled from the
// description "SDCardView".
class SDCardViewForm
{
public:
    static constexpr const char* kFormName = "SDCardView";

    void setupUi(QDialog* owner);
    // The captions of the enabled title and buttons, in the current language.
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* context = nullptr;
    QTableWidget* listsdCard = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bRefresh = nullptr;
    QPushButton* bOpen = nullptr;
    QPushButton* bCancel = nullptr;

    static constexpr int kColumnCount = 5;  // folder, name, total, used, free
};
