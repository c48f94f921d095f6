#pragma once

#include "UiItemStruct.h"

#include <QString>

// The style-sheet templates the forms share: fixed fragments joined with an
// element's per-state texts.  Nothing is checked or escaped; the values are
// the description's own.  imagePath is the reader's image folder, put in
// front of every image that a template wraps as url("...").
class StyleTemplate
{
public:
    StyleTemplate() = delete;

    // QWidget block with a sliced border image (left panel background).
    static QString panelBackground(const UiItemStruct& item, const QString& imagePath);
    // Bare border, border image and background; sliced or plain border image.
    static QString borderedPanel(const UiItemStruct& item, const QString& imagePath, bool sliced);
    // Bare border, image and background of an image element.
    static QString imageElement(const UiItemStruct& item, const QString& imagePath);
    static QString plainLabel(const UiItemStruct& item);
    static QString marginLabel(const UiItemStruct& item, const QString& imagePath);
    // Title and text lines of the dialogs: the image is a raw style-sheet value.
    static QString textLine(const UiItemStruct& item);
    static QString iconButtonHover(const UiItemStruct& item, const QString& imagePath);
    // Default, hover, checked and disabled looks of the value-control buttons.
    static QString fourStateButton(const UiItemStruct& item, const QString& imagePath);
    static QString dialogButton(const UiItemStruct& item);
    // Close button of the dialogs: the Disable image is a raw border-image value.
    static QString dialogCloseButton(const UiItemStruct& item, const QString& imagePath);
    static QString checkBoxIndicator(const UiItemStruct& item, const QString& imagePath);
};
