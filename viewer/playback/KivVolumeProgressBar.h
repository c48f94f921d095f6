#pragma once

#include <QSlider>

// The control bar's volume slider, 0..100.  A left press while a recording
// plays or is paused starts a drag; the value follows the pointer and is
// reported once, on release.
class KivVolumeProgressBar : public QSlider
{
    Q_OBJECT

public:
    KivVolumeProgressBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool m_pressed = false;
    int m_pos = 0;

signals:
    void onValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
