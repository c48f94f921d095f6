/*
 * Turns clicks on a one-row table into one signal per column. The constructor fixes the grid, lets
 * the form fill the cells with icon labels, then makes the table its own event filter and routes
 * cellClicked to onCellClick. The pointer's column is kept in hoveredColumn, which mouseMoveEvent
 * updates and eventFilter clears on Leave, unless dialogOpen is set.
 */
#include "KivShortcutTable.h"

#include "DBG.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

KivShortcutTable::KivShortcutTable(QWidget* parent)
    : KivTableWidget(parent)
{
    // The cells must exist before ui.setupUi() runs, because setCellWidget() places nothing at an
    // index outside the table.
    setColumnCount(KivShortcutTableForm::kColumns);
    setRowCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setMouseTracking(true);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < KivShortcutTableForm::kColumns; ++column)
        setColumnWidth(column, kColumnWidth);
    ui.setupUi(this);
    installEventFilter(this);
    connect(this, &QTableWidget::cellClicked, this, &KivShortcutTable::onCellClick);
    hoveredColumn = 0;
    dialogOpen = false;
}

void KivShortcutTable::onCellClick(int row, int col)
{
    if (row != 0)
        return;
    switch (col) {
    case 0: emit onSendSignalMemory(); break;
    case 1: emit onSendSignalFolder(); break;
    case 2: emit onSendCapture(); break;
    case 3: emit onSendSignalLanguage(); break;
    case 4: emit onSendSignalSetting(); break;
    case 5: emit onSendSignalPrint(); break;
    case 6: emit onSendSignalAbout(); break;
    default: break;
    }
}

void KivShortcutTable::onChangeToolTipLanguage()
{
    ui.retranslateUi();
}

void KivShortcutTable::setBackUi(int result)
{
    Q_UNUSED(result);
    DBG::OutputDebug("KivShortcutTable::setBackUi");
    dialogOpen = false;
}

void KivShortcutTable::mouseMoveEvent(QMouseEvent* event)
{
    // The cells hold labels, not items, so this finds nothing in practice.
    if (QTableWidgetItem* item = itemAt(event->pos())) {
        if (item->column() + 1 != hoveredColumn)
            hoveredColumn = item->column() + 1;
    }
}

bool KivShortcutTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Leave && !dialogOpen) {
        if (hoveredColumn > 0) {
            // hoveredColumn counts from one, so 3 addresses cell 2. A column without an icon
            // yields a null widget, which qobject_cast passes on as null.
            if (auto* label = qobject_cast<QLabel*>(cellWidget(0, hoveredColumn - 1))) {
                QString sheet = label->styleSheet();
                // Searching from the end leaves underscores earlier in the image path untouched.
                const int cut = sheet.lastIndexOf(QLatin1Char('_'));
                if (cut >= 0)
                    label->setStyleSheet(sheet.left(cut) + QStringLiteral("_off.svg\");}"));
            }
        }
        hoveredColumn = 0;
        return true;
    }
    return KivTableWidget::eventFilter(watched, event);
}
