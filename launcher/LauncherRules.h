#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The launcher's decisions that need no event loop: agreement bits, version
// order, file names, and the texts that may reach the log.
namespace LauncherRules {

struct Agreement
{
    bool autoUpdate = false;  // bit worth 2
    bool sendReport = false;  // bit worth 4
};
// The stored "agreement" text: empty or not a number reads as 0.
Agreement parseAgreement(const QString& stored);

// Dot-separated decimal numbers ("1.0.9"), at most 254 bytes.
bool isVersionText(const QString& text);
// True when newest is a later version than current, part by part in order
// of significance; a missing part counts as 0, a text that is no version
// is never newer.
bool isNewerVersion(const QString& current, const QString& newest);

// The save name of an update download: the last path component of the
// service's "file" value, or empty when that names no plain file.  It is
// stored under the first free numbered form of it (FreeFileName).
QString downloadSaveName(const QString& file);

// The client identifier in the 36-character form when it has the shape of
// a UUID (braces allowed), else empty: only then may it name a file.
QString clientIdForFiles(const QString& clientId);
// "yyMMdd_HHmmss_" + identifier + "_log.zip".
QString logArchiveName(const QDateTime& localTime, const QString& clientId);

// An error text with user names and passwords taken out of every URL in it
// and the password itself masked.
QString withoutUserInfo(const QString& text, const QString& password);

// Compresses the file at logPath into one gzip stream at archivePath
// through zlib, in blocks of 255 bytes; on a failed block zlibError gets
// zlib's text for the stream and the stream is closed as far as written.
enum class GzipResult { Ok, CannotOpenLog, CannotOpenArchive, WriteFailed };
GzipResult writeGzip(const QByteArray& logPath, const QByteArray& archivePath, QString* zlibError);

}  // namespace LauncherRules
