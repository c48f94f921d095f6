#pragma once

#include <QString>

// One field of a configuration group of the card's config.bin.
struct ConfigField
{
    QString name;        // empty when the layout gives none
    int type = 0;        // size in bytes in the group's record: 1, 2 or 4; 0 takes no bytes
    double value = 0.0;  // current value; always holds an integer
};
