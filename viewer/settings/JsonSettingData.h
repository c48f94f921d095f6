#pragma once

#include <QList>
#include <QString>

// The records of a model's settings description (Resources/json/Setting.json):
// categories, their rows and each row's choices.  Plain values in Qt lists.
namespace JsonSettingData {

struct ItemStruct
{
    QString name;   // the choice's text
    int value = 0;  // stored in the linked field when the choice is taken
};

struct RowStruct
{
    QString name;          // the row's key; also its title and the key of the page rules
    QString link;          // name of the ConfigField the row shows and edits; empty for none
    int type = 0;          // control type: 1 on/off, 2 choices, 3 combo box, 4 label, 5 command
    int row = 0;           // layout of a choice group: 1 puts every choice on one line
    int itemCount = 0;     // always items.size()
    int initial = -1;      // value a device reset gives the field; -1 none
    int value = 0;         // the card's value of the linked field (0 without one)
    int pendingValue = -1; // chosen on a page and not yet applied; -1 unchanged
    bool enable = false;
    QList<ItemStruct> items;
    QString text;          // caption of a command row, text of a label row
};

struct PartStruct
{
    QString name;
    int rowCount = 0;
    QList<RowStruct> rows;
};

// A row's value as the user sees it: the pending one when there is one.
inline int effectiveValue(const RowStruct& row)
{
    return row.pendingValue != -1 ? row.pendingValue : row.value;
}

// Whether the row holds a choice that is not on the card yet.
inline bool isUnsaved(const RowStruct& row)
{
    return row.pendingValue != -1 && row.pendingValue != row.value;
}

}  // namespace JsonSettingData
