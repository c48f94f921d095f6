#include "VersionText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace {

const QRegularExpression& versionShape()
{
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9}){1,3}")));
    return shape;
}

QVector<int> parts(const QString& version)
{
    QVector<int> out;
    for (const QString& part : version.split(QLatin1Char('.')))
        out << part.toInt();
    return out;
}

}  // namespace

bool VersionText::isVersion(const QString& text)
{
    return versionShape().match(text).hasMatch();
}

int VersionText::compare(const QString& a, const QString& b)
{
    const QVector<int> x = parts(a);
    const QVector<int> y = parts(b);
    for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
        const int p = i < x.size() ? x[i] : 0;
        const int q = i < y.size() ? y[i] : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

bool VersionText::isNewer(const QString& current, const QString& newest)
{
    if (!isVersion(newest))
        return false;
    if (!isVersion(current))
        return true;
    return compare(current, newest) < 0;
}
