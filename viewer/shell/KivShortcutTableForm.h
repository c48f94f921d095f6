#pragma once

class KivShortcutTable;
class QLabel;

// Form record of the shortcut bar: one icon label per column, null when its
// description entry is missing or disabled.
class KivShortcutTableForm
{
public:
    static constexpr const char* kFormName = "KivShortcutTable";
    static constexpr int kColumns = 7;

    // Column, description entry, label object name and tool-tip source text.
    struct Icon
    {
        int column;
        const char* entry;
        const char* objectName;
        const char* toolTip;
    };
    // In the order the form reads its entries.
    static const Icon kIcons[kColumns];

    void setupUi(KivShortcutTable* owner);
    // Tool tips in the current language.
    void retranslateUi();

    QLabel* icons[kColumns] = {};  // by column
};
