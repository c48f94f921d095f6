#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Form record of the title bar: its background, logo, file name and the
// strip of five window buttons.
class TopBarForm
{
public:
    static constexpr const char* kFormName = "TopBar";

    void setupUi(QWidget* owner);

    QWidget* centralWidget = nullptr;
    QLabel* logo = nullptr;
    QLabel* fileName = nullptr;
    QWidget* wIcon = nullptr;
    QPushButton* b_fixScreen = nullptr;
    QPushButton* b_fullScreen = nullptr;
    QPushButton* b_maximalScreen = nullptr;
    QPushButton* b_minimalScreen = nullptr;
    QPushButton* b_closeScreen = nullptr;
    QHBoxLayout* iconLayout = nullptr;
};
