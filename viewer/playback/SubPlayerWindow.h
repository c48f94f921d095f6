#pragma once

#include <QSize>
#include <QWidget>

class QPushButton;
class QShortcut;

// A floating channel window on the sub-scene area ("subPlayerWindow1" and
// "subPlayerWindow2").  The engine draws one further channel into its scene
// widget; a click on the picture asks the main window to swap that channel
// with the main surface's.
class SubPlayerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SubPlayerWindow(QWidget* parent = nullptr);

    void onSetId(int id);
    void onResizeView(int totalViewNum);

    // Container of the scene widget and the flip button.
    QWidget* centralWidget = nullptr;
    // The video is drawn into it.  On a channel swap the main window gives
    // this window the main surface's scene widget (re-parented into
    // centralWidget): everything here works on the one held at that moment.
    QWidget* sceneWidget = nullptr;
    QPushButton* bFlip = nullptr;
    QSize initialSceneSize = QSize(-1, -1);
    int channelId = 0;
    // A left press was seen and no mouse move since.
    bool pressed = false;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onResetView(int totalViewNum);
    void onClick_bFlip();

signals:
    void sendVideoResize(int id, QSize size);
    // Carries the window's own number, 1 or 2: bring its channel to the main surface.
    void onChangeView(int changeViewNum);
    // The channel shown here plus 1, as the control bar's flip button sends it.
    void onClickedFlip(int channel);

private:
    void setupUi();

    QShortcut* moveRight = nullptr;
    QShortcut* moveLeft = nullptr;
};
