#pragma once

#include "TitleBarDrag.h"

#include <QDialog>

class AgreementViewForm;

// The privacy-agreement dialog that the main window runs modally before it
// builds its panels; a frameless dialog built from "AgreementView".
// Agreeing stores "agreement" as 1 + 2 (download updates automatically)
// + 4 (send the log after a crash) and ends with result 1; refusing
// (Cancel or the close button) stores "0", ends with result 0 and tells
// the user why the program cannot be used.
class AgreementView : public QDialog
{
    Q_OBJECT

public:
    explicit AgreementView(QWidget* parent = nullptr);
    ~AgreementView() override;

    const AgreementViewForm& form() const { return *ui; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void onAgree();
    void onDisagree();

private:
    TitleBarDrag m_drag{"AgreementView"};
    AgreementViewForm* ui;
};
