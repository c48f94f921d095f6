#pragma once

#include "ConfigAccess.h"
#include "JsonSettingData.h"
#include "JsonToSetting.h"
#include "SettingViewForm.h"

#include <QDialog>
#include <QList>
#include <QString>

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

    JsonToSetting settingReader;
    // The device pages point into its entries' row lists: it is filled once,
    // before the pages exist, and never copied while they live (a copy
    // would detach it from the pages' rows).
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
    // A change that needs a card format.  Until the dialog can format the
    // card, the change is withdrawn as if the user had declined the format.
    void onFileFormat(int row, int value);

private slots:
    void onClickOk();
    void onSetWidget();
    void onSetData();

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
};
