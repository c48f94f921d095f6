#pragma once

#include <QDialog>
#include <QString>

class LanguageViewForm;
class QMouseEvent;
class QShowEvent;

// The language dialog: a list of the languages a user can switch to while
// the viewer runs.  OK loads the chosen language into the application's one
// translator, reinstalls it and tells the main window, which has every open
// form translate its texts again; Cancel and the close button change
// nothing.  The window cannot be dragged.
class LanguageView : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageView(QWidget* parent);
    ~LanguageView() override;

    // The index the dialog last applied; every new dialog starts it from
    // the current interface language.
    static int i_Language;

    // The translation file of a language index under the resource folder;
    // empty for an index that has none.
    static QString translationFile(int index);

    const LanguageViewForm& form() const { return *ui; }

signals:
    void onSendChangeLanguage();

public slots:
    void changeLanguage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillLanguageList();

    LanguageViewForm* ui;
};
