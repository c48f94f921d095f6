#pragma once

#include "KivWidget.h"

class QHBoxLayout;
class QLabel;

// The logo page that the video stack shows while nothing plays (page 0).
class WaitPlayLogo : public KivWidget
{
    Q_OBJECT

public:
    explicit WaitPlayLogo(QWidget* parent = nullptr);

    QWidget* centralWidget = nullptr;
    QLabel* logo = nullptr;
    QHBoxLayout* layout = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setupUi();
};
