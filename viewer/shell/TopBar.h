#pragma once

#include "KivWidget.h"
#include "TopBarForm.h"

// The title bar at the top of the main window's content: logo, the name of
// the recording being played and the five window buttons.  It keeps its
// parts in place when resized and turns clicks into signals; the window
// states themselves belong to the main window.
class TopBar : public KivWidget
{
    Q_OBJECT

public:
    explicit TopBar(QWidget* parent = nullptr);

    void Initialize();

    TopBarForm ui;
    // The size the bar's parts were last laid out for.
    int rememberedWidth = 0;
    int rememberedHeight = 0;

    static constexpr int kDesignWidth = 1315;
    static constexpr int kDesignHeight = 36;

signals:
    void onClickMaximized();
    void onClickMinimized();
    void onClick_bFullScreen();
    void onClickAlwaysViewTop();
    void onSendUpdate(bool isPrimaryScreen);

public slots:
    void setFileName();
    void unsetFileName();
    // 0 "upperOff", 1 "upperAlways", 2 "upperPlay", 3 "upperFull".
    void onChangeAlwaysTopUi(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
