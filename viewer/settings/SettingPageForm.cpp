#include "SettingPageForm.h"

#include "FormScheme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

void SettingPageForm::place(QWidget* widget, const UiItemStruct& item)
{
    widget->setGeometry(QRect(item.position, item.size));
    widget->setMinimumSize(item.minimum);
    widget->setMaximumSize(item.maximum);
}

void SettingPageForm::applyPage(QWidget* page, JsonToUi& reader, const QString& formName)
{
    if (page->objectName().isEmpty())
        page->setObjectName(formName);
    const UiItemStruct item = reader.parseData(formName);
    place(page, item);
    page->setContentsMargins(item.margin);
    page->setStyleSheet(QStringLiteral("border: ") + item.border[UiItemState::Default]);
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->setVisible(item.show);
}

bool SettingPageForm::applyCentral(QWidget* central, JsonToUi& reader)
{
    const UiItemStruct item = reader.parseData(QStringLiteral("centralWidget"));
    if (!FormScheme::passesEnable(item)) {
        FormScheme::failGate(central);
        return false;
    }
    place(central, item);
    central->setContentsMargins(item.margin);
    central->setVisible(item.show);
    central->setStyleSheet(QStringLiteral("border: ") + item.border[UiItemState::Default]);
    return true;
}

bool SettingPageForm::buildItem(QWidget* widget, const UiItemStruct& item)
{
    if (!FormScheme::passesEnable(item)) {
        FormScheme::failGate(widget);
        return false;
    }
    widget->setGeometry(QRect(item.position, item.size));
    widget->setFont(item.font);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(item.text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(item.text);
    widget->setVisible(item.show);
    return true;
}

void SettingPageForm::styleCaption(QLabel* label, const UiItemStruct& item)
{
    namespace S = UiItemState;
    label->setMinimumSize(item.minimum);
    label->setMaximumSize(item.maximum);
    label->setStyleSheet(QStringLiteral("background: ") + item.color[S::Default] + QStringLiteral("; border-image: ")
                         + item.image[S::Default] + QStringLiteral("; border: ") + item.border[S::Default]
                         + QStringLiteral("; color: ") + item.textColor[S::Default]
                         + QStringLiteral("; text-align:left;"));
}

void SettingPageForm::styleValue(QLabel* label, const UiItemStruct& item)
{
    namespace S = UiItemState;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: ") + item.textColor[S::Default] + QStringLiteral("; border: ")
                         + item.border[S::Default] + QStringLiteral(";"));
}

QString SettingPageForm::buttonStyle(const UiItemStruct& item, const QString& imagePath, bool updateLook)
{
    namespace S = UiItemState;
    const QString gap(updateLook ? 36 : 45, QLatin1Char(' '));
    auto url = [&](int state) { return FormScheme::imageUrl(imagePath, item.image[state]); };
    const QString normalBorder = item.border[updateLook ? S::Disable : S::Default];
    const QString hoverBackground = item.color[updateLook ? S::Default : S::Hover];
    const QString checkedBorder = item.border[updateLook ? S::Disable : S::Select];
    return QStringLiteral("QPushButton{border-radius: 3px; border: ") + normalBorder
        + QStringLiteral("; background: ") + item.color[S::Default] + QStringLiteral("; color: ")
        + item.textColor[S::Default] + QStringLiteral("; text-align:center; border-image: ") + url(S::Default)
        + QStringLiteral(";}") + gap + QStringLiteral("QPushButton:hover{border-radius: 3px; border: ")
        + item.border[S::Hover] + QStringLiteral("; background: ") + hoverBackground
        + QStringLiteral("; color: ") + item.textColor[S::Hover]
        + QStringLiteral("; text-align:center; border-image: ") + url(S::Hover) + QStringLiteral("; }") + gap
        + QStringLiteral("QPushButton:checked{border-radius: 3px; border: ") + checkedBorder
        + QStringLiteral("; background: ") + item.color[S::Select] + QStringLiteral("; color: ")
        + item.textColor[S::Select] + QStringLiteral("; text-align:center; border-image: ") + url(S::Select)
        + QStringLiteral(";} ");
}

void SettingPageForm::retranslate(const QString& formName, std::initializer_list<Caption> captions)
{
    JsonToUi reader;
    reader.openFile(formName);
    for (const Caption& c : captions) {
        if (!c.widget->isEnabled())
            continue;
        const QString text = FormScheme::translate(formName, reader.parseData(QString::fromLatin1(c.element)).text);
        if (auto* label = qobject_cast<QLabel*>(c.widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
            button->setText(text);
    }
}
