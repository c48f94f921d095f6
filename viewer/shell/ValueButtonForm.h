#pragma once

class QObject;
class QPushButton;
class QString;
class QWidget;

// What KivButton and KivToggleButton share: their look, read from entry
// "button" of their own description, and their two-way link to the page.
class ValueButtonForm
{
public:
    ValueButtonForm() = delete;

    // Checkable, fixed height and the four-state style sheet; an absent or
    // disabled entry leaves Qt's plain, non-checkable button.
    static void setupUi(QPushButton* button, const QString& formName);
    // control onSendValue(int,int) -> owner onChangeValue(int,int) and
    // owner onSendValue(int,int) -> control onChangeValue(int,int); the owner
    // is any page, known only by these signatures.  Null connects nothing.
    static void connectBothWays(QObject* control, QWidget* owner);
};
