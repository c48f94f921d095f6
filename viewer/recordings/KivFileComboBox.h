#pragma once

#include "KivComboBox.h"

// The kind filter indicator above the recording list.  The KivComboBox
// base gives it the combo look first; its own caption, kind letters and
// list button come with the recording list.
class KivFileComboBox : public KivComboBox
{
    Q_OBJECT

public:
    explicit KivFileComboBox(QWidget* parent = nullptr);

signals:
    // A left press on the indicator itself.
    void onClickCombBox();
    // Asks the kind check list to open or close.
    void onSendTypeListControl();
    // The mask the recording list applies.
    void onSendFileTypeFilter(int mask);
};
