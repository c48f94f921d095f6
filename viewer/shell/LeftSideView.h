#pragma once

#include "KivWidget.h"

// The panel at the top of the right column that carries the shortcut bar.
// It only paints its background widget and keeps it at the panel's size.
class LeftSideView : public KivWidget
{
    Q_OBJECT

public:
    explicit LeftSideView(QWidget* parent = nullptr);

    void Initialize();

    QWidget* centralWidget = nullptr;  // the background widget

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
};
