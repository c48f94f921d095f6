#pragma once

#include "ConfigField.h"

#include <QList>
#include <QString>

// One configuration group of a camera model: one 128-byte record of config.bin.
struct ConfigStruct
{
    QString name;              // group name in the model layout
    int count = 0;             // number of fields
    QList<ConfigField> fields; // in file order
};
