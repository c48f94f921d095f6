#include "PlayTimeText.h"

#include <cmath>

QString PlayTimeText::format(double t, double totalMs)
{
    const qint64 s = (std::isfinite(t) && t > 0) ? static_cast<qint64>(t) / 1000 : 0;
    // A time past an hour keeps its hours even when the length is not known.
    const bool hours = (std::isfinite(totalMs) && totalMs >= kHourMs) || s >= 3600;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (hours)
        return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
    return two(s / 60) + QLatin1Char(':') + two(s % 60);
}
