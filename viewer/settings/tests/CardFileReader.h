#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// A config.bin reader of the tests' own: the layout straight from the
// shipped configStr.json, little-endian fields, and the checksum that makes
// the model block to the checksum byte add up to 0 modulo 256.
struct CardFile
{
    bool checksumOk = false;
    std::map<QString, qint32> values;  // the last field of each name
};

CardFile readCard(const QByteArray& bytes, const QString& model);
