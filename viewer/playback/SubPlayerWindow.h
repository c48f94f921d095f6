#pragma once

#include <QSize>
#include <QWidget>

// A sub video surface in the sub-scene area ("subPlayerWindow1" and
// "subPlayerWindow2").  Its scene widget, flip button and click-to-swap come
// with playback; the main window tells it which channel it shows.
class SubPlayerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SubPlayerWindow(QWidget* parent = nullptr);

    void onSetId(int id);

    int channelId = 0;

signals:
    void sendVideoResize(int id, QSize size);
    // Carries the window's own number, 1 or 2: bring its channel to the main surface.
    void onChangeView(int changeViewNum);
    void onClickedFlip(int channel);
};
