#include "SettingOptUpdate.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "SettingInfo.h"
#include "SettingPageForm.h"
#include "VersionText.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString kForm = QStringLiteral("SettingOptUpdate");

// The link sends: connected, and the launcher has not muted the viewer.
bool linkSends()
{
    return LocalNetwork::isEnableComm && LocalNetwork::localSocket && LocalNetwork::localSocket->isEnableSend;
}
}  // namespace

SettingOptUpdate::SettingOptUpdate(QWidget* parent)
    : QWidget(parent)
{
    DBG::OutputDebug("SettingOptUpdate::SettingOptUpdate");
    downloadUpdate = SettingInfo::SettingValue::alwaysDownload;
    setupUi();
    retranslateUi();
    connect(ui.item1Button1, &QPushButton::clicked, this, &SettingOptUpdate::onChangeDownloadUpdate);
    connect(ui.item2Button1, &QPushButton::clicked, this, &SettingOptUpdate::onClickUpdateNow);
}

void SettingOptUpdate::setupUi()
{
    ui.centralWidget = new QWidget(this);
    ui.item1Name = new QLabel(ui.centralWidget);
    ui.item1Button1 = new QPushButton(ui.centralWidget);
    ui.item2Name = new QLabel(ui.centralWidget);
    ui.item2Button1 = new QPushButton(ui.centralWidget);

    JsonToUi reader;
    reader.openFile(kForm);
    SettingPageForm::applyPage(this, reader, kForm);
    if (!SettingPageForm::applyCentral(ui.centralWidget, reader)) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui.item1Name, ui.item1Button1, ui.item2Name, ui.item2Button1})
            FormScheme::failGate(w);
        return;
    }
    for (auto [label, name] : {std::pair{ui.item1Name, "item1Name"}, std::pair{ui.item2Name, "item2Name"}}) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(name));
        if (SettingPageForm::buildItem(label, item))
            SettingPageForm::styleCaption(label, item);
    }
    ui.item1Button1->setCheckable(true);
    for (auto [button, name] : {std::pair{ui.item1Button1, "item1Button1"}, std::pair{ui.item2Button1, "item2Button1"}}) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(name));
        if (SettingPageForm::buildItem(button, item))
            button->setStyleSheet(SettingPageForm::buttonStyle(item, reader.imagePath, true));
    }
}

void SettingOptUpdate::retranslateUi()
{
    SettingPageForm::retranslate(kForm, {{ui.item1Name, "item1Name"}, {ui.item1Button1, "item1Button1"},
                                          {ui.item2Name, "item2Name"}, {ui.item2Button1, "item2Button1"}});
}

void SettingOptUpdate::SetParentWidget(QWidget* widget)
{
    parentWidget = widget;
}

void SettingOptUpdate::SetDownloadUpdate(bool on)
{
    ui.item1Button1->setChecked(on);
    downloadUpdate = on;
}

bool SettingOptUpdate::GetDownloadUpdate() const
{
    return downloadUpdate;
}

void SettingOptUpdate::SetViewPosition(QPoint position, QSize size)
{
    viewPosition = position;
    viewSize = size;
}

void SettingOptUpdate::onChangeDownloadUpdate()
{
    downloadUpdate = !downloadUpdate;
    ui.item1Button1->setChecked(downloadUpdate);
}

void SettingOptUpdate::tell(const char* message)
{
    QMessageBox box;
    box.setText(tr(message));
    box.exec();
}

void SettingOptUpdate::onClickUpdateNow()
{
    // A link that is off or muted would never answer: say so at once.
    if (!linkSends()) {
        tell(QT_TR_NOOP("Network communication is not working now."));
        return;
    }
    DBG::OutputDebug("SettingOptUpdate::onClickUpdateNow");
    connect(LocalNetwork::localSocket, &LocalSocket::onSendRecvMessage, this, &SettingOptUpdate::onRecvMessage);
    LocalNetwork::localSocket->onSendMessage("Version");
}

void SettingOptUpdate::onRecvMessage(QString msg)
{
    // Other words of the launcher may arrive first; only a version answers.
    if (VersionText::parse(msg).isEmpty()) {
        const QByteArray shown = msg.left(64).toUtf8();
        DBG::OutputWarning("[SettingOptUpdate] not a version, still waiting: %s", shown.constData());
        return;
    }
    if (LocalNetwork::localSocket)
        disconnect(LocalNetwork::localSocket, &LocalSocket::onSendRecvMessage, this, &SettingOptUpdate::onRecvMessage);
    const QByteArray text = msg.toUtf8();
    DBG::OutputDebug("[SettingOptUpdate] RecvMessage: %s", text.constData());
    if (!VersionText::isNewer(msg, SettingInfo::SettingValue::programVersion))
        tell(QT_TR_NOOP("It's latest version!"));
}
