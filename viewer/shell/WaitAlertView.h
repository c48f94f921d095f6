#pragma once

#include "WaitAlertViewForm.h"

#include <QDialog>

// The common wait dialog: frameless and modal, with one centred label.  The
// user cannot dismiss it; the code that showed it deletes it when the long
// operation ends.
class WaitAlertView : public QDialog
{
    Q_OBJECT

public:
    explicit WaitAlertView(QObject* parent = nullptr);

public slots:
    // Escape and close requests both end here: nothing happens.
    void reject() override;

private:
    WaitAlertViewForm ui;
};
