#pragma once

#include "JsonSettingData.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// One device page of the settings dialog: the rows of one settings
// category, a line each with a title and a control chosen by the row's
// type.  A change becomes the row's pending value only; the dialog writes
// pending values to the card when the user confirms.  The page reads and
// changes the dialog's row records in place, and a few rows drive others
// by their names (frame rate and HDR, parking mode and the linked page's
// cut time and sleep mode).
class SettingOpt : public QWidget
{
    Q_OBJECT

public:
    using Rows = QList<JsonSettingData::RowStruct>;

    // linkedRows may be null; both lists belong to the dialog.
    SettingOpt(QWidget* parent, Rows* rows, Rows* linkedRows);

    // Builds one line per row; once, right after construction.
    void setItem();
    // Every control from its row's effective value, then the page rules.
    void setAllValue();
    // Refreshes the control of the (last) row of that name.
    void setValue(QString name, Rows* rows);

    static QFont titleFont();
    static QFont contextFont();

    // Row types of the description.
    enum RowType : int { OnOff = 1, Choices = 2, Combo = 3, Label = 4, Command = 5 };
    // A model variant whose first two rows of every page do not apply.
    static constexpr int kVariantWithoutFirstRows = 115;

    QWidget* centralWidget = nullptr;
    QVBoxLayout* centralLayout = nullptr;  // null when the description has no centralWidget
    QScrollArea* scrollArea = nullptr;
    QWidget* contentWidget = nullptr;
    QVBoxLayout* contentLayout = nullptr;
    int undoRow = -1;
    int undoValue = -1;

signals:
    void onSendStateLabelChange();
    void onSendFileFormat(int row, int value);
    void onSendDeviceFormat();
    // Wired by the controls' connectEvent; the page never emits it.
    void onSendValue(int row, int value);

public slots:
    void onChangeValue(int row, int value);
    void onUndoValue(int row, int value);

private:
    void setupUi();
    QWidget* buildRow(int i, const JsonSettingData::RowStruct& row);
    QWidget* buildControl(int i, const JsonSettingData::RowStruct& row, QWidget* line);
    QWidget* rowWidget(int i) const;
    // False when the row's control is missing.
    bool refreshRow(int i, bool fromSetAll);
    QString labelText(const JsonSettingData::RowStruct& row, QWidget* line) const;
    void applyParkingRule(int value);
    void applyLowPowerPass();
    bool validRow(int row) const;

    Rows* rows;
    Rows* linkedRows;
};
