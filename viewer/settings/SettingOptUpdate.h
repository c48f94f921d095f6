#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The update page of the settings dialog: whether updates are downloaded
// automatically (applied when the dialog is confirmed), and a check that
// asks the launcher for the newest version over the local socket.
class SettingOptUpdate : public QWidget
{
    Q_OBJECT

public:
    explicit SettingOptUpdate(QWidget* parent);

    void SetParentWidget(QWidget* widget);
    void SetDownloadUpdate(bool on);
    bool GetDownloadUpdate() const;
    void SetViewPosition(QPoint position, QSize size);

    struct Form
    {
        QWidget* centralWidget = nullptr;
        QLabel* item1Name = nullptr;
        QPushButton* item1Button1 = nullptr;
        QLabel* item2Name = nullptr;
        QPushButton* item2Button1 = nullptr;
    } ui;

    bool downloadUpdate = false;
    QWidget* parentWidget = nullptr;  // kept for the dialog; nothing here uses it
    QPoint viewPosition;
    QSize viewSize;

public slots:
    void onChangeDownloadUpdate();
    void onClickUpdateNow();
    // The launcher's answer; taken only while a question is open.
    void onRecvMessage(QString msg);

private:
    void setupUi();
    void retranslateUi();
    static void tell(const char* message);
};
