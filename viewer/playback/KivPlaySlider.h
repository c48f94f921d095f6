#pragma once

#include <QSlider>

// The control bar's timeline, value and maximum in milliseconds.  A press
// jumps to the pointer instead of paging; while dragged it holds the
// controller's tick timer, so the half-second updates do not move it under
// the pointer, and the seek goes out once, on release.  Acts only while a
// recording plays or is paused and only inside the bar's second row.
class KivPlaySlider : public QSlider
{
    Q_OBJECT

public:
    KivPlaySlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Value under a pointer x of a slider width px wide: x * maximum / width,
    // clamped to 0..maximum; 0 while the slider has no width yet.
    static int pointerValue(int x, int width, int maximum);

    bool m_pressed = false;
    int m_pos = 0;
    QWidget* m_parentWidget = nullptr;

signals:
    void sendChangeTimeLine();
    void sliderValueChanged();
    void onSendStopTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupUi();
    bool acting() const;
};
