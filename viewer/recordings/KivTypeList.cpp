/*
 * Fills a list widget with four check boxes and turns their states into one kind mask. The
 * constructor creates the rows, styles and checks the boxes from the form description, translates
 * them and connects them last. From then on a change of any box runs onSetData, which adds up the
 * bits of all checked boxes and emits the sum. Opening and closing go through onControlTypeList
 * and onHideTypeList, which keep the visibility and isListOpen in step and report the new state.
 */
#include "KivTypeList.h"

#include "DBG.h"
#include "FileType.h"
#include "FormScheme.h"
#include "JsonToUi.h"

#include <QCheckBox>

namespace {

const char kFormName[] = "KivTypeList";
const char* const kEntries[4] = {"infinity", "event", "park", "user"};
const int kBits[4] = {FileTypeMask::Infinity, FileTypeMask::Event, FileTypeMask::Parking, FileTypeMask::User};

// The box image depends on the state: Normal when unchecked, Select when checked, and Hover for
// both while the pointer is over it.
QString checkBoxSheet(const UiItemStruct& item, const QString& images)
{
    namespace S = UiItemState;
    const auto url = [&images](const QString& image) { return FormScheme::imageUrl(images, image); };
    const QString gap(35, QLatin1Char(' '));
    return QStringLiteral("QCheckBox{ border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
        + url(item.image[S::Default]) + QStringLiteral("; color: ") + item.textColor[S::Default]
        + QStringLiteral("; background: ") + item.color[S::Default] + QStringLiteral("; }") + gap
        + QStringLiteral("QCheckBox::indicator { border-image: ") + url(item.image[S::Default])
        + QStringLiteral("; color: ") + item.textColor[S::Default] + QStringLiteral("; }") + gap
        + QStringLiteral("QCheckBox::indicator:unchecked { image: ") + url(item.image[S::Normal])
        + QStringLiteral("; }") + gap + QStringLiteral("QCheckBox::indicator:checked") + QString(3, QLatin1Char(' '))
        + QStringLiteral("{ image: ") + url(item.image[S::Select]) + QStringLiteral("; }") + gap
        + QStringLiteral("QCheckBox::indicator:unchecked:hover{ image: ") + url(item.image[S::Hover])
        + QStringLiteral("; }") + gap + QStringLiteral("QCheckBox::indicator:checked:hover")
        + QString(2, QLatin1Char(' ')) + QStringLiteral("{ image: ") + url(item.image[S::Hover])
        + QStringLiteral("; }") + QString(13, QLatin1Char(' '));
}

}  // namespace

KivTypeList::KivTypeList(QWidget* parent)
    : QListWidget(parent)
{
    Initialize();
    setupUi();
    onChangeLanguage();
    isListOpen = false;
    // Connected last, so that the setChecked(true) calls in setupUi do not send a mask for each
    // box while the list is still being built.
    connectEvent();
}

void KivTypeList::Initialize()
{
    // The loop variable is a reference to the pointer, so the new item lands in the array; passing
    // the list as parent also appends it as a row.
    for (QListWidgetItem*& item : items)
        item = new QListWidgetItem(this);
    infinity = new QCheckBox(this);
    event = new QCheckBox(this);
    park = new QCheckBox(this);
    user = new QCheckBox(this);
}

void KivTypeList::setupUi()
{
    // Four rows that fit its height: nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    QCheckBox* const boxes[4] = {infinity, event, park, user};
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = boxes[i];
        // Checked whether built or not: a kind without its check box stays
        // in the mask, so that the list never hides it for good.
        box->setChecked(true);
        const UiItemStruct entry = reader.parseData(QString::fromLatin1(kEntries[i]));
        if (!FormScheme::passesEnable(entry)) {
            // The row stays in the list without a widget, so the indexes of items, boxes and kBits
            // still match.
            FormScheme::failGate(box);
            continue;
        }
        box->setObjectName(QString::fromLatin1(kEntries[i]));
        box->resize(entry.size);
        box->setMinimumSize(entry.minimum);
        box->setMaximumSize(entry.maximum);
        box->setFont(entry.font);
        // Kept untranslated: onChangeLanguage translates from this text each time, not from the
        // previous translation on the box.
        m_texts[i] = entry.text;
        box->setText(entry.text);
        box->setStyleSheet(checkBoxSheet(entry, reader.imagePath));
        box->setVisible(entry.show);
        // The row takes its height from the hint, so it must match the box placed in it.
        items[i]->setSizeHint(entry.size);
        setItemWidget(items[i], box);
    }
}

void KivTypeList::connectEvent()
{
    for (QCheckBox* box : {infinity, event, park, user})
        connect(box, &QCheckBox::stateChanged, this, &KivTypeList::onSetData);
}

void KivTypeList::onChangeLanguage()
{
    DBG::OutputDebug("KivTypeList::onChangeLanguage");
    QCheckBox* const boxes[4] = {infinity, event, park, user};
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isEnabled())
            boxes[i]->setText(FormScheme::translate(QString::fromLatin1(kFormName), m_texts[i]));
}

// Recomputes the whole mask from the boxes instead of tracking the one that changed. With no box
// checked, 0 is sent.
void KivTypeList::onSetData()
{
    DBG::OutputDebug("KivTypeList::onSetData");
    QCheckBox* const boxes[4] = {infinity, event, park, user};
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isChecked())
            mask += kBits[i];
    emit onSendTypeListSet(mask);
}

// Sends no signal itself; both callers emit onSendCurrentType(false) afterwards.
void KivTypeList::closeList()
{
    hide();
    setMouseTracking(false);
    setEnabled(false);
    isListOpen = false;
}

void KivTypeList::onControlTypeList()
{
    DBG::OutputDebug("KivTypeList::onControlTypeList");
    if (isHidden() && !isListOpen) {
        setEnabled(true);
        raise();
        show();
        setMouseTracking(true);
        isListOpen = true;
        emit onSendCurrentType(true);
        return;
    }
    // A list that is shown but not flagged open, or flagged open but hidden, counts as open too;
    // closing it brings both back in step.
    if (!isHidden() || isListOpen)
        closeList();
    emit onSendCurrentType(false);
}

void KivTypeList::onHideTypeList()
{
    // Already closed: returning here keeps a repeated request from sending another closed signal.
    if (isHidden() && !isListOpen)
        return;
    DBG::OutputDebug("KivTypeList::onHideTypeList");
    closeList();
    emit onSendCurrentType(false);
}
