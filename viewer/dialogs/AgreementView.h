#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The privacy-agreement dialog that the main window runs modally before it
// builds its panels.  Agreeing stores "agreement" as 1 + 2 (download updates
// automatically) + 4 (send the log after a crash) and ends with result 1;
// refusing stores "0", ends with result 0 and tells the user why the
// program cannot be used.  This is the plain form the start-up gate needs;
// it has no UI description of its own yet.
class AgreementView : public QDialog
{
    Q_OBJECT

public:
    explicit AgreementView(QWidget* parent = nullptr);

    QLabel* DlgName = nullptr;
    QPlainTextEdit* teAgreementContext = nullptr;
    QCheckBox* cAlwaysDownload = nullptr;
    QCheckBox* cAutomaticSend = nullptr;
    QPushButton* bAgree = nullptr;
    QPushButton* bCancel = nullptr;

private slots:
    void onAgree();
    void onDisagree();

private:
    void Initialize();
    void retranslateUi();
};
