#pragma once

#include <QSize>
#include <QWidget>

// The main video surface, page 1 of the main window's video stack (object
// name "PlayScreenView").  Its scene widget, zoom and pan come with
// playback; the main window tells it which channel it shows.
class PlayScreenWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlayScreenWindow(QWidget* parent = nullptr);

    void onSetId(int id);

    int channelId = 0;

signals:
    void sendVideoResize(int id, QSize size);
};
