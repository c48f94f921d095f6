#pragma once

#include "TitleBarDrag.h"

#include <QDialog>
#include <QString>

#include <functional>

class UpdateViewForm;
class updateNetwork;

// The update dialog: tells the user where the downloaded update archive
// lies, lets them switch the automatic-download option, and on OK stores
// it and asks whether to install now; Yes opens the downloads folder and
// quits the viewer.  The main window opens it after the update client's
// results 1 and 4; the client is not owned.
class UpdateView : public QDialog
{
    Q_OBJECT

public:
    UpdateView(updateNetwork* network, QWidget* parent, bool download);
    ~UpdateView() override;

    // Fills the message for the newest version; the archive named is the
    // one the client saved or found.
    void setText(QString version);

    const UpdateViewForm& form() const { return *ui; }

    // Opens a folder in the desktop's file browser.  Tests replace it.
    static std::function<bool(const QString& folder)> openFolder;

public slots:
    void checkUpdate();
    void onRecvMessage(int);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TitleBarDrag m_drag{"UpdateView"};
    bool downloadFlag;
    UpdateViewForm* ui;
    updateNetwork* network;
};
