#include "DialogFrame.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

namespace S = UiItemState;
using Kind = DialogFrame::Kind;

QString url(const UiItemStruct& item, int state, const QString& imagePath)
{
    return FormScheme::imageUrl(imagePath, item.image[state]);
}

QString rule(const QString& selector, const QString& declarations)
{
    return selector + QLatin1Char('{') + declarations + QStringLiteral("} ");
}

QString pictureButtonRule(const UiItemStruct& item, const char* selector, int background,
                          int text, int image, const QString& imagePath)
{
    return rule(QLatin1String(selector),
                QStringLiteral("border: ") + item.border[S::Disable] + QStringLiteral("; background: ")
                    + item.color[background] + QStringLiteral("; color: ") + item.textColor[text]
                    + QStringLiteral("; text-align:center; border-image: ")
                    + url(item, image, imagePath) + QLatin1Char(';'));
}

QString tabRule(const UiItemStruct& item, const char* selector, int state, int image, bool border)
{
    QString d;
    if (border)
        d += QStringLiteral("border: ") + item.border[state] + QStringLiteral("; ");
    d += QStringLiteral("background: ") + item.color[state] + QStringLiteral("; color: ")
        + item.textColor[state] + QStringLiteral("; text-align:center; border-image: ")
        + item.image[image] + QLatin1Char(';');
    return rule(QLatin1String(selector), d);
}

bool hasEntryText(Kind kind)
{
    switch (kind) {
    case Kind::DialogTitle:
    case Kind::TextLabel:
    case Kind::TextButton:
    case Kind::PictureButton:
    case Kind::TabButton:
    case Kind::CheckBox:
    case Kind::PathField:
    case Kind::ChoiceButton:
        return true;
    default:
        return false;
    }
}

bool hasEntryFont(Kind kind)
{
    return hasEntryText(kind) || kind == Kind::TextBlock || kind == Kind::PictureTextBlock;
}

void setReadOnly(QWidget* widget)
{
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        edit->setReadOnly(true);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setReadOnly(true);
}

// The kind's steps beyond geometry, font, text and style sheet.
void applyKindSteps(QWidget* widget, Kind kind)
{
    switch (kind) {
    case Kind::TextBlock:
    case Kind::PictureTextBlock:
        setReadOnly(widget);
        break;
    case Kind::TabButton:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setCheckable(true);
        break;
    case Kind::CheckBox:
        if (auto* box = qobject_cast<QAbstractButton*>(widget))
            box->setChecked(true);
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    case Kind::ComboBox:
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setEditable(true);
            combo->lineEdit()->setReadOnly(true);
            combo->lineEdit()->setAlignment(Qt::AlignRight);
        }
        widget->setFont(QFont());
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    case Kind::MemoBox:
        widget->setFont(QFont());
        break;
    case Kind::PathField:
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        widget->clearFocus();
        break;
    case Kind::ChoiceButton:
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    default:
        break;
    }
}

}  // namespace

void DialogFrame::setFrameless(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void DialogFrame::openForm(JsonToUi& reader, QDialog* dialog, const char* formName, bool contentsMargins)
{
    const QString name = QString::fromLatin1(formName);
    reader.openFile(name);
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(name);
    applyRoot(dialog, reader.parseData(name), contentsMargins);
}

void DialogFrame::applyRoot(QDialog* dialog, const UiItemStruct& item, bool contentsMargins)
{
    dialog->resize(item.size);
    dialog->setMinimumSize(item.minimum);
    dialog->setMaximumSize(item.maximum);
    if (contentsMargins)
        dialog->setContentsMargins(item.margin);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
}

bool DialogFrame::applyEntry(JsonToUi& reader, QWidget* widget, const char* entry, Kind kind,
                             Gate gate, unsigned steps, const TabImages& tab)
{
    const UiItemStruct item = reader.parseData(QLatin1String(entry));
    const bool applies = gate == Gate::Show ? FormScheme::passesShow(item)
                                            : FormScheme::passesEnable(item);
    if (!applies) {
        FormScheme::failGate(widget);
        return false;
    }
    if (!(steps & NoObjectName))
        widget->setObjectName(QLatin1String(entry));
    widget->setGeometry(QRect(item.position, item.size));
    if (!(steps & GeometryOnly)) {
        widget->setMinimumSize(item.minimum);
        widget->setMaximumSize(item.maximum);
    }
    if (steps & ContentsMargins)
        widget->setContentsMargins(item.margin);
    if (hasEntryFont(kind))
        widget->setFont(item.font);
    if (hasEntryText(kind))
        setText(widget, item.text);
    widget->setStyleSheet(styleSheet(kind, item, reader.imagePath, tab));
    applyKindSteps(widget, kind);
    if (steps & SetChecked)
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setChecked(true);
    if (steps & NoFocus)
        widget->setFocusPolicy(Qt::NoFocus);
    widget->setVisible(item.show);
    return true;
}

QString DialogFrame::styleSheet(Kind kind, const UiItemStruct& item, const QString& imagePath,
                                const TabImages& tab)
{
    const QString border = QStringLiteral("border: ") + item.border[S::Default] + QLatin1Char(';');
    switch (kind) {
    case Kind::Panel:
        return QStringLiteral("background: ") + item.color[S::Default] + QStringLiteral("; ") + border;
    case Kind::PicturePanel:
        return QStringLiteral("border-image: ") + url(item, S::Default, imagePath)
            + QStringLiteral("; ") + border;
    case Kind::BackdropPanel:
        return QStringLiteral("background-image: ") + url(item, S::Default, imagePath)
            + QStringLiteral("; ") + border;
    case Kind::PagePanel:
        return QStringLiteral("border-image: ") + item.image[S::Default]
            + QStringLiteral("; background-color: ") + item.color[S::Default] + QStringLiteral("; ")
            + border;
    case Kind::ClearPanel:
        return QStringLiteral("border-image:none; background: rgba(0,0,0,0); border: none;");
    case Kind::DialogTitle:
    case Kind::TextLabel:
    case Kind::TextBlock:
        return StyleTemplate::textLine(item);
    case Kind::PictureTextBlock:
        return QStringLiteral("border-image: ") + url(item, S::Default, imagePath)
            + QStringLiteral("; ") + border + QStringLiteral(" color: ")
            + item.textColor[S::Default] + QStringLiteral("; text-align:left;");
    case Kind::LogoPicture:
        return QStringLiteral("image: ") + url(item, S::Default, imagePath)
            + QStringLiteral("; background-color: transparent; border-image: ")
            + item.image[S::Disable] + QStringLiteral("; ") + border + QStringLiteral(" color: ")
            + item.textColor[S::Default] + QStringLiteral("; text-align:left;");
    case Kind::Divider:
        return border + QStringLiteral(" border-image: ") + url(item, S::Default, imagePath)
            + QLatin1Char(';');
    case Kind::CloseButton:
        return StyleTemplate::dialogCloseButton(item, imagePath);
    case Kind::TextButton:
        return StyleTemplate::dialogButton(item);
    case Kind::PictureButton:
        return pictureButtonRule(item, "QPushButton", S::Default, S::Default, S::Default, imagePath)
            + pictureButtonRule(item, "QPushButton:hover", S::Default, S::Hover, S::Hover, imagePath)
            + pictureButtonRule(item, "QPushButton:pressed", S::Select, S::Select, S::Select,
                                imagePath);
    case Kind::TabButton:
        return tabRule(item, "QPushButton", S::Default, tab.normal, true)
            + tabRule(item, "QPushButton:hover", S::Hover, tab.hover, true)
            + tabRule(item, "QPushButton:checked", S::Select, tab.checked, tab.checkedBorder);
    case Kind::CheckBox:
        return StyleTemplate::checkBoxIndicator(item, imagePath);
    case Kind::ComboBox:
        return rule(QStringLiteral("QComboBox"),
                    QStringLiteral("background: ") + item.color[S::Default]
                        + QStringLiteral("; border-image: none; ") + border
                        + QStringLiteral(" color: ") + item.textColor[S::Default]
                        + QStringLiteral("; text-align:left; selection-color: ")
                        + item.textColor[S::Hover] + QLatin1Char(';'))
            + rule(QStringLiteral("QComboBox::drop-down"),
                   QStringLiteral("border: 0px; background: rgba(0,0,0,0); padding-top: 15px; "
                                  "padding-right: 10px; image: ")
                       + url(item, S::Default, imagePath) + QLatin1Char(';'));
    case Kind::MemoBox:
        return rule(QStringLiteral("QTextEdit"),
                    QStringLiteral("background: ") + item.color[S::Default]
                        + QStringLiteral("; border-image: ") + item.image[S::Disable]
                        + QStringLiteral("; ") + border + QStringLiteral(" color: ")
                        + item.textColor[S::Default] + QStringLiteral("; text-align:left;"))
            + rule(QStringLiteral("QTextEdit::focus"),
                   QStringLiteral("border: ") + item.color[S::Select] + QLatin1Char(';'));
    case Kind::PathField:
        return QStringLiteral("background: ") + item.color[S::Default]
            + QStringLiteral("; border-image: ") + item.image[S::Default] + QStringLiteral("; ")
            + border + QStringLiteral(" color: ") + item.textColor[S::Default]
            + QStringLiteral("; text-align:right;");
    case Kind::ChoiceButton:
        return border + QStringLiteral(" border-image: ") + item.image[S::Default]
            + QStringLiteral("; background: ") + item.color[S::Default] + QStringLiteral("; color: ")
            + item.textColor[S::Default] + QLatin1Char(';');
    }
    return QString();
}

void DialogFrame::loadTexts(const QString& formName,
                            std::initializer_list<std::pair<QWidget*, const char*>> widgets)
{
    JsonToUi reader;
    reader.openFile(formName);
    for (const auto& [widget, entry] : widgets) {
        if (!widget->isEnabled())
            continue;
        const UiItemStruct item = reader.parseData(QLatin1String(entry));
        setText(widget, FormScheme::translate(formName, item.text));
    }
}

void DialogFrame::setText(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(text);
}
