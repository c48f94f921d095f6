/*
 * Fills a fresh element with usable defaults before its keys are read; of the per-state texts only
 * color stays empty.
 */
#include "UiItemStruct.h"

UiItemStruct::UiItemStruct()
    : position(0, 0), size(0, 0), minimum(0, 0), maximum(kMaxWidth, kMaxHeight), margin(0, 0, 0, 0)
{
    font.setFamily(QStringLiteral("Noto Sans CJK KR"));
    font.setWeight(50);
    font.setPixelSize(11);
    for (int i = 0; i < kUiItemStateCount; ++i) {
        textColor[i] = QStringLiteral("#000000");
        image[i] = QStringLiteral("none");
        border[i] = QStringLiteral("none");
    }
}
