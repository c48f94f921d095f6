#pragma once

#include "UiItemStruct.h"

#include <QString>

class QWidget;

// What every view's setupUi and retranslateUi share: the gate that decides
// whether an element is applied, the image URL the style sheets wrap around
// an image name, and the translation context of a form's texts.
class FormScheme
{
public:
    FormScheme() = delete;

    // The gate: the element exists and its gate flag ("enable" for most
    // elements, "show" for labels and images inside a container) is set.
    static bool passesEnable(const UiItemStruct& item) { return item.status != -1 && item.enable; }
    static bool passesShow(const UiItemStruct& item) { return item.status != -1 && item.show; }

    // A widget whose element failed its gate: hidden and disabled for good.
    static void failGate(QWidget* widget);

    // url("<image folder><image>") for templates that name a file of the image folder.
    static QString imageUrl(const QString& imagePath, const QString& image);

    // "ui_" + the form name with its first word in lower case
    // ("SDCardView" -> "ui_sdCardView"); the main window's is "ui_mainwindow".
    static QString textContext(const QString& formName);

    // The element's caption through the program's translator; a text without
    // a translation comes back unchanged.
    static QString translate(const QString& formName, const QString& text);
};
