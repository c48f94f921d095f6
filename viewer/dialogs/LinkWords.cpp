#include "LinkWords.h"

#include "VersionText.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the version text starting at `from`: the whole run of digits
// and dots there, when it is a version; 0 when it is not, so that a run
// like "1.0.8.9.9" never yields a version cut from it.
int versionLength(const QByteArray& bytes, int from)
{
    int end = from;
    while (end < bytes.size() && (isDigit(bytes[end]) || bytes[end] == '.'))
        ++end;
    const QString text = QString::fromLatin1(bytes.mid(from, end - from));
    return VersionText::parse(text).isEmpty() ? 0 : end - from;
}

}  // namespace

const QStringList& LinkWords::known()
{
    static const QStringList words = {
        QStringLiteral("HelloClient"), QStringLiteral("DisableNetwork"), QStringLiteral("NoUpdate"),
        QStringLiteral("Send_Complete"), QStringLiteral("wait"), QStringLiteral("complete"),
        QStringLiteral("fail"),
    };
    return words;
}

LinkWords::Split LinkWords::split(const QByteArray& read)
{
    QByteArray bytes = read;
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);

    Split out;
    int at = 0;
    while (at < bytes.size()) {
        int length = 0;
        for (const QString& word : known()) {
            const QByteArray w = word.toLatin1();
            if (bytes.size() - at >= w.size() && bytes.mid(at, w.size()) == w) {
                length = w.size();
                break;
            }
        }
        if (length == 0 && isDigit(bytes[at]))
            length = versionLength(bytes, at);
        if (length == 0) {
            // A run of digits and dots that is no version is skipped whole.
            int skip = 1;
            if (isDigit(bytes[at]))
                while (at + skip < bytes.size() && (isDigit(bytes[at + skip]) || bytes[at + skip] == '.'))
                    ++skip;
            out.skipped += skip;
            at += skip;
            continue;
        }
        out.words << QString::fromLatin1(bytes.mid(at, length));
        at += length;
    }
    return out;
}

QByteArray LinkWords::printable(const QByteArray& read)
{
    constexpr int kMax = 64;
    QByteArray out;
    for (int i = 0; i < read.size() && i < kMax; ++i) {
        const char c = read[i];
        if (c >= 0x20 && c < 0x7f && c != '\\')
            out += c;
        else
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
    if (read.size() > kMax)
        out += "...";
    return out;
}
