#include "KivFileListItem.h"

#include "FileExpression.h"
#include "FileType.h"

#include <QRegularExpression>

KivFileListItem::KivFileListItem(QWidget* parent)
    : KivTableWidget(parent)
{
}

namespace {

bool found(const QString& pattern, const QString& name)
{
    return QRegularExpression(pattern).match(name).hasMatch();
}

}  // namespace

bool KivFileListItem::checkFileExpression(const QString& path)
{
    const FileExpression patterns;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.split(QLatin1Char('_'), Qt::KeepEmptyParts).size() < 4)
        return false;
    if (name.endsWith(QLatin1String(".avi"), Qt::CaseSensitive))
        return found(patterns.aviPattern, name) || found(patterns.aviTwoNumberPattern, name);
    if (name.endsWith(QLatin1String(".mp4"), Qt::CaseSensitive))
        return found(patterns.mp4Pattern, name);
    return false;
}

int KivFileListItem::getFileType(const QString& fileName)
{
    const QStringList fields = fileName.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (fields.size() < 3)
        return FileType::None;
    const QString& code = fields.at(2);
    if (code == QLatin1String("EVT"))
        return FileType::Event;
    if (code == QLatin1String("INF"))
        return FileType::Infinity;
    if (code == QLatin1String("PRK"))
        return FileType::Parking;
    if (code == QLatin1String("USR"))
        return FileType::User;
    return FileType::None;
}
