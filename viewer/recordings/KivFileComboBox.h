#pragma once

#include "KivComboBox.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The kind filter indicator above the recording list: a caption ("All
// Type" or "Filter"), the letters of up to three chosen kinds and a
// button that opens the kind check list.  A left press anywhere on it
// toggles that list; every redraw sends the mask to the recording list.
// The KivComboBox base gives it the combo look first; the drop-down list
// of the combo box never opens.
class KivFileComboBox : public KivComboBox
{
    Q_OBJECT

public:
    explicit KivFileComboBox(QWidget* parent = nullptr);

    // Creates the indicator's widgets with their parents.
    void Initialize();

    // The kind mask last set; every redraw sends it unchanged.  31 before
    // the first mask arrives (the list treats it like 15).
    int typeMask = 31;
    // Kinds set among the bits 1, 2, 4 and 8 of typeMask.
    int typeCount = 5;
    // The caption reads "Filter" (true) or "All Type" (false).
    bool isFiltered = false;

    // The form.
    QWidget* centralWidget = nullptr;
    QPushButton* tState = nullptr;
    QWidget* fileTypeBack = nullptr;
    QLabel* fileType1 = nullptr;
    QLabel* fileType2 = nullptr;
    QLabel* fileType3 = nullptr;
    QLabel* fileType4 = nullptr;
    QPushButton* bOpenList = nullptr;

public slots:
    void onUpdateSetData(int data);
    void onUpdateList();
    void onUpdateButton();
    // The caption in the current language.
    void onChangeLanguage();

signals:
    // A left press on the indicator itself.
    void onClickCombBox();
    // Asks the kind check list to open or close.
    void onSendTypeListControl();
    // The mask the recording list applies.
    void onSendFileTypeFilter(int mask);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupUi();
    void setCaption(const char* text);

    // The caption's text of the description, for a caption left empty.
    QString m_captionEntryText;
};
