/*
 * Builds the icon labels of the shortcut bar from its form description and keeps them by column in
 * icons. setupUi reads the entries in table order, then hands the finished labels to the owner's
 * cells. retranslateUi can run again whenever the language changes, since it looks up each text
 * afresh.
 */
#include "KivShortcutTableForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivShortcutTable.h"
#include "StyleTemplate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>

// Reading order and screen order differ: the first row here, "files", belongs to column 1 and
// "sdcard" to column 0. Each column number must be unique and below kColumns, as it indexes icons.
const KivShortcutTableForm::Icon KivShortcutTableForm::kIcons[kColumns] = {
    {1, "files", "icon0", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Open Video File")},
    {0, "sdcard", "icon1", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Open SD Card")},
    {3, "language", "icon2", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Language")},
    {5, "print", "icon3", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Print")},
    {2, "capture", "icon4", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Download")},
    {4, "setting", "icon5", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Setting")},
    {6, "about", "icon6", QT_TRANSLATE_NOOP("ui_kivShortcutTable", "Info")},
};

void KivShortcutTableForm::setupUi(KivShortcutTable* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    for (const Icon& icon : kIcons) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(icon.entry));
        // A skipped entry leaves its slot in icons null, and both loops over the labels test for
        // that.
        if (!FormScheme::passesEnable(item))
            continue;
        // Created without a parent; setCellWidget() below gives the label to the table, which then
        // owns it.
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(icon.objectName));
        label->resize(item.size);
        label->setMinimumSize(item.minimum);
        label->setMaximumSize(item.maximum);
        label->setStyleSheet(StyleTemplate::marginLabel(item, reader.imagePath)
                             + QStringLiteral("QToolTip {border: none;font-size:13px;"
                                              "background-color : #4cdeb2;}"));
        icons[icon.column] = label;
    }
    for (int column = 0; column < kColumns; ++column)
        if (icons[column])
            owner->setCellWidget(0, column, icons[column]);
    QMetaObject::connectSlotsByName(owner);
}

void KivShortcutTableForm::retranslateUi()
{
    // The context string must match the one in kIcons' QT_TRANSLATE_NOOP marks, or the lookup
    // falls back to the source text.
    for (const Icon& icon : kIcons)
        if (QLabel* label = icons[icon.column])
            label->setToolTip(QCoreApplication::translate("ui_kivShortcutTable", icon.toolTip));
}
