/*
 * Lists the mounted camera cards in a table and opens the one the user picks. Each show runs
 * loadMemory, which fills the table and clears the pick; a click on a row stores the card's root
 * in cardPath, and Open works from that. Open checks the pick, reads the configuration, collects
 * the recordings and emits them, then closes. isBusy marks an attempt in progress, and failures
 * after it is set leave through endAttempt, which releases the dialog and sends
 * onSendStopSDCheck(true).
 */
#include "SDCardView.h"

#include "CardRecordings.h"
#include "ConfigAccess.h"
#include "DBG.h"
#include "FileInfor.h"
#include "SettingInfo.h"
#include "Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTableWidget>

#include <algorithm>
#include <iterator>

namespace {

// What the user is told when the card's configuration cannot be used.
struct ReadRefusal
{
    int result;  // of ConfigAccess::readConfig
    const char* logLine;
    const char* message;
};

// The last row stands for every other failure.
const ReadRefusal kRefusals[] = {
    {ConfigAccess::ModelUnknown, "[SDCardView]: This model is not supported!",
     QT_TRANSLATE_NOOP("SDCardView", "This model is not supported!")},
    {ConfigAccess::ChecksumWrong, "[SDCardView]: Config checksum is diffrent.",
     QT_TRANSLATE_NOOP("SDCardView", "checksum is different!")},
    {ConfigAccess::FileMissing, "[SDCardView]: Config File is not exist",
     QT_TRANSLATE_NOOP("SDCardView", "Setting file is not exist!")},
    {ConfigAccess::ReadFailed, "[SDCardView]: Error is Occured!",
     QT_TRANSLATE_NOOP("SDCardView", "Error is occured!")},
};

}  // namespace

SDCardView::SDCardView(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    DBG::OutputInfo("[SDCardView]: Enter SDCardView class.");
    usedText = QString();
    freeText = QString();
    // Initialize must come first: setupUi styles and places widgets through these pointers and
    // creates none itself.
    Initialize();
    ui.setupUi(this);
    isBusy = false;
    connect(ui.bRefresh, &QPushButton::clicked, this, &SDCardView::loadMemory);
    connect(ui.bOpen, &QPushButton::clicked, this, &SDCardView::onClicked_bOpenFolder);
    connect(ui.listsdCard, &QTableWidget::clicked, this, &SDCardView::onClicked_Item);
    connect(ui.bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.bCancel, &QPushButton::clicked, this, &QDialog::close);
    // Placed after setupUi, because centring needs the size the form has given the dialog.
    placeOnScreen();
}

void SDCardView::Initialize()
{
    ui.centralWidget = new QWidget(this);
    ui.topWidget = new QWidget(ui.centralWidget);
    ui.DlgName = new QLabel(ui.topWidget);
    ui.context = new QWidget(ui.topWidget);
    ui.listsdCard = new QTableWidget(ui.context);
    ui.bClose = new QPushButton(ui.topWidget);
    ui.bRefresh = new QPushButton(ui.centralWidget);
    ui.bOpen = new QPushButton(ui.centralWidget);
    ui.bCancel = new QPushButton(ui.centralWidget);
}

// Centred over the window it belongs to, else on the primary screen.
void SDCardView::placeOnScreen()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isEmpty())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    // On a 1920x1080 area at the origin the centre is (959, 539), so a 400x300 dialog goes to
    // (759, 389).
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

// Divides by 1000 three times, not by 1024: 31914983424 bytes give "31.9GB" with one decimal and
// "31.91GB" with two.
QString SDCardView::sizeText(qint64 bytes, int decimals)
{
    return QString::number(double(bytes) / 1000.0 / 1000.0 / 1000.0, 'f', decimals) + QStringLiteral("GB");
}

bool SDCardView::isValidMemory(QString path)
{
    DBG::OutputDebug("SDCardView::isValidMemory");
    const QFileInfo entry(path);
    const QString name = entry.fileName();
    if (name == QLatin1String(".") || name == QLatin1String("..") || entry.isSymLink())
        return false;
    // A volume is a medium mounted there; the one that holds "/" never counts.
    const std::optional<Volumes::Mount> mount = Volumes::mountAt(path);
    if (!mount)
        return false;
    const std::optional<Volumes::Mount> system = Volumes::systemVolume();
    // Compares devices, not paths, so a folder of the system disk that is bind-mounted elsewhere
    // is refused as well. If the system volume cannot be determined, this test is skipped.
    if (system && system->device == mount->device)
        return false;
    if (Volumes::isNetworkFileSystem(mount->fsType))
        return false;
    return QFileInfo(path + QStringLiteral("/CONFIG/config.bin")).isFile();
}

void SDCardView::loadMemory()
{
    DBG::OutputInfo("[SDCardView]: Try to load memory...");
    QTableWidget* table = ui.listsdCard;
    table->clearContents();
    table->setRowCount(0);
    // Rows jump while sorting is on; fill first, sort after.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    for (const QString& root : Volumes::roots()) {
        const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            // For a card at /media/user/CAM, absolutePath() is the folder /media/user and
            // fileName() is CAM.
            const QString path = entry.absolutePath() + QLatin1Char('/') + entry.fileName();
            if (!isValidMemory(path))
                continue;
            // Within the loop the two members only carry the row's values, and cardPath is the
            // parent folder. After a click it holds the card's full root instead, so neither may
            // survive this method.
            cardName = entry.fileName();
            cardPath = entry.absolutePath();
            const QStorageInfo storage(cardPath + QLatin1Char('/') + cardName);
            totalText = sizeText(storage.bytesTotal(), 1);
            freeText = sizeText(storage.bytesAvailable(), 2);
            // Derived from what is available to this user, so blocks the file system reserves
            // count as used.
            usedText = sizeText(storage.bytesTotal() - storage.bytesAvailable(), 1);
            const int row = table->rowCount();
            table->insertRow(row);
            // The order must follow the table's columns; onClicked_Item reads folder and name back
            // from columns 0 and 1.
            const QString cells[SDCardViewForm::kColumnCount] = {cardPath, cardName, totalText, usedText, freeText};
            for (int c = 0; c < SDCardViewForm::kColumnCount; ++c)
                table->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    }
    table->setSortingEnabled(sorting);
    // A refresh forgets the pick.
    cardPath.clear();
    cardName.clear();
    DBG::OutputLog("Complete!");
}

void SDCardView::onClicked_Item()
{
    DBG::OutputInfo("[SDCardView]: SDCard Item is clicked.");
    const int row = ui.listsdCard->currentRow();
    const QTableWidgetItem* folder = ui.listsdCard->item(row, 0);
    const QTableWidgetItem* name = ui.listsdCard->item(row, 1);
    // Without a current row, currentRow() is -1 and both items are null; the earlier pick then
    // stays.
    if (!folder || !name)
        return;
    // Joins the two cells into the card's root, such as /media/user and CAM into /media/user/CAM.
    cardPath = folder->text() + QLatin1Char('/') + name->text();
    cardName = name->text();
    FileInfor::drivePath = cardPath;
}

// The text arrives as a variable, so callers must mark their literals with QT_TR_NOOP or
// QT_TRANSLATE_NOOP for the translation tools to find them. The call blocks until the box is
// closed.
void SDCardView::tell(const char* message)
{
    QMessageBox box;
    box.setText(tr(message));
    box.exec();
}

void SDCardView::endAttempt()
{
    isBusy = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Nothing was handed over: the card opened before (if any) is still the
    // one in the window, and its watch must go on.
    emit onSendStopSDCheck(true);
}

void SDCardView::onClicked_bOpenFolder()
{
    DBG::OutputInfo("[SDCardView]: Open Folder is clicked.");
    // The message boxes below run their own event loop, so another Open request can arrive before
    // this one has returned.
    if (isBusy)
        return;
    isBusy = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    emit onSendStopSDCheck(false);

    // Empty until a row is clicked, and again after every refresh. The row count tells whether
    // there was a card to pick at all.
    if (cardPath.isEmpty()) {
        DBG::OutputError("[SDCardView]: No SDCard!");
        tell(ui.listsdCard->rowCount() > 0 ? QT_TR_NOOP("SD Card is not selected!")
                                           : QT_TR_NOOP("SD Card is not connected!"));
        endAttempt();
        return;
    }
    // A folder that no longer exists also lists as empty, so a card removed since the last refresh
    // can end here.
    if (QDir(cardPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        DBG::OutputError("[SDCardView]: No Item!");
        tell(QT_TR_NOOP("SD Card is Empty!"));
        endAttempt();
        return;
    }

    ConfigAccess access;
    const int result = access.readConfig(QDir(cardPath));
    if (result != ConfigAccess::ReadOk) {
        // The search leaves out the last row and returns it when nothing matches, so refusal
        // always points to a row and an unlisted result is told as a general error.
        const ReadRefusal* refusal = std::find_if(std::begin(kRefusals), std::end(kRefusals) - 1,
                                                  [result](const ReadRefusal& r) { return r.result == result; });
        DBG::OutputError("%s", refusal->logLine);
        tell(refusal->message);
        endAttempt();
        return;
    }
    // Set once the configuration has been accepted; a refused card leaves the previous path in
    // place.
    SettingInfo::SettingValue::sdCardPath = cardPath;

    const QStringList recordings = CardRecordings::collect(
        cardPath, CardRecordings::usesChannelOneFiles(SettingInfo::SettingValue::modelName));
    // Slots connected directly run inside this call, while isBusy still blocks a second Open.
    emit onSendSDCardFile(recordings);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    isBusy = false;
    close();
}

void SDCardView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->globalPos();
    // A drag starts strictly inside the strip from the dialog's top to the title label's bottom.
    // With the dialog at (100, 100), 400 wide, and a label at y 0 of height 30, that is x 101 to
    // 499 and y 101 to 129.
    const int titleBottom = y() + ui.DlgName->y() + ui.DlgName->height();
    if (event->button() == Qt::LeftButton && at.x() > x() && at.y() > y() && at.x() < x() + width()
        && at.y() < titleBottom) {
        DBG::OutputDebug("SDCardView::mousePressEvent");
        // Remembers where in the dialog it was grabbed, so it does not jump to the pointer on the
        // first move.
        dragOffset = at - pos();
        isDragging = true;
    }
}

void SDCardView::mouseMoveEvent(QMouseEvent* event)
{
    // Grabbed at (150, 110) with the dialog at (100, 100), the offset is (50, 10); a pointer at
    // (250, 160) then moves the dialog to (200, 150). Targets beyond 10000 on either axis are
    // ignored.
    const QPoint to = event->globalPos() - dragOffset;
    if (isDragging && qAbs(to.x()) <= 10000 && qAbs(to.y()) <= 10000)
        move(to);
}

void SDCardView::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    DBG::OutputInfo("SDCardView::mouseReleaseEvent");
    isDragging = false;
}

void SDCardView::showEvent(QShowEvent* event)
{
    // Captions and table are renewed on each show, so a language change or a newly mounted card is
    // picked up and an old pick is dropped.
    QDialog::showEvent(event);
    ui.retranslateUi();
    loadMemory();
}
