/*
 * Fills a sample item in which each text names its own field and state, and strips white space
 * from style sheets, so that tests can compare sheets as plain text.
 */
#include "UiItemSamples.h"

#include <QRegularExpression>

namespace UiItemSamples {

UiItemStruct distinctItem()
{
    UiItemStruct item;
    // Position is the state number that indexes the item's arrays: s = 1 gives "cN", "tN", "iN"
    // and "bN".
    const char* states[] = {"D", "N", "S", "H", "X"};
    for (int s = 0; s < kUiItemStateCount; ++s) {
        item.color[s] = QStringLiteral("c") + QLatin1String(states[s]);
        item.textColor[s] = QStringLiteral("t") + QLatin1String(states[s]);
        item.image[s] = QStringLiteral("i") + QLatin1String(states[s]);
        item.border[s] = QStringLiteral("b") + QLatin1String(states[s]);
    }
    item.margin = QMargins(1, 2, 3, 4);
    item.minimum = QSize(16, 18);
    return item;
}

QString squeeze(QString sheet)
{
    return sheet.remove(QRegularExpression(QStringLiteral("\\s+")));
}

}  // namespace UiItemSamples
