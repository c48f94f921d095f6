#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

// The main video surface, page 1 of the main window's video stack (object
// name "PlayScreenView").  The engine draws into its scene widget; the
// surface zooms it with the wheel (fit, 2x, 4x, anchored at the cursor),
// pans it by dragging while zoomed and keeps it at the surface's size.
// Every change of the scene's size is announced with sendVideoResize.
class PlayScreenWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlayScreenWindow(QWidget* parent = nullptr);

    // Zoom levels: the picture fits the surface, twice or four times its size.
    enum : int { ZoomFit = 3, Zoom2x = 4, Zoom4x = 5 };

    void onSetId(int id);
    void onResizeView();

    // The video is drawn into it.  On a channel swap the main window gives
    // the surface a floating window's scene widget (re-parented) and hands
    // this one over: everything here works on the one held at that moment.
    QWidget* sceneWidget = nullptr;
    QSize initialSceneSize = QSize(-1, -1);
    int channelId = 0;
    int zoomLevel = ZoomFit;
    bool zoomEnabled = true;
    bool dragging = false;

public slots:
    void onResetZoom();
    void onSetZoom();
    void onResetView();

signals:
    void sendVideoResize(int id, QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setupUi();
    void fitScene();

    QPoint dragOffset;
};
