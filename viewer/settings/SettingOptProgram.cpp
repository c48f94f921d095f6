#include "SettingOptProgram.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "SettingPageForm.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kForm = QStringLiteral("SettingOptProgram");
}

SettingOptProgram::SettingOptProgram(QWidget* parent)
    : QWidget(parent)
{
    DBG::OutputDebug("SettingOptProgram::SettingOptProgram");
    setupUi();
    retranslateUi();
    connect(ui.item3Button1, &QPushButton::clicked, this, &SettingOptProgram::onSendProgramFormat);
}

void SettingOptProgram::setupUi()
{
    ui.centralWidget = new QWidget(this);
    ui.item1Name = new QLabel(ui.centralWidget);
    ui.item1Label = new QLabel(ui.centralWidget);
    ui.item2Name = new QLabel(ui.centralWidget);
    ui.item2Label = new QLabel(ui.centralWidget);
    ui.item3Name = new QLabel(ui.centralWidget);
    ui.item3Button1 = new QPushButton(ui.centralWidget);

    JsonToUi reader;
    reader.openFile(kForm);
    SettingPageForm::applyPage(this, reader, kForm);
    if (!SettingPageForm::applyCentral(ui.centralWidget, reader)) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui.item1Name, ui.item1Label, ui.item2Name, ui.item2Label,
                                                          ui.item3Name, ui.item3Button1})
            FormScheme::failGate(w);
        return;
    }
    for (auto [label, name] : {std::pair{ui.item1Name, "item1Name"}, std::pair{ui.item2Name, "item2Name"},
                               std::pair{ui.item3Name, "item3Name"}}) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(name));
        if (SettingPageForm::buildItem(label, item))
            SettingPageForm::styleCaption(label, item);
    }
    for (auto [label, name] : {std::pair{ui.item1Label, "item1Label"}, std::pair{ui.item2Label, "item2Label"}}) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(name));
        if (SettingPageForm::buildItem(label, item))
            SettingPageForm::styleValue(label, item);
    }
    const UiItemStruct reset = reader.parseData(QStringLiteral("item3Button1"));
    if (SettingPageForm::buildItem(ui.item3Button1, reset))
        ui.item3Button1->setStyleSheet(SettingPageForm::buttonStyle(reset, reader.imagePath, false));
}

void SettingOptProgram::retranslateUi()
{
    SettingPageForm::retranslate(kForm, {{ui.item1Name, "item1Name"}, {ui.item2Name, "item2Name"}, {ui.item3Name, "item3Name"},
                                          {ui.item3Button1, "item3Button1"}});
}

void SettingOptProgram::SetProgamVersion(QString version)
{
    ui.item1Label->setText(version + QStringLiteral(" "));
}

void SettingOptProgram::SetProgramUUid(QString id)
{
    ui.item2Label->setText(id + QStringLiteral(" "));
}
