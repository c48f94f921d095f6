#pragma once

#include "KivWidget.h"

class QHBoxLayout;

// The right column's lower panel: the recording list, its kind filter, the
// list and map tabs, the kind buttons and the map lie on it.  Itself only a
// background widget in a layout; a press on it closes the kind check list.
class RightSideView : public KivWidget
{
    Q_OBJECT

public:
    explicit RightSideView(QWidget* parent = nullptr);

    void Initialize();

    QHBoxLayout* layout = nullptr;
    QWidget* centralWidget = nullptr;  // the background widget
    QWidget* cursorSource = nullptr;   // whose cursor tells an edge drag from a press
    int rememberedWidth = 0;
    int rememberedHeight = 0;

signals:
    void onSendHideTypeList();
    void onSendRightExpand(bool expand);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupUi();
};
