/*
 * Builds one settings page from a list of rows and keeps its controls and those records in step.
 * setupUi makes the frame, setItem creates the lines of widgets, and refreshRow brings one line up
 * to date from its record; setAllValue does so for the whole page. A change arrives in
 * onChangeValue, which stores it as pendingValue, applies the rules between rows and emits
 * signals; onUndoValue takes the last change back. Lines and records are tied by the row's index,
 * which is part of the line's object name, so the list must keep its order while the page exists.
 */
#include "SettingOpt.h"

#include "DBG.h"
#include "JsonToUi.h"
#include "KivButton.h"
#include "KivComboBox.h"
#include "KivToggleButton.h"
#include "SettingInfo.h"
#include "SettingPageForm.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

using JsonSettingData::RowStruct;
using SV = SettingInfo::SettingValue;

const QString kSleepModeLink = QStringLiteral("sleepMode");
const QString kWifiPassword = QStringLiteral("Wifi Password");
const QString kRevealName = QStringLiteral("reveal");

QString translated(const QString& text)
{
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate("SettingOpt", source.constData());
}

QFont notoSans(int pixels)
{
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setWeight(50);
    font.setPixelSize(pixels);
    return font;
}

QString rowName(int i)
{
    // buildRow gives the line this name and rowWidget finds it by the same name; both must count
    // by the index in rows.
    return QStringLiteral("row") + QString::number(i);
}

QString choiceName(int k)
{
    // Each choice group numbers its buttons from button0, so a lookup has to start at the row's
    // own line, not at the page.
    return QStringLiteral("button") + QString::number(k);
}

// Model texts of the cameras carry a suffix the page does not show.
QString shortModelName(const QString& model)
{
    static const char* const kPrefixes[][2] = {
        {"KMR6AV_", "KMR6AV"}, {"KM47AV_", "KM47AV"}, {"KM391AV_", "KM391AV"}, {"KM53AV_", "KM53AV"}};
    for (const auto& prefix : kPrefixes)
        if (model.contains(QLatin1String(prefix[0])))
            return QString::fromLatin1(prefix[1]);
    return model;
}

// The position of the choice holding value, or -1.
int choiceIndex(const RowStruct& row, int value)
{
    // If a value is listed twice, the first position wins. For choices holding 0, 5 and 9, the
    // value 5 gives 1 and the value 7 gives -1.
    for (int k = 0; k < row.itemCount && k < row.items.size(); ++k)
        if (row.items.at(k).value == value)
            return k;
    return -1;
}

void logMissing(const QString& what)
{
    const QByteArray text = what.toUtf8();
    DBG::OutputError("%s", text.constData());
}

// A card value that is none of the row's choices: the first choice shows,
// and nothing is written unless the user picks one.
void logUnknownChoice(const RowStruct& row, int value)
{
    const QByteArray name = row.name.toUtf8();
    DBG::OutputWarning("[SettingOpt]: %s holds %d, none of its choices; the first one shows", name.constData(),
                       value);
}

}  // namespace

// The page keeps these pointers and edits the records in place, so both lists must live as long as
// it uses them. linkedRows may be null, which switches the parking rule off; rows must be set
// before setItem or setAllValue runs.
SettingOpt::SettingOpt(QWidget* parent, Rows* rows, Rows* linkedRows)
    : QWidget(parent), rows(rows), linkedRows(linkedRows)
{
    DBG::OutputDebug("SettingOpt::SettingOpt");
    setupUi();
}

void SettingOpt::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("SettingOpt"));
    centralWidget = new QWidget(this);
    SettingPageForm::applyPage(this, reader, QStringLiteral("SettingOpt"));
    if (!SettingPageForm::applyCentral(centralWidget, reader))
        return;
    centralLayout = new QVBoxLayout(centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(2);
    centralLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QFont SettingOpt::titleFont()
{
    return notoSans(13);
}

QFont SettingOpt::contextFont()
{
    return notoSans(13);
}

bool SettingOpt::validRow(int row) const
{
    return rows && row >= 0 && row < rows->size();
}

// Creates the lines from the card's values. Labels have no text yet and pending values do not
// show; a following setAllValue supplies both. A second call would add lines with the same names,
// so this runs once per page.
void SettingOpt::setItem()
{
    DBG::OutputDebug("SettingOpt::setItem");
    scrollArea = new QScrollArea(centralWidget);
    scrollArea->setWidgetResizable(true);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical {    background: #303030;    width: 5px;}"
                       "QScrollBar::handle:vertical {    background: #1ba77d;    min-height: 30px;}"));
    contentWidget = new QWidget(scrollArea);
    contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setAlignment(Qt::AlignTop);
    // Without a centralWidget element the page has no layout and takes no rows.
    if (!centralLayout)
        return;
    centralLayout->addWidget(scrollArea);
    centralLayout->setSpacing(11);

    for (int i = 0; i < rows->size(); ++i) {
        // The rows that remain keep their index in the list: the first line shown is then row2,
        // and a search for row0 or row1 finds nothing.
        if (SV::modelVariant == kVariantWithoutFirstRows && (i == 0 || i == 1))
            continue;
        contentLayout->addWidget(buildRow(i, rows->at(i)));
    }
    // The layout is filled before the scroll area gets the widget, as QScrollArea requires; from
    // here on the scroll area owns it.
    scrollArea->setWidget(contentWidget);
}

QWidget* SettingOpt::buildRow(int i, const RowStruct& row)
{
    auto* line = new QWidget(contentWidget);
    line->setObjectName(rowName(i));
    auto* layout = new QHBoxLayout(line);
    layout->setAlignment(Qt::AlignVCenter);
    // Title, gap and control need 160 + 60 + 300 = 520 pixels. All three are fixed, so a change to
    // one has to fit the width of the central widget.
    layout->setSpacing(60);
    layout->setContentsMargins(0, 0, 0, 0);
    line->setFixedWidth(centralWidget->width());
    line->setMinimumHeight(30);

    auto* title = new QLabel(line);
    title->setObjectName(QStringLiteral("title") + QString::number(i));
    title->setText(translated(row.name));
    title->setFixedSize(160, 25);
    title->setStyleSheet(QStringLiteral(
        "background: rgba(0,0,0,0); border-image: none; border: none; color: #999999; text-align: left;"));
    title->setFont(titleFont());
    title->show();
    layout->addWidget(title);

    if (QWidget* control = buildControl(i, row, line)) {
        // A choice group's buttons are its controls; the group itself stays enabled.
        if (row.type == Choices) {
            for (auto* choice : control->findChildren<KivToggleButton*>())
                choice->setEnabled(row.enable);
        } else {
            control->setEnabled(row.enable);
        }
        layout->addWidget(control);
    }
    return line;
}

// Makes the control for the row's type, or returns null for a type without one. The object names
// given here are the ones refreshRow and onUndoValue search for, so they must change together.
// Each control also gets the index i, by which a change is matched to its record.
QWidget* SettingOpt::buildControl(int i, const RowStruct& row, QWidget* line)
{
    auto caption = [&row](int k) { return k < row.items.size() ? translated(row.items.at(k).name) : QString(); };
    switch (row.type) {
    case OnOff: {
        auto* button = new KivButton(line, KivButton::kOnOff);
        button->setObjectName(QStringLiteral("button"));
        button->setFont(contextFont());
        button->setText(caption(0));
        button->connectEvent(this);
        button->setOnOffText(caption(0), caption(1));
        button->setItemValue(i, row.value);
        button->setFixedSize(300, 25);
        return button;
    }
    case Choices: {
        auto* back = new QWidget(line);
        back->setObjectName(QStringLiteral("backWidget"));
        back->setFixedWidth(300);
        auto* grid = new QGridLayout(back);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(back);
        // Exclusive, so checking one choice unchecks the others. If the card's value matches none,
        // no button is checked until refreshRow falls back to the first.
        group->setExclusive(true);
        for (int k = 0; k < row.itemCount; ++k) {
            auto* choice = new KivToggleButton(back, 2);
            group->addButton(choice);
            choice->setObjectName(choiceName(k));
            choice->setFixedHeight(25);
            choice->setFont(notoSans(13));
            choice->setText(caption(k));
            choice->connectEvent(this);
            choice->setItemValue(i, row.items.at(k).value);
            choice->setChecked(row.items.at(k).value == row.value);
            if (row.row == 1)
                grid->addWidget(choice, 0, k);
            else
                grid->addWidget(choice, k / 2, k % 2);
        }
        return back;
    }
    case Combo: {
        auto* combo = new KivComboBox(line);
        combo->setObjectName(QStringLiteral("comboBox"));
        combo->connectEvent(this);
        combo->setFont(contextFont());
        combo->setFixedSize(300, 25);
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        for (int k = 0; k < row.itemCount; ++k) {
            combo->addItem(caption(k));
            if (model) {
                QStandardItem* item = model->item(combo->count() - 1);
                item->setTextAlignment(Qt::AlignLeft);
                item->setBackground(QColor(QStringLiteral("#303030")));
                item->setForeground(QColor(QStringLiteral("#a0a0a0")));
                item->setFont(notoSans(13));
            }
            // Captions and values are added in the same pass, one value per item, so that their
            // positions agree.
            combo->addValue(row.items.at(k).value);
        }
        combo->setItemValue(i, row.value);
        return combo;
    }
    case Label: {
        auto* label = new QLabel(line);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("color: #808080;"));
        if (row.name != kWifiPassword) {
            label->setFixedSize(300, 25);
            return label;
        }
        // The password shows masked until the user asks to see it.
        auto* holder = new QWidget(line);
        holder->setObjectName(QStringLiteral("passwordHolder"));
        holder->setFixedSize(300, 25);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // The label now sits one level deeper; refreshRow still finds it from the line because
        // findChild searches all descendants.
        label->setParent(holder);
        label->setFixedSize(220, 25);
        auto* reveal = new QPushButton(holder);
        reveal->setObjectName(kRevealName);
        reveal->setCheckable(true);
        reveal->setFixedSize(72, 25);
        reveal->setFont(contextFont());
        reveal->setText(tr("Show"));
        reveal->setStyleSheet(QStringLiteral(
            "QPushButton{border: 1px solid #4a4d52; border-radius: 3px; background: #2b2d31; color: #d8d8d8;}"
            " QPushButton:checked{border: 1px solid #4cdeb2; color: #4cdeb2;}"));
        layout->addWidget(label);
        layout->addWidget(reveal);
        // With this as context the connection ends with the page. toggled is emitted after the
        // button's state has changed, so labelText, reached through refreshRow, reads the new
        // state and switches between dots and password.
        connect(reveal, &QPushButton::toggled, this, [this, i, reveal](bool shown) {
            reveal->setText(shown ? tr("Hide") : tr("Show"));
            refreshRow(i, false);
        });
        return holder;
    }
    case Command: {
        auto* button = new KivButton(line, 3);
        button->setObjectName(QStringLiteral("button"));
        button->setFont(contextFont());
        button->setText(translated(row.text));
        button->setFixedSize(300, 25);
        button->connectEvent(this);
        button->setItemValue(i, 1);
        return button;
    }
    default:
        return nullptr;
    }
}

// Null when no line was built for the row, such as one that setItem skipped; callers have to test
// for it.
QWidget* SettingOpt::rowWidget(int i) const
{
    return centralWidget->findChild<QWidget*>(rowName(i));
}

QString SettingOpt::labelText(const RowStruct& row, QWidget* line) const
{
    // The three rows named here take their text from SettingInfo, not from the record. A hidden
    // password of 8 characters shows as 8 dots, and without a reveal button it stays hidden.
    if (row.name == kWifiPassword) {
        const auto* reveal = line->findChild<QPushButton*>(kRevealName);
        const QString& password = SV::wifiPassword;
        return reveal && reveal->isChecked() ? password : QString(password.size(), QChar(0x25CF));
    }
    if (row.name == QLatin1String("Model Name"))
        return shortModelName(SV::modelName);
    if (row.name == QLatin1String("Firmware Version"))
        return SV::firmwareVersion;
    return translated(row.text);
}

// Shows the pending value if there is one, else the card's: value 0 with pendingValue 2 shows 2.
// The enabled state comes from the record as well, so callers change row.enable first and refresh
// afterwards. False means that the line or its control was not found.
bool SettingOpt::refreshRow(int i, bool fromSetAll)
{
    QWidget* line = rowWidget(i);
    if (!line || !validRow(i))
        return false;
    const RowStruct& row = rows->at(i);
    const int e = JsonSettingData::effectiveValue(row);
    const QString at = QStringLiteral(" at row") + QString::number(i) + QStringLiteral(" is not exist");
    switch (row.type) {
    case OnOff: {
        auto* button = line->findChild<KivButton*>(QStringLiteral("button"));
        if (!button) {
            logMissing(QStringLiteral("button") + at);
            return false;
        }
        button->setEnabled(row.enable);
        button->setItemValue(i, e);
        return true;
    }
    case Choices: {
        auto* back = line->findChild<QWidget*>(QStringLiteral("backWidget"));
        if (!back) {
            logMissing(QStringLiteral("backWidget") + at);
            return false;
        }
        const int shown = choiceIndex(row, e);
        if (shown < 0 && row.itemCount > 0)
            logUnknownChoice(row, e);
        for (int k = 0; k < row.itemCount; ++k) {
            auto* choice = back->findChild<KivToggleButton*>(choiceName(k));
            if (!choice) {
                logMissing(choiceName(k) + at);
                continue;
            }
            choice->setEnabled(row.enable);
            // With choices 0, 1 and 2 and a card value of 7, shown is -1 and the first button is
            // checked, while the record keeps its 7.
            choice->setChecked(k == (shown < 0 ? 0 : shown));
        }
        return true;
    }
    case Combo: {
        auto* combo = line->findChild<KivComboBox*>(QStringLiteral("comboBox"));
        if (!combo) {
            logMissing(QStringLiteral("comboBox") + at);
            return false;
        }
        combo->setEnabled(row.enable);
        combo->setItemValue(i, e);
        if (choiceIndex(row, e) < 0 && combo->count() > 0) {
            logUnknownChoice(row, e);
            // Signals are blocked so that moving to the first item sends no index change that
            // could pass for a pick by the user. The earlier blocking state is then put back.
            const bool blocked = combo->blockSignals(true);
            combo->setCurrentIndex(0);
            combo->blockSignals(blocked);
        }
        if (fromSetAll)
            combo->setEditable(false);
        return true;
    }
    case Label: {
        auto* label = line->findChild<QLabel*>(QStringLiteral("label"));
        if (!label) {
            logMissing(QStringLiteral("label") + at);
            return false;
        }
        label->setEnabled(row.enable);
        label->setText(labelText(row, line));
        return true;
    }
    default:
        // Command rows and unknown types have nothing to refresh; true lets setAllValue carry on.
        return true;
    }
}

// The name is looked up in list, where the last match wins, but refreshRow reads the page's own
// rows at that index, so list has to be arranged like rows.
void SettingOpt::setValue(QString name, Rows* list)
{
    const QByteArray text = name.toUtf8();
    DBG::OutputDebug("SettingOpt::setValue :%s", text.constData());
    if (!list)
        return;
    int found = -1;
    for (int i = 0; i < list->size(); ++i)
        if (list->at(i).name == name)
            found = i;
    if (found < 0)
        return;
    if (!rowWidget(found)) {
        logMissing(rowName(found) + QStringLiteral(" is not exist"));
        return;
    }
    refreshRow(found, false);
}

// Refreshes the lines in list order and runs the low-power pass last, because refreshRow sets the
// enabled state from the record and would undo that pass. The parking rule runs here too, so
// linkedRows fit the mode shown before the user changes anything.
void SettingOpt::setAllValue()
{
    DBG::OutputDebug("SettingOpt::setAllValue");
    for (int i = 0; i < rows->size(); ++i) {
        QWidget* line = rowWidget(i);
        if (!line) {
            logMissing(rowName(i) + QStringLiteral(" is not exist"));
            continue;
        }
        const RowStruct& row = rows->at(i);
        if (SV::modelVariant == kVariantWithoutFirstRows
            && (row.name == QLatin1String("Front Security LED") || row.name == QLatin1String("Rear Security LED")
                || row.name == QLatin1String("Security LED")))
            line->hide();
        // Driven only by the parking rule; never shown.
        if (row.link == kSleepModeLink) {
            line->hide();
            continue;
        }
        if (!refreshRow(i, true))
            continue;
        if (row.name == QLatin1String("Parking Record Mode"))
            applyParkingRule(JsonSettingData::effectiveValue(row));
    }
    applyLowPowerPass();
}

// While the camera stores low-power mode on, cut time and driving mode are its own.
void SettingOpt::applyLowPowerPass()
{
    int lowPower = -1;
    for (int i = 0; i < rows->size(); ++i)
        if (rows->at(i).name == QLatin1String("Low Power Mode"))
            lowPower = i;
    if (lowPower < 0)
        return;
    // This reads value, not effectiveValue: a pending change of Low Power Mode has no effect here
    // until it has become the card's value.
    const bool off = rows->at(lowPower).value == 0;
    for (int j = 0; j < rows->size(); ++j) {
        QWidget* line = rowWidget(j);
        if (!line) {
            logMissing(rowName(j) + QStringLiteral(" is not exist"));
            continue;
        }
        const RowStruct& row = rows->at(j);
        if (row.name == QLatin1String("Cut Time") && row.type == Combo) {
            if (auto* combo = line->findChild<KivComboBox*>(QStringLiteral("comboBox")))
                combo->setEnabled(off);
        } else if (row.name == QLatin1String("Driving Record Mode") && row.type == Choices) {
            for (int k = 0; k < row.itemCount; ++k)
                if (auto* choice = line->findChild<KivToggleButton*>(choiceName(k)))
                    choice->setEnabled(off);
        }
    }
}

// Parking mode 2 lets the camera sleep: its cut time is then fixed at 0.
void SettingOpt::applyParkingRule(int value)
{
    if (!linkedRows)
        return;
    // Only records change here, not widgets; a page that shows them needs a refresh. Mode 2 gives
    // Cut Time a pending 0 and disables it, and sets sleep mode to 1. Mode 1 drops a pending cut
    // time with -1, so the card's value counts again, and sets sleep mode to 0; if the card holds
    // 1 there, that 0 counts as unsaved.
    for (RowStruct& row : *linkedRows) {
        if (row.name == QLatin1String("Cut Time")) {
            row.pendingValue = value == 2 ? 0 : -1;
            row.enable = value != 2;
        }
        if (row.link == kSleepModeLink)
            row.pendingValue = value == 2 ? 1 : 0;
    }
}

// Works in a fixed order: remember the undo value, store the pending one, apply the rules tied to
// the row's name, settle whether anything changed, and only then emit, so that receivers see
// finished records.
void SettingOpt::onChangeValue(int row, int value)
{
    DBG::OutputDebug("SettingOpt::onChangeValue");
    if (!validRow(row)) {
        DBG::OutputError("[SettingOpt]: a control reported row %d, which the page does not have", row);
        return;
    }
    RowStruct& changed = (*rows)[row];
    // One undo step is kept, and it leads to the card's value, not to the previous pick: with 0 on
    // the card, picking 2 and then 3 leaves undoValue at 0.
    undoRow = row;
    undoValue = changed.value;
    changed.pendingValue = value;

    if (changed.name == QLatin1String("Speed Unit")) {
        // The choices of this row are numbered 0, 1, ... in list order.
        if (value >= 0 && value < changed.items.size())
            SV::speedUnit = changed.items.at(value).name == QLatin1String("mi/h") ? 1 : 0;
        else
            DBG::OutputWarning("[SettingOpt]: Speed Unit choice %d is not in its list; unit kept", value);
    } else if (changed.name == QLatin1String("Front Record FPS")) {
        // Value 1 locks HDR. The record is changed first, since setValue only redraws the line
        // from it.
        for (RowStruct& other : *rows)
            if (other.name == QLatin1String("HDR"))
                other.enable = value != 1;
        setValue(QStringLiteral("HDR"), rows);
    } else if (changed.name == QLatin1String("Parking Record Mode")) {
        applyParkingRule(value);
    }

    // Choosing the card's own value again is no change.  A command row
    // (Format, Initialize) holds no value of the card at all: its click asks
    // for an action, and must not count as an unsaved setting.
    if (changed.pendingValue == changed.value || changed.type == Command)
        changed.pendingValue = -1;
    // With 1 on the card, picking 2 and then 1 brings pendingValue back to -1 before this signal.
    // changed still refers into rows afterwards, so a receiver must not add or remove rows.
    emit onSendStateLabelChange();

    // Sent last, when undoRow and undoValue are in place, so a receiver can answer with
    // onUndoValue for the same row. The value passed is the card's, not the new one.
    if (changed.name == QLatin1String("SD Card Format") || changed.name == QLatin1String("Video Bitrate")
        || changed.name == QLatin1String("Memory Allocation"))
        emit onSendFileFormat(row, changed.value);
    else if (changed.name == QLatin1String("Initialize"))
        emit onSendDeviceFormat();
}

// Takes back the last change only, and only for the row that made it; a repeated call or one for
// another row returns at once.
void SettingOpt::onUndoValue(int row, int)
{
    DBG::OutputDebug("SettingOpt::onUndoValue");
    if (undoRow == -1 || row != undoRow || !validRow(row))
        return;
    RowStruct& undone = (*rows)[row];
    // The pending value becomes the card's own, so isUnsaved turns false for the row.
    undone.pendingValue = undoValue;
    for (int i = 0; i < rows->size(); ++i) {
        QWidget* line = rowWidget(i);
        if (!line) {
            logMissing(rowName(i) + QStringLiteral(" is not exist"));
            continue;
        }
        const RowStruct& current = rows->at(i);
        if (current.name != undone.name)
            continue;
        if (current.type == Combo) {
            if (auto* combo = line->findChild<KivComboBox*>(QStringLiteral("comboBox"))) {
                combo->setEnabled(current.enable);
                combo->setItemValue(i, undoValue);
            }
        } else if (current.type == Choices) {
            for (int k = 0; k < current.itemCount; ++k) {
                auto* choice = line->findChild<KivToggleButton*>(choiceName(k));
                if (!choice)
                    continue;
                choice->setEnabled(current.enable);
                choice->setCheckable(true);
                if (current.items.at(k).value == undoValue) {
                    // The click checks this button and the exclusive group unchecks the others;
                    // isBlockSend is raised for this one click only. The enabled state is set
                    // earlier because click() does nothing on a disabled button.
                    choice->isBlockSend = true;
                    choice->click();
                    choice->isBlockSend = false;
                }
            }
        } else if (current.type == OnOff) {
            if (auto* button = line->findChild<KivButton*>(QStringLiteral("button"))) {
                button->setEnabled(current.enable);
                button->setItemValue(i, undoValue);
            } else {
                logMissing(QStringLiteral("button at row") + QString::number(i) + QStringLiteral(" is not exist"));
            }
        }
    }
    // Cleared before the signal goes out, so the same change cannot be undone twice.
    undoRow = -1;
    undoValue = -1;
    emit onSendStateLabelChange();
}
