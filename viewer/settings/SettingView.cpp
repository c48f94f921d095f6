/*
 * Runs the settings dialog: a tree on one side picks which page is shown, and OK moves the chosen
 * values to the card. A menu button sets currentMenu and calls refreshTree, which builds the
 * menu's pages on first use and selects the first tree entry; that selection reaches onSetWidget,
 * which hides the pages and shows the matching one. The device pages share the rows in partList,
 * where a choice waits as pendingValue. OK goes through applyAndWrite, which lets onSetData copy
 * the pending values into the rows and SettingInfo::configStructure, writes the card, and puts the
 * old values back if that fails.
 */
#include "SettingView.h"

#include "DBG.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingOptUpdate.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

namespace {

using SV = SettingInfo::SettingValue;

// Both the card's header and its path must be known. This decides whether device pages are built,
// whether the device button is enabled and whether OK writes to a card.
bool cardLoaded()
{
    return !SV::configHeader.isEmpty() && !SV::sdCardPath.isEmpty();
}

}  // namespace

// The order matters: setupUi works on widgets that Initialize must have created, and connectEvent
// comes before refreshTree so that the first tree selection already reaches onSetWidget and shows
// a page.
SettingView::SettingView(QWidget* parent)
    : QDialog(parent)
{
    DBG::OutputInfo("[SettingView]: Enter SettingView class.");
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    devicePagesTried = false;
    programPagesBuilt = false;
    // The menu is remembered by its translated name, which refreshTree compares with tr() of the
    // same words. Starting with this one matches setupUi, which checks bOrvilo.
    currentMenu = tr("Orvilo");
    Initialize();
    ui.setupUi(this);
    connectEvent();
    refreshTree();
}

// Creates bare widgets, parents before children; names, geometry and styles follow in setupUi. The
// parents set here give the coordinates in which the form's positions are read, and let Qt delete
// the widgets with the dialog.
void SettingView::Initialize()
{
    ui.centralWidget = new QWidget(this);
    ui.topWidget = new QWidget(ui.centralWidget);
    ui.bDlgIcon = new QPushButton(ui.topWidget);
    ui.DlgName = new QLabel(ui.topWidget);
    ui.topSettingItemView = new QWidget(ui.topWidget);
    ui.SettingState = new QLabel(ui.topSettingItemView);
    ui.bDevice = new QPushButton(ui.topSettingItemView);
    ui.bOrvilo = new QPushButton(ui.topSettingItemView);
    ui.SettingItemView = new QWidget(ui.topWidget);
    ui.trSettingItemTree = new QTreeWidget(ui.SettingItemView);
    ui.devider = new QLabel(ui.topWidget);
    ui.context = new QWidget(ui.topWidget);
    ui.bDefault = new QPushButton(ui.centralWidget);
    ui.bOk = new QPushButton(ui.centralWidget);
    ui.bCancel = new QPushButton(ui.centralWidget);
    ui.bClose = new QPushButton(ui.topWidget);
    deviceRoot = nullptr;
    programRoot = nullptr;
    cameraPage = batteryPage = memoryPage = sensitivePage = systemPage = nullptr;
    programPage = nullptr;
    updatePage = nullptr;
}

void SettingView::connectEvent()
{
    connect(ui.bOk, &QPushButton::clicked, this, &SettingView::onClickOk);
    connect(ui.bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.trSettingItemTree, &QTreeWidget::itemSelectionChanged, this, &SettingView::onSetWidget);
    connect(ui.bDevice, &QPushButton::clicked, this, &SettingView::onSetDeviceMenu);
    connect(ui.bOrvilo, &QPushButton::clicked, this, &SettingView::onSetOrviloMenu);
}

// Returns the position of the first part with this name, or -1 when there is none, as with an
// empty partList.
int SettingView::getIndexNum(QString name)
{
    for (int i = 0; i < partList.size(); ++i)
        if (partList.at(i).name == name)
            return i;
    return -1;
}

// Returns null when the model lacks the category or when a part it needs is absent from partList.
// With a linked category both parts must be found, so a page that depends on another's rows is not
// built with half of them.
SettingOpt* SettingView::makePage(const QString& category, bool has, const QString& linked)
{
    const int own = getIndexNum(category);
    const int other = linked.isEmpty() ? -1 : getIndexNum(linked);
    if (!has || own < 0 || (!linked.isEmpty() && other < 0))
        return nullptr;
    // The page receives the addresses of row lists inside partList, not copies. Replacing or
    // detaching partList while the page lives would leave these pointers aimed at the wrong data,
    // which is why the read loops elsewhere go through std::as_const.
    auto* page = new SettingOpt(ui.context, &partList[own].rows, other < 0 ? nullptr : &partList[other].rows);
    page->setItem();
    pageList.append(page);
    connect(page, &SettingOpt::onSendStateLabelChange, this, &SettingView::onStateLabelChange, Qt::UniqueConnection);
    return page;
}

void SettingView::buildDevicePages()
{
    settingReader.openFile();
    settingReader.setModel(SV::modelName);
    // Filled before the first makePage, which looks categories up here and hands out addresses of
    // the rows.
    partList = settingReader.getItem();
    // Battery Protection and Sensitive are built under the same condition, each linked to the
    // other, so either both pages exist or neither does. onSetWidget relies on this when it
    // refreshes both after checking one pointer.
    const bool both = settingReader.isVoltageTreeExist() && settingReader.isSensitiveTreeExist();

    cameraPage = makePage(QStringLiteral("Camera"), settingReader.isCameraTreeExist());
    batteryPage = makePage(QStringLiteral("Battery Protection"), both, QStringLiteral("Sensitive"));
    memoryPage = makePage(QStringLiteral("Memory"), settingReader.isMemoryTreeExist());
    sensitivePage = makePage(QStringLiteral("Sensitive"), both, QStringLiteral("Battery Protection"));
    systemPage = makePage(QStringLiteral("System"), settingReader.isSystemTreeExist());
    // Only these two pages can ask for a change that needs a card format, and they are the ones
    // told to take a choice back. Either can be null when the model lacks the category.
    for (SettingOpt* page : {cameraPage, memoryPage}) {
        if (!page)
            continue;
        connect(page, &SettingOpt::onSendFileFormat, this, &SettingView::onFileFormat, Qt::UniqueConnection);
        connect(this, &SettingView::onSendUndoValue, page, &SettingOpt::onUndoValue, Qt::UniqueConnection);
    }
    if (systemPage)
        connect(systemPage, &SettingOpt::onSendDeviceFormat, this, &SettingView::onDeviceSetInit, Qt::UniqueConnection);
}

void SettingView::buildProgramPages()
{
    programPage = new SettingOptProgram(ui.context);
    connect(programPage, &SettingOptProgram::onSendProgramFormat, this, &SettingView::onSetProgramFormat);
    pageList.append(programPage);
    updatePage = new SettingOptUpdate(ui.context);
    updatePage->SetParentWidget(parentWidget());
    pageList.append(updatePage);
}

// Rebuilds the tree for currentMenu and selects its first child. Pages are made once and kept
// across menu switches, so pending choices survive; only the tree items are new each time.
void SettingView::refreshTree()
{
    DBG::OutputDebug("SettingView::refreshTree");
    QTreeWidget* tree = ui.trSettingItemTree;
    // The roots are items of the tree and are deleted by clear(), so the pointers are dropped
    // first.
    deviceRoot = nullptr;
    programRoot = nullptr;
    tree->clear();
    ui.SettingState->setText(QString());

    struct Menu
    {
        const char* root;
        QList<const char*> children;
    };
    // QT_TR_NOOP only marks the words for translation; tr() translates them when the items are
    // made. onSetWidget compares the item text with tr() of the same words, so a renamed entry
    // must be changed in both places.
    const Menu device{QT_TR_NOOP("Device"),
                      {QT_TR_NOOP("Camera"), QT_TR_NOOP("Battery Protection"), QT_TR_NOOP("Memory"),
                       QT_TR_NOOP("Sensitive"), QT_TR_NOOP("System")}};
    const Menu program{QT_TR_NOOP("Orvilo"), {QT_TR_NOOP("Program Setting"), QT_TR_NOOP("Update")}};
    auto build = [tree, this](const Menu& menu) {
        auto* root = new QTreeWidgetItem(tree);
        // Without the selectable flag a root cannot be picked, so the selection lands on entries
        // that stand for a page.
        root->setFlags(Qt::ItemIsEnabled);
        root->setText(0, tr(menu.root));
        for (const char* child : menu.children) {
            auto* item = new QTreeWidgetItem(root);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setText(0, tr(child));
        }
        root->setExpanded(true);
        return root;
    };

    QTreeWidgetItem* root = nullptr;
    if (currentMenu == tr("Device")) {
        if (!devicePagesTried) {
            // Set before the card check, so building is attempted once per dialog whatever the
            // outcome.
            devicePagesTried = true;
            if (cardLoaded())
                buildDevicePages();
        }
        root = deviceRoot = build(device);
    } else if (currentMenu == tr("Orvilo")) {
        if (!programPagesBuilt) {
            programPagesBuilt = true;
            buildProgramPages();
        }
        root = programRoot = build(program);
    }
    // Changing the current item emits itemSelectionChanged, which runs onSetWidget at once. The
    // pages therefore have to exist by now, and the state text cleared above is worked out again
    // there.
    if (root && root->childCount() > 0)
        tree->setCurrentItem(root->child(0));
    ui.bDevice->setEnabled(cardLoaded());
    ui.retranslateUi();
}

void SettingView::onSetDeviceMenu()
{
    DBG::OutputDebug("SettingView::onSetDeviceMenu");
    currentMenu = tr("Device");
    refreshTree();
}

void SettingView::onSetOrviloMenu()
{
    DBG::OutputDebug("SettingView::onSetOrviloMenu");
    currentMenu = tr("Orvilo");
    refreshTree();
}

void SettingView::showPage(QWidget* page)
{
    page->show();
    page->raise();
}

// Hides the listed pages, then refreshes and shows the one whose translated name equals the
// current item's text. An entry whose page was not built matches no branch and leaves the page
// area empty.
void SettingView::onSetWidget()
{
    DBG::OutputInfo("[SettingView]: load setting ui...");
    for (QWidget* page : pageList)
        page->hide();
    const QTreeWidgetItem* current = ui.trSettingItemTree->currentItem();
    // The current column can be -1 when nothing is current in the view; column 0 is then used, the
    // only one that holds text.
    const QString text = current ? current->text(ui.trSettingItemTree->currentColumn() < 0
                                                     ? 0
                                                     : ui.trSettingItemTree->currentColumn())
                                 : QString();

    // The two linked pages refresh each other: the parking rule of one changes rows of the other.
    if (cameraPage && text == tr("Camera")) {
        cameraPage->setAllValue();
        showPage(cameraPage);
    } else if (batteryPage && text == tr("Battery Protection")) {
        // The linked page is refreshed first and the page about to be shown last, so the visible
        // one reflects what the other changed.
        sensitivePage->setAllValue();
        batteryPage->setAllValue();
        showPage(batteryPage);
    } else if (memoryPage && text == tr("Memory")) {
        memoryPage->setAllValue();
        showPage(memoryPage);
    } else if (sensitivePage && text == tr("Sensitive")) {
        batteryPage->setAllValue();
        sensitivePage->setAllValue();
        showPage(sensitivePage);
    } else if (systemPage && text == tr("System")) {
        systemPage->setAllValue();
        showPage(systemPage);
    }

    if (programPage && text == tr("Program Setting")) {
        programPage->SetProgamVersion(SV::programVersion);
        programPage->SetProgramUUid(SV::programUuid);
        showPage(programPage);
    } else if (updatePage && text == tr("Update")) {
        // Reads the stored choice again before it is handed to the page, so a tick that was not
        // confirmed with OK is replaced by the stored one when the page is opened again.
        getAgreement();
        updatePage->SetDownloadUpdate(SV::alwaysDownload);
        updatePage->SetViewPosition(pos(), size());
        showPage(updatePage);
    }
    onStateLabelChange();
    DBG::OutputLog("Complete set widget");
}

// Counts over the rows of all parts, not just the visible page, so the notice stays while a change
// waits on a hidden page.
void SettingView::onStateLabelChange()
{
    int unsaved = 0;
    for (const JsonSettingData::PartStruct& part : std::as_const(partList))
        for (const JsonSettingData::RowStruct& row : part.rows)
            if (JsonSettingData::isUnsaved(row))
                ++unsaved;
    ui.SettingState->setText(unsaved > 0 ? tr("There are unsaved settings.") : QString());
}

void SettingView::tell(const QString& message)
{
    QMessageBox box;
    box.setText(message);
    box.exec();
}

// Closes the dialog only when storing succeeded. If the card's path is no longer a directory, or
// the write fails, the dialog stays open with the choices still pending.
void SettingView::onClickOk()
{
    DBG::OutputDebug("SettingView::onClickOk");
    if (!cardLoaded()) {
        // Without a card only the program's own choices are stored.
        if (updatePage)
            SV::alwaysDownload = updatePage->GetDownloadUpdate();
        setAgreement();
        close();
        return;
    }
    if (!QFileInfo(SV::sdCardPath).isDir()) {
        tell(tr("SD is not exist!"));
        return;
    }
    if (applyAndWrite([this] { onSetData(); }))
        close();
}

// Takes a snapshot, runs change, then writes. With a row at value 1 and pendingValue 3, onSetData
// makes value 3; after a failed write value returns to 1 while pendingValue remains 3, so a second
// OK can try again.
bool SettingView::applyAndWrite(const std::function<void()>& change)
{
    // A failed write must leave everything as before, pending choices included.
    const QList<ConfigStruct> groupsBefore = SettingInfo::configStructure;
    QList<int> valuesBefore;
    for (const JsonSettingData::PartStruct& part : std::as_const(partList))
        for (const JsonSettingData::RowStruct& row : part.rows)
            valuesBefore.append(row.value);

    change();
    if (cardConfig.writeMemory())
        return true;
    SettingInfo::configStructure = groupsBefore;
    int rowCount = 0;
    for (const JsonSettingData::PartStruct& part : std::as_const(partList))
        rowCount += part.rows.size();
    // The snapshot is a flat list in part and row order, so it can only be put back while the
    // number of rows is unchanged; a change that swapped the rows for a different number skips
    // this step.
    if (rowCount == valuesBefore.size()) {
        int n = 0;
        for (JsonSettingData::PartStruct& part : partList)
            for (JsonSettingData::RowStruct& row : part.rows)
                row.value = valuesBefore.at(n++);
    }
    onStateLabelChange();
    tellWriteFailed();
    return false;
}

void SettingView::tellWriteFailed()
{
    tell(tr("The settings could not be written to the card. The card keeps its previous settings.\n%1")
             .arg(cardConfig.lastError));
}

// Works in three passes: note the unsaved rows, take over their pending values, then copy these
// into the configuration groups. The rows are noted first because the later passes still need to
// know which ones changed after value has been overwritten.
void SettingView::onSetData()
{
    DBG::OutputDebug("SettingView::onSetData");
    struct Changed
    {
        int part;
        int row;
    };
    QList<Changed> changed;
    int voiceGuide = -1;  // -1: no Speaker Volume change
    for (int p = 0; p < partList.size(); ++p) {
        const QList<JsonSettingData::RowStruct>& rows = std::as_const(partList)[p].rows;
        for (int r = 0; r < rows.size(); ++r) {
            if (!JsonSettingData::isUnsaved(rows.at(r)))
                continue;
            changed.append({p, r});
            if (rows.at(r).name == QLatin1String("Speaker Volume"))
                voiceGuide = rows.at(r).pendingValue != 0 ? 1 : 0;
        }
    }
    for (const Changed& c : changed) {
        JsonSettingData::RowStruct& row = partList[c.part].rows[c.row];
        row.value = row.pendingValue;
    }
    for (const Changed& c : changed) {
        const JsonSettingData::RowStruct& row = std::as_const(partList)[c.part].rows.at(c.row);
        // A row names its field through link, and the search covers every group, so each field of
        // that name receives the value. The voiceGuide test comes second, so the value derived
        // from the volume wins over a row linked to that field.
        for (ConfigStruct& group : SettingInfo::configStructure)
            for (ConfigField& field : group.fields) {
                if (field.name == row.link)
                    field.value = double(row.value);
                if (field.name == QLatin1String("voiceGuide") && voiceGuide != -1)
                    field.value = double(voiceGuide);
            }
    }
    if (updatePage)
        SV::alwaysDownload = updatePage->GetDownloadUpdate();
    setAgreement();
}

// The choice is bit 2 of a decimal number kept as text: "3" turns it on, since 3 & 2 is 2, while
// "5" turns it off. A missing store, an empty text or one that is not a number counts as off.
void SettingView::getAgreement()
{
    DBG::OutputDebug("SettingView::getAgreement");
    const QString stored = SettingInfo::programSetting
        ? SettingInfo::programSetting->value(QStringLiteral("agreement")).toString()
        : QString();
    bool ok = false;
    const int bits = stored.toInt(&ok, 10);
    SV::alwaysDownload = !stored.isEmpty() && ok && (bits & 2) != 0;
}

void SettingView::setAgreement()
{
    DBG::OutputDebug("SettingView::setAgreement");
    // Bit 1 is always set; download adds 2 and automatic sending adds 4, so download alone is
    // stored as "3" and both together as "7".
    const int bits = 1 + (SV::alwaysDownload ? 2 : 0) + (SV::automaticSend ? 4 : 0);
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QString::number(bits));
    // Sent after the new value is in the store, and only when local communication is on and a
    // socket exists.
    if (LocalNetwork::isEnableComm && LocalNetwork::localSocket)
        LocalNetwork::localSocket->onSendMessage("updateAgreement");
}

// The three empty mouse handlers keep these events from QDialog's own handlers.
void SettingView::mousePressEvent(QMouseEvent*)
{
}

void SettingView::mouseReleaseEvent(QMouseEvent*)
{
}

void SettingView::mouseMoveEvent(QMouseEvent*)
{
}

SettingView::~SettingView()
{
    // The tree is deleted later, by the base class. Cutting this connection first keeps a late
    // selection change from calling onSetWidget on deleted pages.
    disconnect(ui.trSettingItemTree, &QTreeWidget::itemSelectionChanged, this, &SettingView::onSetWidget);
    // Takes the member by reference so that it can be set to null. The pages are deleted here
    // because they point into partList, which is destroyed only after this body ends.
    auto drop = [this](auto*& page) {
        if (!page)
            return;
        disconnect(page, nullptr, this, nullptr);
        disconnect(this, nullptr, page, nullptr);
        delete page;
        page = nullptr;
    };
    drop(cameraPage);
    drop(batteryPage);
    drop(memoryPage);
    drop(sensitivePage);
    drop(systemPage);
    drop(programPage);
    drop(updatePage);
    pageList.clear();
    // The tree's items go with the tree; the roots are its items.
    deviceRoot = nullptr;
    programRoot = nullptr;
}
