#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

// Index of a per-state text of a UI description element.
namespace UiItemState {
enum : int { Default = 0, Normal = 1, Select = 2, Hover = 3, Disable = 4 };
}

constexpr int kUiItemStateCount = 5;

// One element of a UI description as JsonToUi hands it back.  The default
// values are those of an element that gives no such key.
struct UiItemStruct
{
    UiItemStruct();

    int status = 0;       // -1: the description has no such element
    bool show = false;
    bool enable = true;
    QPoint position;
    QSize size;
    QSize minimum;
    QSize maximum;
    QMargins margin;
    QFont font;
    QString text;         // untranslated caption
    QString textColor[kUiItemStateCount];
    QString color[kUiItemStateCount];
    QString image[kUiItemStateCount];
    QString border[kUiItemStateCount];

    static constexpr int kMaxWidth = 7680;
    static constexpr int kMaxHeight = 4320;
};
