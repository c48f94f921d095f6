#pragma once

#include "SDCardViewForm.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

class QMouseEvent;
class QShowEvent;

// The card browser: a modal, frameless dialog listing the mounted volumes
// that carry a camera's CONFIG/config.bin.  Open reads the picked card's
// configuration and, when it is sound, hands the card's recordings to the
// main window and closes; any failure is told to the user and leaves the
// dialog open, nothing handed over.
class SDCardView : public QDialog
{
    Q_OBJECT

public:
    explicit SDCardView(QWidget* parent = nullptr);

    void Initialize();
    // Whether a volume folder is a camera card: a mounted medium of its own
    // (not the system volume, not a network share) holding CONFIG/config.bin.
    bool isValidMemory(QString path);

    // "31.9GB": decimal gigabytes, fixed notation.
    static QString sizeText(qint64 bytes, int decimals);

    bool isDragging = false;
    bool isBusy = false;
    QPoint dragOffset;
    QString cardPath;  // the picked card's root
    QString cardName;  // its volume (folder) name
    QString totalText;
    QString usedText;
    QString freeText;
    SDCardViewForm ui;

signals:
    void onSendSDCardFile(QStringList paths);
    // false when an Open request starts: the card watch must stop.
    void onSendStopSDCheck(bool run);
    // The main window relays it to the recording list; the dialog itself
    // has no thread of the list to stop and never emits it.
    void onSendStopThread();

public slots:
    void loadMemory();
    void onClicked_Item();
    void onClicked_bOpenFolder();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One modal message box, no parent, no title, OK only.
    void tell(const char* message);
    // The attempt ended with the dialog still open.
    void endAttempt();
    void placeOnScreen();
};
