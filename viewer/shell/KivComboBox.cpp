/*
 * A combo box whose items stand for integers: a user's choice is translated from its index to a
 * value and sent with the row number. Values are held in a list parallel to the items, so each
 * item needs its addValue in the same order, before setItemValue selects one.
 */
#include "KivComboBox.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

KivComboBox::KivComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setupUi();
}

void KivComboBox::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("KivComboBox"));
    const UiItemStruct item = reader.parseData(QStringLiteral("combo"));
    // An element that is absent or disabled leaves a plain, unstyled combo box that still works.
    if (!FormScheme::passesEnable(item))
        return;
    setFixedHeight(item.size.height());
    // Editable only so that the shown text can be aligned; never typed in.
    setEditable(true);
    // The line edit exists only once the box is editable, so setEditable has to come first.
    lineEdit()->setReadOnly(true);
    lineEdit()->setAlignment(Qt::AlignLeft);

    namespace S = UiItemState;
    setStyleSheet(
        QStringLiteral("QComboBox{border-radius: 3px; color: ") + item.textColor[S::Default]
        + QStringLiteral("; selection-color: ") + item.color[S::Select]
        + QStringLiteral("; background: ") + item.color[S::Default]
        + QStringLiteral(";} QComboBox:hover{border: ") + item.border[S::Hover]
        + QStringLiteral("; background: ") + item.color[S::Hover] + QStringLiteral("; color: ")
        + item.textColor[S::Hover]
        + QStringLiteral(";} QComboBox::drop-down{padding-top: 7px; padding-right: 5px; image: ")
        + FormScheme::imageUrl(reader.imagePath, item.image[S::Default])
        + QStringLiteral(";} QComboBox QAbstractItemView{border: ") + item.border[S::Normal]
        + QStringLiteral("; outline: 0px; border-radius: 3px; selection-background-color: ")
        + item.color[S::Select] + QStringLiteral("; selection-color: ") + item.textColor[S::Select]
        + QStringLiteral(";} QComboBox:disabled{border-radius: 3px; border: ")
        + item.border[S::Disable] + QStringLiteral("; color: ") + item.textColor[S::Disable]
        + QStringLiteral("; background: ") + item.color[S::Disable] + QStringLiteral(";}"));
}

void KivComboBox::addValue(int value)
{
    DBG::OutputDebug("KivComboBox::addValue");
    values.append(value);
}

void KivComboBox::setItemValue(int row, int value)
{
    this->row = row;
    // Stored before the index changes, so that on later calls, when the signal is already
    // connected, onConvertValue finds the value unchanged and sends nothing.
    this->value = value;
    // The last matching item stays current; with no match nothing changes.
    for (int i = 0; i < values.size(); ++i)
        if (values.at(i) == value)
            setCurrentIndex(i);
    // Connected after the first selection, so filling the row is not reported as a choice; the
    // unique connection keeps repeated calls from sending twice.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivComboBox::onConvertValue, Qt::UniqueConnection);
}

void KivComboBox::connectEvent(QWidget* owner)
{
    if (!owner)
        return;
    connect(this, SIGNAL(onSendValue(int,int)), owner, SLOT(onChangeValue(int,int)));
}

void KivComboBox::onConvertValue(int index)
{
    DBG::OutputDebug("KivComboBox::onConvertValue");
    // The index is -1 when no item is current, and an item without a value has nothing to send.
    if (index < 0 || index >= values.size())
        return;
    if (values.at(index) == value)
        return;
    value = values.at(index);
    emit onSendValue(row, value);
}

bool KivComboBox::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        // Shows the whole text of the current item, which the box may be too narrow to display.
        QToolTip::showText(help->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(e);
}
