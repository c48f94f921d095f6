#pragma once

#include <QPoint>

class KivFileComboBox;
class KivFileListItem;
class KivShortcutTable;
class KivTypeButton;
class KivTypeList;
class LeftSideView;
class MapView;
class PlayControlView;
class PlayScreenWindow;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QStackedWidget;
class QWidget;
class RightSideView;
class SubPlayerWindow;
class SubSceneBackWidget;
class TopBar;
class WaitPlayLogo;

// Form record of the main window: one pointer per child widget (made by
// MainWindow::Initailize), the sub-scene grid and the tab button group.
// setupUi applies the "MainWindow" description to them.
class MainWindowForm
{
public:
    static constexpr const char* kFormName = "MainWindow";

    void setupUi(QMainWindow* owner);
    void retranslateUi();

    QWidget* centralWidget = nullptr;           // "CentralWidget"
    TopBar* topBar = nullptr;                   // "topBar"
    QStackedWidget* stackedWidget = nullptr;    // "StackedWidget", the video stack
    LeftSideView* leftSideView = nullptr;       // "leftSideView"
    SubSceneBackWidget* subSceneBackWidget = nullptr;
    RightSideView* rightSideView = nullptr;     // "rightSideView"
    PlayControlView* controlView = nullptr;     // "ControlView"
    PlayScreenWindow* playScreenView = nullptr; // "PlayScreenView", page 2 of the stack
    WaitPlayLogo* waitPlayLogo = nullptr;       // "WaitPlayLogo", page 1 of the stack
    KivShortcutTable* shortcutTable = nullptr;  // "shortcutTable"
    SubPlayerWindow* subPlayerWindow2 = nullptr;
    SubPlayerWindow* subPlayerWindow1 = nullptr;
    QLabel* subInfo1 = nullptr;                 // "SubInfo1": channel name of sub surface 1
    QLabel* subInfo2 = nullptr;                 // "SubInfo2"
    KivTypeList* lFileType = nullptr;
    KivFileListItem* fileList = nullptr;
    KivFileComboBox* cbfileState = nullptr;
    QPushButton* bFilelist = nullptr;
    QPushButton* bMap = nullptr;
    KivTypeButton* bAllType = nullptr;
    KivTypeButton* bInfinity = nullptr;
    KivTypeButton* bParking = nullptr;
    KivTypeButton* bEvent = nullptr;
    MapView* mapView = nullptr;                 // "MapView"

    QGridLayout* subSceneLayout = nullptr;
    QButtonGroup* tabGroup = nullptr;           // "bFilelist" and "bMap", exclusive

    // Taken at the end of construction for the resize layout.
    int subSceneOriginY = 0;
    QPoint rightSideOrigin;
};
