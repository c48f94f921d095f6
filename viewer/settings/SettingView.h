#pragma once

#include "ConfigAccess.h"
#include "JsonSettingData.h"
#include "JsonToSetting.h"
#include "SettingViewForm.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMouseEvent;
class QTreeWidgetItem;
class SettingOpt;
class SettingOptProgram;
class SettingOptUpdate;

// The settings dialog: a modal, frameless dialog with a device menu (one
// page per settings category of the card's model) and a program menu (the
// program and update pages).  Choices on the device pages stay pending in
// the row records until OK applies them to the card's configuration groups
// and writes the card's config.bin; a write that fails leaves the dialog
// open with the reason, the choices still pending and the card's file as
// it was.
class SettingView : public QDialog
{
    Q_OBJECT

public:
    explicit SettingView(QWidget* parent);
    ~SettingView() override;

    void Initialize();
    void connectEvent();
    void refreshTree();
    int getIndexNum(QString name);

    static void getAgreement();
    static void setAgreement();

    // Puts the initial values of the settings description into the rows
    // and the configuration groups; the voice guide goes on.
    void onResetData();

    // The program's own end and new start, for the program reset; tests
    // replace them.
    static std::function<void()> quitProgram;
    static std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // The blocking pauses that let playback and the views let go of the
    // card before a format.
    static constexpr int kFormatPrepareMs = 250;

    JsonToSetting settingReader;
    // The device pages point into its entries' row lists: it is filled
    // before the pages exist and never detached while they live.  A device
    // reset fills it afresh and keeps the old lists in retiredParts.
    QList<JsonSettingData::PartStruct> partList;
    QTreeWidgetItem* deviceRoot = nullptr;
    QTreeWidgetItem* programRoot = nullptr;
    QList<QWidget*> pageList;
    bool devicePagesTried = false;
    bool programPagesBuilt = false;
    SettingViewForm ui;
    QString currentMenu;
    SettingOpt* cameraPage = nullptr;
    SettingOpt* batteryPage = nullptr;
    SettingOpt* memoryPage = nullptr;
    SettingOpt* sensitivePage = nullptr;
    SettingOpt* systemPage = nullptr;
    SettingOptProgram* programPage = nullptr;
    SettingOptUpdate* updatePage = nullptr;
    ConfigAccess cardConfig;

signals:
    void onSendFileAllDelete();
    void onSendNotSaveSetting();
    void onSendStopThread();
    void onSendClear();
    void onSendStop(int reason);
    void onSendStopSDCheck(bool run);
    void refresh_mainwindow();
    void onSetBlockEvent(bool block);
    void onSendUndoValue(int row, int value);

public slots:
    void onStateLabelChange();
    void onSetDeviceMenu();
    void onSetOrviloMenu();
    // A change that needs a card format: after a Yes, every pending value is
    // written to the card and the card is formatted; a No withdraws it.
    void onFileFormat(int row, int value);
    // The System page's Initialize: every setting back to its initial value,
    // with a card format when the memory layout changes.
    void onDeviceSetInit();
    // The program page's reset: the program's stored choices go and the
    // program starts again.
    void onSetProgramFormat();
    // The card format succeeded: the card counts as closed.
    void onRecvFileFormatFinished(int ret);

private slots:
    void onClickOk();
    void onSetWidget();
    void onSetData();
    // The card format was refused or failed; ConfigAccess told the user.
    void onRecvFileFormatFailed(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildDevicePages();
    void buildProgramPages();
    // A device page for a category when the model has it and partList holds it.
    SettingOpt* makePage(const QString& category, bool has, const QString& linked = QString());
    void showPage(QWidget* page);
    static void tell(const QString& message);

    // Card check of the card operations: "SD is not exist!" without one.
    bool cardPresent();
    bool ask(const QString& title, const QString& text);
    // Applies change to the rows and groups and writes the card; when the
    // write fails, puts groups and row values back and tells the user why.
    bool applyAndWrite(const std::function<void()>& change);
    void tellWriteFailed();
    // The device reset through the card access: the card's settings back to
    // their initial values, then fresh rows holding them; tells the user
    // when the card could not be written.
    bool resetCard();
    // Lets go of the card before it is written or formatted: presence check
    // off, playback stopped for the reason, the views of its recordings
    // cleared when asked.
    void releaseCard(int stopReason, bool clearViews, int pauseMs);
    // Gives the card back to the main window after an operation that did
    // not happen.
    void resumeCardUse();
    void startCardFormat();
    // A device reset changes the memory layout.
    bool resetNeedsFormat() const;
    // Fresh rows from the settings description for the card's model.
    void reloadRows();

    // Row lists the pages were built from before a reload: the pages point
    // into them, so they live as long as the dialog.
    QList<QList<JsonSettingData::PartStruct>> retiredParts;
};
