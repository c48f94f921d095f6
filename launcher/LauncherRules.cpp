/*
 * Stateless helpers turn untrusted text, such as stored settings, service answers and error
 * strings, into values the launcher can act on. Text that breaks a rule yields false, zero bits or
 * an empty string, so callers test the result instead of catching errors. The version comparison
 * relies on the version check having bounded each part first. Only the gzip writer touches the
 * disk, and it reports its outcome as a result code.
 */
#include "LauncherRules.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <cstdio>
#include <zlib.h>

namespace LauncherRules {

Agreement parseAgreement(const QString& stored)
{
    Agreement a;
    if (stored.isEmpty())
        return a;
    bool ok = false;
    const int value = stored.toInt(&ok);
    // "6" sets both flags, "2" only the update flag; "abc" counts as 0 and sets neither.
    const int bits = ok ? value : 0;
    a.autoUpdate = (bits & 2) != 0;
    a.sendReport = (bits & 4) != 0;
    return a;
}

bool isVersionText(const QString& text)
{
    // Nine digits per part keep the largest, 999999999, within a 32-bit int, so toInt in
    // isNewerVersion cannot overflow.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9})*")));
    return text.toLocal8Bit().size() <= 254 && form.match(text).hasMatch();
}

bool isNewerVersion(const QString& current, const QString& newest)
{
    if (!isVersionText(current) || !isVersionText(newest))
        return false;
    const QStringList a = current.split(QLatin1Char('.'));
    const QStringList b = newest.split(QLatin1Char('.'));
    // The first differing part decides: "1.2" to "1.10" is newer because 2 < 10, while "1.0" and
    // "1.0.0" tie and give false.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a.at(i).toInt() : 0;
        const int y = i < b.size() ? b.at(i).toInt() : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

QString downloadSaveName(const QString& file)
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text; "a/b" gives "b" and
    // "a/" gives an empty name.
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    // Room for " (99)" within the file system's 255 bytes.
    if (name.toLocal8Bit().size() > 240)
        return QString();
    return name;
}

QString clientIdForFiles(const QString& clientId)
{
    // The conditional at the end demands a closing brace exactly when an opening one was matched.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
        "(\\{)?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}(?(1)\\})")));
    if (!form.match(clientId).hasMatch())
        return QString();
    return QUuid::fromString(clientId).toString(QUuid::WithoutBraces);
}

QString logArchiveName(const QDateTime& localTime, const QString& clientId)
{
    return localTime.toString(QStringLiteral("yyMMdd_HHmmss")) + QLatin1Char('_') + clientId
        + QStringLiteral("_log.zip");
}

QString withoutUserInfo(const QString& text, const QString& password)
{
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]*@"));
    QString out = text;
    out.replace(userInfo, QStringLiteral("\\1"));
    // Replacing an empty string would insert the mask between all characters.
    if (!password.isEmpty()) {
        out.replace(password, QStringLiteral("***"));
        // QUrl writes a password percent-encoded.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
        if (encoded != password)
            out.replace(encoded, QStringLiteral("***"));
    }
    return out;
}

GzipResult writeGzip(const QByteArray& logPath, const QByteArray& archivePath, QString* zlibError)
{
    std::FILE* in = std::fopen(logPath.constData(), "rb");
    if (!in)
        return GzipResult::CannotOpenLog;
    // Opened after the log, so a missing log creates no archive file.
    gzFile out = gzopen(archivePath.constData(), "wb");
    if (!out) {
        std::fclose(in);
        return GzipResult::CannotOpenArchive;
    }
    GzipResult result = GzipResult::Ok;
    char block[255];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, in);
        if (n == 0)
            break;
        if (gzwrite(out, block, static_cast<unsigned>(n)) <= 0) {
            int code = 0;
            // Copied before gzclose, which frees the stream and its message.
            if (zlibError)
                *zlibError = QString::fromLocal8Bit(gzerror(out, &code));
            result = GzipResult::WriteFailed;
            break;
        }
    }
    // The trailer goes out here; a full disk shows only now.
    if (gzclose(out) != Z_OK && result == GzipResult::Ok) {
        // The stream is gone by now, so zlib can no longer be asked for a text.
        if (zlibError)
            *zlibError = QStringLiteral("cannot finish the gzip stream");
        result = GzipResult::WriteFailed;
    }
    std::fclose(in);
    return result;
}

}  // namespace LauncherRules
