#pragma once

#include <QListWidget>

// The kind check list that opens below the filter indicator.  Its check
// boxes, texts and open/close behaviour come with the recording list; the
// main window places it and gives it its first visibility.
class KivTypeList : public QListWidget
{
    Q_OBJECT

public:
    explicit KivTypeList(QWidget* parent = nullptr);

signals:
    // The kind mask chosen in the list.
    void onSendTypeListSet(int type);
    // The list was opened (true) or closed (false).
    void onSendCurrentType(bool open);
};
