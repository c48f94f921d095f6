#include "CardRecordings.h"

#include "FileExpression.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace CardRecordings {

namespace {

struct Patterns
{
    QRegularExpression avi;
    QRegularExpression mp4;
};

// Whether an entry may be used: not a link, or a link into the card.
bool staysInside(const QFileInfo& entry, const QString& canonicalRoot)
{
    if (!entry.isSymLink())
        return true;
    const QString target = entry.canonicalFilePath();
    return !target.isEmpty() && target.startsWith(canonicalRoot + QLatin1Char('/'));
}

void collectFolder(const QString& folder, const QString& canonicalRoot, const Patterns& patterns,
                   QStringList* out)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.avi"), QStringLiteral("*.mp4")});
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!staysInside(file, canonicalRoot))
            continue;
        const QString name = file.fileName();
        // The extension test has case; the name filters above have not.
        const bool take = (name.endsWith(QLatin1String(".avi")) && patterns.avi.match(name).hasMatch())
            || (name.endsWith(QLatin1String(".mp4")) && patterns.mp4.match(name).hasMatch());
        if (take)
            out->append(folder + QLatin1Char('/') + name);
    }
}

}  // namespace

bool usesChannelOneFiles(const QString& modelName)
{
    return modelName.contains(QLatin1String("KM47AV")) || modelName.contains(QLatin1String("KM53AV"))
        || modelName.contains(QLatin1String("KM391AV"));
}

QStringList collect(const QString& cardPath, bool channelOneFiles)
{
    const FileExpression expression;
    const Patterns patterns{QRegularExpression(expression.aviPattern),
                            QRegularExpression(channelOneFiles ? expression.mp4ChannelOnePattern
                                                               : expression.mp4Pattern)};
    QStringList out;
    const QString canonicalRoot = QFileInfo(cardPath).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return out;
    collectFolder(cardPath, canonicalRoot, patterns, &out);
    const QFileInfoList entries = QDir(cardPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String("CONFIG") || !staysInside(entry, canonicalRoot))
            continue;
        collectFolder(cardPath + QLatin1Char('/') + entry.fileName(), canonicalRoot, patterns, &out);
    }
    return out;
}

}  // namespace CardRecordings
