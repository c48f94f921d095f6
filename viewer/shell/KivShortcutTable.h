#pragma once

#include "KivShortcutTableForm.h"
#include "KivTableWidget.h"

// The shortcut bar: one row of seven icons that open the main dialogs and
// views.  A click on a cell becomes that column's signal, whether or not
// the cell holds an icon.
class KivShortcutTable : public KivTableWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 59;

    explicit KivShortcutTable(QWidget* parent = nullptr);

    KivShortcutTableForm ui;
    int hoveredColumn = 0;     // column + 1; 0: none
    bool dialogOpen = false;

signals:
    void onSendSignalMemory();    // column 0, SD card
    void onSendSignalFolder();    // column 1, video files
    void onSendCapture();         // column 2, export
    void onSendSignalLanguage();  // column 3
    void onSendSignalSetting();   // column 4
    void onSendSignalPrint();     // column 5
    void onSendSignalAbout();     // column 6

public slots:
    void onCellClick(int row, int col);
    void onChangeToolTipLanguage();
    // Connected to every main dialog's finished(int); the result is not used.
    void setBackUi(int result);

    // Consumes its own Leave events while no dialog is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
