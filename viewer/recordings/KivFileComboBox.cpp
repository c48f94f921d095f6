/*
 * Shows which kinds of recordings are let through and passes that choice on. The constructor
 * creates the child widgets, then lays them out and styles them from the form description, and
 * only then connects their clicks. A new mask enters through onUpdateSetData, which stores it,
 * counts its kinds and starts the redraw in onUpdateList; the redraw ends by emitting the mask for
 * the recording list. Clicks take the other path: both buttons and a press on the indicator itself
 * meet in onUpdateButton, which asks for the kind check list. The redraw also leaves isFiltered
 * behind, from which a language change picks the caption again.
 */
#include "KivFileComboBox.h"

#include "DBG.h"
#include "FileType.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Marked for translation here but kept as source text, so that setCaption can look them up afresh
// after each language change. The context given here must match the one setCaption uses, or the
// lookup finds nothing.
const char* const kAllType = QT_TRANSLATE_NOOP("KivFileComboBox", "  All Type");
const char* const kFilter = QT_TRANSLATE_NOOP("KivFileComboBox", "  Filter");
const char kFormName[] = "KivFileComboBox";

// The look of a kind letter: "type-nor.svg" behind a chosen kind,
// "type-dis.svg" behind an empty place.
QString letterSheet(const QString& imageFolder, const char* image)
{
    return QStringLiteral("border: none; border-image: none; background: rgba(0,0,0,0); image:")
        + FormScheme::imageUrl(imageFolder, QString::fromLatin1(image))
        + QStringLiteral("; color:#43aea3; font: bold 12px; text-align: center;");
}

// Applies the parts of an entry that every widget of the form takes.
void applyEntry(QWidget* widget, const char* name, const UiItemStruct& item)
{
    widget->setObjectName(QString::fromLatin1(name));
    // Every widget that comes through here also goes into a layout, which later overrules this
    // geometry. The minimum and maximum set next are what bound the size the layout may give.
    widget->setGeometry(QRect(item.position, item.size));
    widget->setMinimumSize(item.minimum);
    widget->setMaximumSize(item.maximum);
    widget->setContentsMargins(item.margin);
}

}  // namespace

KivFileComboBox::KivFileComboBox(QWidget* parent)
    : KivComboBox(parent)
{
    // Order matters: setupUi and the connections below use the pointers that Initialize fills.
    Initialize();
    setupUi();
    connect(tState, &QPushButton::clicked, this, &KivFileComboBox::onUpdateButton);
    connect(bOpenList, &QPushButton::clicked, this, &KivFileComboBox::onUpdateButton);
    // The indicator's own signal joins the two buttons in one slot, so a press beside the buttons
    // has the same effect as a click on them.
    connect(this, &KivFileComboBox::onClickCombBox, this, &KivFileComboBox::onUpdateButton);
    setMouseTracking(true);
    installEventFilter(this);
}

void KivFileComboBox::Initialize()
{
    // The parents given here own the widgets, so nothing is deleted by hand. The letters belong to
    // fileTypeBack, and hiding it hides them too.
    centralWidget = new QWidget(this);
    tState = new QPushButton(centralWidget);
    fileTypeBack = new QWidget(centralWidget);
    fileType1 = new QLabel(fileTypeBack);
    fileType2 = new QLabel(fileTypeBack);
    fileType3 = new QLabel(fileTypeBack);
    fileType4 = new QLabel(fileTypeBack);
    bOpenList = new QPushButton(centralWidget);
}

void KivFileComboBox::setupUi()
{
    namespace S = UiItemState;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(centralWidget);

    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    // A reference into reader, valid while reader lives; every sheet below is built within this
    // function.
    const QString& images = reader.imagePath;

    const UiItemStruct central = reader.parseData(QStringLiteral("centralWidget"));
    if (!FormScheme::passesEnable(central)) {
        // Nothing inside it is built either.
        for (QWidget* w : {centralWidget, static_cast<QWidget*>(tState), fileTypeBack,
                           static_cast<QWidget*>(fileType1), static_cast<QWidget*>(fileType2),
                           static_cast<QWidget*>(fileType3), static_cast<QWidget*>(fileType4),
                           static_cast<QWidget*>(bOpenList)})
            FormScheme::failGate(w);
        return;
    }
    applyEntry(centralWidget, "centralWidget", central);
    // The QWidget selector also matches the widgets inside, but a sheet set on a child itself wins
    // over this one. That is why each part below gets its own.
    centralWidget->setStyleSheet(QStringLiteral("QWidget{border: ") + central.border[S::Default]
                                 + QStringLiteral("; border-image: ")
                                 + FormScheme::imageUrl(images, central.image[S::Default])
                                 + QStringLiteral("; background: ") + central.color[S::Default] + QStringLiteral(";}"));
    centralWidget->setVisible(central.show);
    auto* row = new QHBoxLayout(centralWidget);
    row->setContentsMargins(central.margin);
    row->setSpacing(0);

    const UiItemStruct caption = reader.parseData(QStringLiteral("textState"));
    if (FormScheme::passesEnable(caption)) {
        applyEntry(tState, "tState", caption);
        // Kept for onChangeLanguage, which falls back on it when the button has no text.
        m_captionEntryText = caption.text;
        tState->setText(caption.text);
        tState->setFont(caption.font);
        tState->setStyleSheet(QStringLiteral("color: ") + caption.textColor[S::Default] + QStringLiteral("; border: ")
                              + caption.border[S::Default] + QStringLiteral("; border-image: ")
                              + FormScheme::imageUrl(images, caption.image[S::Default])
                              + QStringLiteral("; background: ") + caption.color[S::Default]
                              + QStringLiteral("; text-align: left;"));
        tState->setVisible(caption.show);
        // The stretch of 1 gives the caption the spare width; the letters and the open button are
        // added without stretch.
        row->addWidget(tState, 1);
    } else {
        FormScheme::failGate(tState);
    }

    const UiItemStruct back = reader.parseData(QStringLiteral("fileTypeBack"));
    QLabel* const letters[] = {fileType1, fileType2, fileType3, fileType4};
    if (FormScheme::passesEnable(back)) {
        applyEntry(fileTypeBack, "fileTypeBack", back);
        fileTypeBack->setStyleSheet(QStringLiteral("border: ") + back.border[S::Default]
                                    + QStringLiteral("; border-image: ")
                                    + FormScheme::imageUrl(images, back.image[S::Default])
                                    + QStringLiteral("; background: ") + back.color[S::Default] + QStringLiteral(";"));
        fileTypeBack->setVisible(back.show);
        auto* lettersRow = new QHBoxLayout(fileTypeBack);
        lettersRow->setContentsMargins(0, 0, 0, 0);
        lettersRow->setSpacing(0);
        // Same order as letters above: the loop pairs the two arrays by index.
        const char* const names[] = {"fileType1", "fileType2", "fileType3", "fileType4"};
        for (int i = 0; i < 4; ++i) {
            const UiItemStruct item = reader.parseData(QString::fromLatin1(names[i]));
            if (!FormScheme::passesEnable(item)) {
                FormScheme::failGate(letters[i]);
                continue;
            }
            applyEntry(letters[i], names[i], item);
            letters[i]->setText(item.text);
            letters[i]->setFont(item.font);
            letters[i]->setAlignment(Qt::AlignCenter);
            // A starting look. The first redraw replaces sheet and text of the first three labels,
            // while fileType4 is not among those onUpdateList touches and keeps what it gets here.
            letters[i]->setStyleSheet(QStringLiteral("color: ") + item.textColor[S::Default]
                                      + QStringLiteral("; border: ") + item.border[S::Default] + QStringLiteral(";")
                                      + QString(25, QLatin1Char(' ')) + QStringLiteral("border-image: ")
                                      + FormScheme::imageUrl(images, item.image[S::Default])
                                      + QStringLiteral("; background: ") + item.color[S::Default]
                                      + QStringLiteral("; text-align: center;"));
            letters[i]->setVisible(item.show);
            lettersRow->addWidget(letters[i]);
        }
        row->addWidget(fileTypeBack);
    } else {
        FormScheme::failGate(fileTypeBack);
        for (QLabel* letter : letters)
            FormScheme::failGate(letter);
    }

    const UiItemStruct open = reader.parseData(QStringLiteral("bOpenList"));
    if (FormScheme::passesEnable(open)) {
        applyEntry(bOpenList, "bOpenList", open);
        // Without this the button would never enter the checked state that the second half of its
        // sheet styles.
        bOpenList->setCheckable(true);
        bOpenList->setStyleSheet(
            QStringLiteral("QPushButton { border: ") + open.border[S::Default] + QStringLiteral("; background: ")
            + open.color[S::Default] + QStringLiteral("; image: ") + FormScheme::imageUrl(images, open.image[S::Default])
            + QStringLiteral("; }") + QString(43, QLatin1Char(' ')) + QStringLiteral("QPushButton:checked { border: ")
            + open.border[S::Select] + QStringLiteral("; background: ") + open.color[S::Select]
            + QStringLiteral("; image: ") + FormScheme::imageUrl(images, open.image[S::Select]) + QStringLiteral("; }"));
        bOpenList->setVisible(open.show);
        row->addWidget(bOpenList);
    } else {
        FormScheme::failGate(bOpenList);
    }
}

// The count must be ready before the redraw, which chooses the caption by it.
void KivFileComboBox::onUpdateSetData(int data)
{
    DBG::OutputDebug("KivFileComboBox::onUpdateSetData");
    typeMask = data;
    typeCount = 0;
    // Bits outside these four are stored and sent on but not counted: 31 gives a count of 4, 5
    // gives 2 and 0 gives 0.
    for (int bit : {FileTypeMask::Infinity, FileTypeMask::Event, FileTypeMask::Parking, FileTypeMask::User})
        if (data & bit)
            ++typeCount;
    onUpdateList();
}

void KivFileComboBox::setCaption(const char* text)
{
    tState->setText(QCoreApplication::translate("KivFileComboBox", text));
}

void KivFileComboBox::onUpdateList()
{
    DBG::OutputDebug("KivFileComboBox::onUpdateList");
    const QString imageFolder = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
    QLabel* const places[] = {fileType1, fileType2, fileType3};
    // All places are emptied first, so going from three kinds to one leaves no old letters behind.
    for (QLabel* place : places) {
        place->setStyleSheet(letterSheet(imageFolder, "type-dis.svg"));
        place->setText(QString());
    }
    // With every kind chosen the places stay empty and the caption alone tells it. The initial
    // count of 5 also lands here, so a redraw before the first mask reads "All Type".
    if (typeCount >= 4) {
        isFiltered = false;
        setCaption(kAllType);
    } else {
        isFiltered = true;
        setCaption(kFilter);
        const struct
        {
            int bit;
            const char* letter;
        } kinds[] = {{FileTypeMask::Infinity, "I"},
                     {FileTypeMask::Event, "E"},
                     {FileTypeMask::Parking, "P"},
                     {FileTypeMask::User, "U"}};
        int place = 0;
        // Letters fill the places from the left in table order, without gaps: Event and User give
        // "E", "U" and an empty place. A mask of 0 leaves all three empty under "Filter".
        for (const auto& kind : kinds) {
            if (!(typeMask & kind.bit))
                continue;
            // At most three kinds are set here; a fourth would make "All Type".
            if (place >= 3)
                break;
            places[place]->setStyleSheet(letterSheet(imageFolder, "type-nor.svg"));
            places[place]->setText(QString::fromLatin1(kind.letter));
            ++place;
        }
    }
    // Sent after every redraw, even when the mask is the same as before.
    emit onSendFileTypeFilter(typeMask);
}

void KivFileComboBox::onUpdateButton()
{
    DBG::OutputDebug("KivFileComboBox::onUpdateButton");
    emit onSendTypeListControl();
}

void KivFileComboBox::onChangeLanguage()
{
    DBG::OutputDebug("KivFileComboBox::onChangeLanguage");
    // Starts from the source text chosen by isFiltered, not from the text shown, which is in the
    // previous language. Going through setCaption instead of onUpdateList avoids sending the mask
    // again.
    setCaption(isFiltered ? kFilter : kAllType);
    if (!tState->isEnabled())
        return;
    const QString text = tState->text().isEmpty() ? m_captionEntryText : tState->text();
    tState->setText(FormScheme::translate(QString::fromLatin1(kFormName), text));
}

// The object is installed as a filter on itself, so its own events come through here before their
// handlers run. The base class decides which of them stop here.
bool KivFileComboBox::eventFilter(QObject* watched, QEvent* event)
{
    return KivComboBox::eventFilter(watched, event);
}

// Presses on the letters arrive here as well, since a plain label ignores them and Qt hands them
// to the parent. Other mouse buttons end here without effect.
void KivFileComboBox::mousePressEvent(QMouseEvent* event)
{
    // Never passed to the combo box: its drop-down list must not open.
    if (event->button() == Qt::LeftButton)
        emit onClickCombBox();
}

void KivFileComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class is not called; ignoring the event lets Qt offer the release to the parent
    // widget.
    event->ignore();
}
