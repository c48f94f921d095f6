#pragma once

#include <QPushButton>
#include <QString>

class QLabel;
class QStackedLayout;

// Image button of the control bar (previous, rewind, play, forward, next):
// a back layer and an icon layer stacked on the button, both from the UI
// description "KivPlayButton".  The icon file follows the object name and
// the hover state ("<name>_on.svg", "<name>_off.svg"; play shows pause
// while m_checked).  setChecked and setEnabled hide QPushButton's: they
// change the image state and the button's own flag, never the widget's.
class KivPlayButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KivPlayButton(QWidget* parent = nullptr);

    // Builds the layers; called once the form has set the object name.
    void updateUi();
    void setChecked(bool value);
    void setEnabled(bool value);

    bool isChecked() const { return m_checked; }
    bool isButtonEnabled() const { return m_enabled; }
    // File name of the image the icon layer shows ("" without an icon layer).
    QString iconImage() const { return m_iconImage; }

    QLabel* back = nullptr;
    QLabel* icon = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showIcon(const QString& file);
    // "<base>_on.svg" or "<base>_off.svg" for this button, "" for other names.
    QString hoverImage(bool on) const;

    QStackedLayout* layout = nullptr;
    bool hasIcon = false;
    bool m_checked = false;
    bool m_enabled = true;
    QString m_imagePath;
    QString m_iconImage;
};
