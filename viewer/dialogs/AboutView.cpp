/*
 * Runs a frameless dialog in which three tabs switch between pages, and one button starts a
 * version check. The constructor creates the widgets, applies their description and then connects
 * the buttons. A tab click reaches onChangeContext, which hides the pages and shows those of the
 * tab that sent the signal. Captions are not set during construction but in showEvent, so they are
 * in place from the first show on.
 */
#include "AboutView.h"

#include "AboutViewForm.h"
#include "DBG.h"
#include "DialogFrame.h"
#include "SettingInfo.h"
#include "updateNetwork.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const char kCopyrightLine[] = "Copyright (c) Dorvu Co., Ltd. All rights reserved.";
const char kWebsite[] = "https://www.dorvu.com";

}  // namespace

// The pictures of the copyright and shortcut pages are compiled in: their
// descriptions name them by a resource path, which a style sheet can reach
// from any working folder.
static void initAboutPages()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the
    // anonymous one above.
    Q_INIT_RESOURCE(aboutpages);
}

AboutView::AboutView(updateNetwork* network, QWidget* parent)
    : QDialog(parent)
    , ui(new AboutViewForm)
    , network(network)
{
    // Must run before setupUi, whose descriptions refer to the pictures by resource path.
    initAboutPages();
    DBG::OutputInfo("[AboutView]: Enter AboutView class");
    DialogFrame::setFrameless(this);
    ui->initialize(this, &tabs);
    ui->setupUi(this);
    // The close button lies over the tab row.
    ui->bClose->raise();
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bCheckUpdate, &QPushButton::clicked, this, &AboutView::openUpdateDlg);
    for (QPushButton* tab : {ui->bProgramInfo, ui->bCopyrightInfo, ui->bShortCutInfo})
        connect(tab, &QPushButton::clicked, this, &AboutView::onChangeContext);
    // The text is filled in once, so a programVersion changed later does not appear in an open or
    // reopened dialog.
    ui->teProgramInfo->setPlainText(programInformation(SettingInfo::SettingValue::programVersion));
}

AboutView::~AboutView()
{
    // Frees only the record; the widgets go afterwards with the QDialog base, their ancestor.
    delete ui;
}

QString AboutView::programInformation(const QString& version)
{
    return QStringLiteral("NEVKO DASHCAM\n") + QStringLiteral("Version : ") + version
        + QStringLiteral("\n\n") + QString::fromLatin1(kCopyrightLine) + QStringLiteral("\n\n")
        + QStringLiteral("Official website : ") + QString::fromLatin1(kWebsite);
}

void AboutView::openUpdateDlg()
{
    DBG::OutputDebug("AboutView::openUpdateDlg");
    // An empty version makes the client take its next reply for the answer.
    network->newestVersion = QStringLiteral("");
    network->checkVersion();
}

void AboutView::onChangeContext()
{
    DBG::OutputDebug("AboutView::onChangeContext");
    // sender() is null when the slot is called directly rather than by a signal; the pages are
    // then hidden and none is shown.
    const auto* button = qobject_cast<const QPushButton*>(sender());
    for (QWidget* page : {static_cast<QWidget*>(ui->logo), static_cast<QWidget*>(ui->teProgramInfo),
                          static_cast<QWidget*>(ui->teCopyright), static_cast<QWidget*>(ui->teShortcut)})
        page->hide();
    if (!button)
        return;
    // The names compared here must match the tabs' object names; an unmatched name leaves the
    // dialog without a page.
    const QString name = button->objectName();
    if (name == QLatin1String("bProgramInfo")) {
        ui->logo->show();
        ui->teProgramInfo->show();
    } else if (name == QLatin1String("bCopyrightInfo")) {
        ui->teCopyright->show();
    } else if (name == QLatin1String("bShortCutInfo")) {
        ui->teShortcut->show();
    }
}

void AboutView::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event, ui->bProgramInfo->y());
}

void AboutView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void AboutView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}

void AboutView::showEvent(QShowEvent*)
{
    ui->retranslateUi();
}
