/*
 * Decodes a card image for the tests without calling the configbin code, so a fault there cannot
 * hide itself. An unreadable description or an image too short for its checksum byte gives the
 * default CardFile, with checksumOk false and no values.
 */
#include "CardFileReader.h"

#include "ViewerTestEnv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

CardFile readCard(const QByteArray& bytes, const QString& model)
{
    CardFile out;
    QFile file(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/configStr.json"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject layouts = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject groups = layouts.value(model).toObject();
    // Offset of the checksum byte, behind the 160-byte head and one 128-byte record per group.
    const int end = 160 + 128 * groups.size();
    if (bytes.size() <= end)
        return out;
    unsigned sum = 0;
    for (int i = 64; i <= end; ++i)
        sum += quint8(bytes[i]);
    out.checksumOk = sum % 256 == 0;
    int record = 160;
    for (auto g = groups.begin(); g != groups.end(); ++g, record += 128) {
        int at = record;
        for (const QJsonValue f : g.value().toArray()) {
            const int size = f.toObject().value(QStringLiteral("type")).toInt();
            quint32 raw = 0;
            for (int b = 0; b < size; ++b)
                raw |= quint32(quint8(bytes[at + b])) << (8 * b);
            // Moves the field's top bit to bit 31 and back to extend the sign: one byte 0xFF is
            // shifted by 24 and becomes -1.
            const int shift = 32 - 8 * size;
            out.values[f.toObject().value(QStringLiteral("name")).toString()] = qint32(raw << shift) >> shift;
            at += size;
        }
    }
    return out;
}
