#pragma once

#include "JsonToUi.h"
#include "UiItemStruct.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;

// What the settings pages' forms share: the page's own element and its
// centralWidget element, applied the same way on the device page and both
// program pages.
class SettingPageForm
{
public:
    SettingPageForm() = delete;

    // The page's own element, applied whether or not it exists: geometry,
    // limits, margins, border, translucent background and visibility.
    static void applyPage(QWidget* page, JsonToUi& reader, const QString& formName);
    // centralWidget from its element when that exists and is enabled; else
    // the widget is hidden and disabled and false comes back.
    static bool applyCentral(QWidget* central, JsonToUi& reader);
    // Geometry and limits of a built element.
    static void place(QWidget* widget, const UiItemStruct& item);

    // Items of the program pages: placed, with the element's font, text and
    // visibility; false (hidden and disabled) when the element is missing or
    // disabled.
    static bool buildItem(QWidget* widget, const UiItemStruct& item);
    static void styleCaption(QLabel* label, const UiItemStruct& item);
    static void styleValue(QLabel* label, const UiItemStruct& item);
    // Default, hover and checked looks of a page button; the update page's
    // buttons keep the Disable border for the default and checked looks
    // and the Default background on hover.
    static QString buttonStyle(const UiItemStruct& item, const QString& imagePath, bool updateLook);

    struct Caption
    {
        QWidget* widget;  // a QLabel or a button
        const char* element;
    };
    // The captions of the enabled widgets, translated in the form's context.
    static void retranslate(const QString& formName, std::initializer_list<Caption> captions);
};
