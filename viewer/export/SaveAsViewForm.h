#pragma once

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Form record of the export dialog, in the order the widgets are created.
// The widgets belong to the dialog through their parents; the record owns
// nothing.
class SaveAsViewForm
{
public:
    static constexpr const char* kFormName = "SaveAsView";
    static constexpr int kChannelBoxes = 5;

    // Creates every widget with its class and parent; sets no property.
    void initialize(QDialog* dialog);
    // Applies the description "SaveAsView" (the frame's form build).
    void setupUi(QDialog* dialog);
    // The captions in the context "ui_saveAsView".
    void retranslateUi();

    QWidget* centralWidget = nullptr;
    QWidget* topWidget = nullptr;
    QLabel* DlgName = nullptr;
    QWidget* context = nullptr;
    QLabel* strChannel = nullptr;
    QCheckBox* item[kChannelBoxes] = {};  // item1 ... item5
    QLabel* strPath = nullptr;
    QLineEdit* editPath = nullptr;
    QPushButton* bFindPath = nullptr;
    QLabel* strType = nullptr;
    QRadioButton* rAvi = nullptr;
    QRadioButton* rMp4 = nullptr;
    QPushButton* bSaveSnapshot = nullptr;
    QPushButton* bSaveVideo = nullptr;
    QPushButton* bBack = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bClose = nullptr;
    // What a video export is doing: the channel and ffmpeg's figures.
    QLabel* strProgress = nullptr;
};
