#include "LinkWords.h"

#include "VersionText.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the version text starting at `from` (digit runs joined by
// single dots, at most four), 0 when there is none.
int versionLength(const QByteArray& bytes, int from)
{
    int end = from;
    int parts = 0;
    while (end < bytes.size() && parts < 4) {
        int run = end;
        while (run < bytes.size() && isDigit(bytes[run]))
            ++run;
        if (run == end)
            break;
        ++parts;
        end = run;
        if (parts < 4 && end + 1 < bytes.size() && bytes[end] == '.' && isDigit(bytes[end + 1]))
            ++end;
        else
            break;
    }
    if (parts < 2)
        return 0;
    const QString text = QString::fromLatin1(bytes.mid(from, end - from));
    return VersionText::isVersion(text) ? end - from : 0;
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
            ++out.skipped;
            ++at;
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
