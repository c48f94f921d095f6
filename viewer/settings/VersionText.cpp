/*
 * Turns dotted version texts into number lists and compares them part by part.
 */
#include "VersionText.h"

#include <QRegularExpression>

QList<int> VersionText::parse(const QString& text)
{
    // Six digits at most keep toInt within int: "999999" converts, "1000000" is refused.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6}){0,3}$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return {};
    QList<int> parts;
    for (const QString& part : trimmed.split(QLatin1Char('.')))
        parts.append(part.toInt());
    return parts;
}

bool VersionText::isNewer(const QString& candidate, const QString& current)
{
    const QList<int> a = parse(candidate);
    const QList<int> b = parse(current);
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Numbers decide, not characters: "1.0.10" against "1.0.8" first differs at 10 > 8, so it is
    // newer.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a.at(i) : 0;
        const int y = i < b.size() ? b.at(i) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}
