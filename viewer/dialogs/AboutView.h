#pragma once

#include "TitleBarDrag.h"

#include <QButtonGroup>
#include <QDialog>
#include <QString>

class AboutViewForm;
class QMouseEvent;
class QShowEvent;
class updateNetwork;

// The About dialog: the program information, copyright and shortcut pages
// behind three tabs, and a button that asks the update service for the
// newest version.  The answer comes back through the update client's
// result signal, which the main window announces; the dialog itself shows
// nothing of it.  Its captions are translated anew at every show.
class AboutView : public QDialog
{
    Q_OBJECT

public:
    // network: the main window's update client; not owned.
    AboutView(updateNetwork* network, QWidget* parent);
    ~AboutView() override;

    // Name, version, copyright line and web site, as plain text.
    static QString programInformation(const QString& version);

    const AboutViewForm& form() const { return *ui; }

public slots:
    void openUpdateDlg();
    void onChangeContext();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TitleBarDrag m_drag{"AboutView"};
    QButtonGroup tabs;
    AboutViewForm* ui;
    updateNetwork* network;
};
