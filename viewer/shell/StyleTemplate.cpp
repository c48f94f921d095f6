/*
 * Builds style-sheet text by joining fixed fragments with the colour, border, image and text
 * colour that an element holds for each state. The methods keep no state, so the result depends on
 * the arguments alone. Some return complete blocks with a selector, others bare declarations, and
 * a caller has to know which before joining texts. Images mostly pass through url(), which adds
 * the folder; a few are inserted raw.
 */
#include "StyleTemplate.h"

#include "FormScheme.h"

namespace {

namespace S = UiItemState;

// The state is used directly as an array index, so only UiItemState values belong here.
QString url(const UiItemStruct& item, int state, const QString& imagePath)
{
    return FormScheme::imageUrl(imagePath, item.image[state]);
}

// One QPushButton rule of the four-state look.
QString buttonRule(const QString& selector, const UiItemStruct& item, int state,
                   const QString& imagePath)
{
    // The closing space separates this rule from the next, so the results can be joined as they
    // are. The picture is a border-image, which stretches under the text, where image would be
    // drawn as an icon.
    return selector + QStringLiteral("{border-radius: 3px; border: ") + item.border[state]
        + QStringLiteral("; background: ") + item.color[state] + QStringLiteral("; color: ")
        + item.textColor[state] + QStringLiteral("; text-align:center; border-image: ")
        + url(item, state, imagePath) + QStringLiteral(";} ");
}

}  // namespace

QString StyleTemplate::panelBackground(const UiItemStruct& item, const QString& imagePath)
{
    // A QWidget type selector also matches the child widgets, so children without a style of their
    // own take this background too.
    return QStringLiteral("QWidget{border: none; border-image: ") + url(item, S::Default, imagePath)
        + QStringLiteral(" 0 0 0 0 full full; background: ") + item.color[S::Default]
        + QStringLiteral(";}");
}

QString StyleTemplate::borderedPanel(const UiItemStruct& item, const QString& imagePath, bool sliced)
{
    // Bare declarations have no selector and cannot share one sheet with blocks such as those of
    // plainLabel.
    return QStringLiteral("border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
        + url(item, S::Default, imagePath)
        + (sliced ? QStringLiteral(" 0 0 0 0 full full") : QString())
        + QStringLiteral("; background: ") + item.color[S::Default] + QStringLiteral(";");
}

QString StyleTemplate::imageElement(const UiItemStruct& item, const QString& imagePath)
{
    return QStringLiteral("border: ") + item.border[S::Default] + QStringLiteral("; image: ")
        + url(item, S::Default, imagePath) + QStringLiteral("; background: ")
        + item.color[S::Default] + QStringLiteral(";");
}

QString StyleTemplate::plainLabel(const UiItemStruct& item)
{
    return QStringLiteral("QLabel{border: none; border-image: none;background: ")
        + item.color[S::Default] + QStringLiteral(";color: ") + item.textColor[S::Default]
        + QStringLiteral(";}");
}

QString StyleTemplate::marginLabel(const UiItemStruct& item, const QString& imagePath)
{
    // The margins go into the sheet as plain numbers: a left margin of 4 gives "margin-left:4".
    return QStringLiteral("QLabel{border: none; margin-left:") + QString::number(item.margin.left())
        + QStringLiteral("; margin-top:") + QString::number(item.margin.top())
        + QStringLiteral("; margin-right:") + QString::number(item.margin.right())
        + QStringLiteral("; margin-bottom:") + QString::number(item.margin.bottom())
        + QStringLiteral("; background: ") + item.color[S::Default]
        + QStringLiteral("; border-image: ") + url(item, S::Default, imagePath)
        + QStringLiteral(";}");
}

QString StyleTemplate::textLine(const UiItemStruct& item)
{
    // No url() and no folder are added here, so the description has to hold a complete value such
    // as none; a bare file name would not work.
    return QStringLiteral("background: ") + item.color[S::Default] + QStringLiteral("; border-image: ")
        + item.image[S::Default] + QStringLiteral("; border: ") + item.border[S::Default]
        + QStringLiteral("; color: ") + item.textColor[S::Default]
        + QStringLiteral("; text-align:left;");
}

QString StyleTemplate::iconButtonHover(const UiItemStruct& item, const QString& imagePath)
{
    return QStringLiteral("QPushButton {border: none; background: ") + item.color[S::Default]
        + QStringLiteral("; image: ") + url(item, S::Default, imagePath)
        + QStringLiteral(";} QPushButton:hover {border: none; background: ") + item.color[S::Hover]
        + QStringLiteral("; image: ") + url(item, S::Hover, imagePath) + QStringLiteral(";} ");
}

QString StyleTemplate::fourStateButton(const UiItemStruct& item, const QString& imagePath)
{
    // Hover, checked and disabled weigh the same in a style sheet, so the later rule wins where
    // several apply. A checked button under the pointer keeps its checked look, and a disabled one
    // looks disabled even when checked. Changing the order changes that.
    return buttonRule(QStringLiteral("QPushButton"), item, S::Default, imagePath)
        + buttonRule(QStringLiteral("QPushButton:hover"), item, S::Hover, imagePath)
        + buttonRule(QStringLiteral("QPushButton:checked"), item, S::Select, imagePath)
        + buttonRule(QStringLiteral("QPushButton:disabled"), item, S::Disable, imagePath);
}

QString StyleTemplate::dialogButton(const UiItemStruct& item)
{
    // A pressed button is also hovered, so the pressed rule has to stay last. It takes the Select
    // texts, and the radius set in the first rule holds for all three.
    return QStringLiteral("QPushButton{border-radius: 3px; border: ") + item.border[S::Default]
        + QStringLiteral("; background: ") + item.color[S::Default] + QStringLiteral("; color: ")
        + item.textColor[S::Default]
        + QStringLiteral("; text-align:center;} QPushButton:hover{border: ") + item.border[S::Hover]
        + QStringLiteral("; background: ") + item.color[S::Hover] + QStringLiteral("; color: ")
        + item.textColor[S::Hover]
        + QStringLiteral("; text-align:center;} QPushButton:pressed{border: ")
        + item.border[S::Select] + QStringLiteral("; background: ") + item.color[S::Select]
        + QStringLiteral("; color: ") + item.textColor[S::Select]
        + QStringLiteral("; text-align:center;}");
}

QString StyleTemplate::dialogCloseButton(const UiItemStruct& item, const QString& imagePath)
{
    // There is no hover rule, so the button keeps its Default look under the pointer until it is
    // pressed.
    return QStringLiteral("QPushButton{image: ") + url(item, S::Default, imagePath)
        + QStringLiteral("; border: ") + item.border[S::Default] + QStringLiteral("; border-image:")
        + item.image[S::Disable] + QStringLiteral("; background: ") + item.color[S::Default]
        + QStringLiteral(";} QPushButton:pressed{image: ") + url(item, S::Select, imagePath)
        + QStringLiteral("; border: ") + item.border[S::Select] + QStringLiteral("; border-image: ")
        + item.image[S::Disable] + QStringLiteral("; background: ") + item.color[S::Select]
        + QStringLiteral(";}");
}

QString StyleTemplate::checkBoxIndicator(const UiItemStruct& item, const QString& imagePath)
{
    // The indicator takes its size from the minimum size: 20 by 18 gives "width: 20px; height:
    // 18px". Both states use the same numbers, so ticking the box does not shift its text.
    const QString w = QString::number(item.minimum.width());
    const QString h = QString::number(item.minimum.height());
    // The Normal image is the empty box in both states, and the Select image is drawn over it when
    // checked. The Default image is inserted raw, so it has to be a complete value.
    return QStringLiteral("QCheckBox{background: ") + item.color[S::Default]
        + QStringLiteral("; color: ") + item.textColor[S::Default]
        + QStringLiteral("; text-align:center; border-image:") + item.image[S::Default]
        + QStringLiteral(";} QCheckBox::indicator:unchecked{width: ") + w
        + QStringLiteral("px; height: ") + h + QStringLiteral("px; border-image: ")
        + url(item, S::Normal, imagePath) + QStringLiteral("; image: ") + item.image[S::Default]
        + QStringLiteral(";} QCheckBox::indicator:checked{width: ") + w
        + QStringLiteral("px; height: ") + h + QStringLiteral("px; border-image: ")
        + url(item, S::Normal, imagePath) + QStringLiteral("; image: ")
        + url(item, S::Select, imagePath) + QStringLiteral(";}");
}
