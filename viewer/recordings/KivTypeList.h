#pragma once

#include <QListWidget>
#include <QString>

class QCheckBox;
class QListWidgetItem;

// The kind check list that opens below the filter indicator: one check
// box per kind; every change sends the mask of the checked kinds.  The
// main window places it and gives it its first visibility.
class KivTypeList : public QListWidget
{
    Q_OBJECT

public:
    explicit KivTypeList(QWidget* parent = nullptr);

    // Creates the four items and check boxes.
    void Initialize();
    // Connects the check boxes to onSetData.
    void connectEvent();

    // Opened by onControlTypeList and not closed since.
    bool isListOpen = false;

    // The form, in list order; a check box whose entry is missing or
    // disabled is hidden and counts as checked (its kind stays shown).
    QListWidgetItem* items[4] = {};
    QCheckBox* infinity = nullptr;
    QCheckBox* event = nullptr;
    QCheckBox* park = nullptr;
    QCheckBox* user = nullptr;

public slots:
    // Sends the mask of the checked kinds.
    void onSetData();
    void onControlTypeList();
    void onHideTypeList();
    // The check boxes' texts in the current language.
    void onChangeLanguage();

signals:
    // The kind mask chosen in the list.
    void onSendTypeListSet(int type);
    // The list was opened (true) or closed (false).
    void onSendCurrentType(bool open);

private:
    void setupUi();
    void closeList();

    QString m_texts[4];
};
