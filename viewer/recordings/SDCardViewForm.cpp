/*
 * Places, styles and captions the card browser's widgets from its form description. setupUi walks
 * the widget tree from the outside in: an entry that fails its gate takes down the widgets inside
 * it, while its siblings are still handled. What passes gets its geometry, style and visibility
 * from the entry. retranslateUi reads the description again later and replaces just the captions.
 * Both expect the widget pointers to be set already.
 */
#include "SDCardViewForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace {

namespace S = UiItemState;

// Geometry, limits, margins (where asked), visibility: what every built widget takes.
void applyItem(QWidget* w, const QString& name, const UiItemStruct& item, bool margins)
{
    w->setObjectName(name);
    w->setGeometry(QRect(item.position, item.size));
    // The limits come after the geometry, so Qt adjusts a size from the entry that lies outside
    // them.
    w->setMinimumSize(item.minimum);
    w->setMaximumSize(item.maximum);
    if (margins)
        w->setContentsMargins(item.margin);
}

QString panelStyle(const UiItemStruct& item)
{
    // With no selector, these declarations also reach the child widgets; a child's own style sheet
    // wins where the two conflict.
    return QStringLiteral("background: ") + item.color[S::Default] + QStringLiteral("; border: ")
        + item.border[S::Default] + QStringLiteral("; ");
}

QString contextStyle(const UiItemStruct& item, const QString& images)
{
    return QStringLiteral("border-image: ") + FormScheme::imageUrl(images, item.image[S::Default])
        + QStringLiteral("; border: ") + item.border[S::Default] + QStringLiteral("; ");
}

QString tableStyle(const UiItemStruct& item)
{
    // Resting rows take their border from the Normal state and the selected row its colours and
    // border from Select; the remaining values come from Default. The scroll bar rules are fixed
    // and do not depend on the entry.
    return QStringLiteral("QTableWidget {border-image: ") + item.image[S::Default]
        + QStringLiteral("; background: ") + item.color[S::Default]
        + QStringLiteral("; text-align:center; color: ") + item.textColor[S::Default]
        + QStringLiteral(";} QTableWidget::item {border: ") + item.border[S::Normal]
        + QStringLiteral("; text-align:center;} QTableWidget::item:selected {color: ")
        + item.textColor[S::Select] + QStringLiteral("; border: ") + item.border[S::Select]
        + QStringLiteral("; background-color: ") + item.color[S::Select]
        + QStringLiteral(";} QScrollBar:vertical{width: 5px; color: #303030; border: none; border-image:none;}"
                         " QScrollBar::handle:vertical {width: 5px; background: #1ba77d; border: none;"
                         " border-image:none;} QScrollBar:horizontal, QScrollBar::add-line:vertical,"
                         " QScrollBar::sub-line:vertical, QScrollBar::add-line:horizontal,"
                         " QScrollBar::sub-line:horizontal { width: 0px; border: none; border-image: none;"
                         " background: none;}");
}

void setUpTable(QTableWidget* table, const UiItemStruct& item)
{
    // In pixels, in column order folder, name, total, used, free: 380 together.
    static const int widths[SDCardViewForm::kColumnCount] = {80, 100, 60, 60, 80};
    // The columns must exist before their widths are set, since a width for a missing column is
    // ignored.
    table->setColumnCount(SDCardViewForm::kColumnCount);
    for (int c = 0; c < SDCardViewForm::kColumnCount; ++c)
        table->setColumnWidth(c, widths[c]);
    table->setFont(item.font);
    table->horizontalHeader()->setFont(item.font);
    table->verticalHeader()->setFont(item.font);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The cells are read back as the card's path when a row is clicked, so the user must not be
    // able to edit them.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on any cell picks the card's whole row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFocusPolicy(Qt::NoFocus);
    // loadMemory switches this off while it fills the rows and puts it back afterwards.
    table->setSortingEnabled(true);
    table->setShowGrid(false);
}

// Every widget below a failed gate is hidden and disabled too.
void failAll(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        FormScheme::failGate(w);
}

}  // namespace

void SDCardViewForm::setupUi(QDialog* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    // A reference into reader, taken after openFile; it must not outlive the reader.
    const QString& images = reader.imagePath;

    const UiItemStruct dialog = reader.parseData(QStringLiteral("SDCardView"));
    // A name the owner already has is kept.
    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("SDCardView"));
    owner->resize(dialog.size);
    owner->setMinimumSize(dialog.minimum);
    owner->setMaximumSize(dialog.maximum);
    // The dialog paints no background of its own, so what shows is the central panel with its
    // style.
    owner->setAttribute(Qt::WA_TranslucentBackground);

    const UiItemStruct central = reader.parseData(QStringLiteral("centralWidget"));
    // The outermost panel is tested with passesShow, the widgets below with passesEnable. If it
    // fails, nothing inside can be used, so all nine widgets are failed and no further entry is
    // read.
    if (!FormScheme::passesShow(central)) {
        failAll({centralWidget, topWidget, DlgName, context, listsdCard, bClose, bRefresh, bOpen, bCancel});
        QMetaObject::connectSlotsByName(owner);
        return;
    }
    applyItem(centralWidget, QStringLiteral("centralWidget"), central, false);
    centralWidget->setStyleSheet(panelStyle(central));
    centralWidget->setVisible(central.show);

    const UiItemStruct top = reader.parseData(QStringLiteral("topWidget"));
    // Title, table frame, table and close button are children of topWidget, so their entries are
    // read just when it passes.
    if (FormScheme::passesEnable(top)) {
        applyItem(topWidget, QStringLiteral("topWidget"), top, true);
        topWidget->setStyleSheet(panelStyle(top));
        topWidget->setVisible(top.show);

        const UiItemStruct title = reader.parseData(QStringLiteral("DlgName"));
        if (FormScheme::passesEnable(title)) {
            applyItem(DlgName, QStringLiteral("DlgName"), title, false);
            DlgName->setFont(title.font);
            DlgName->setText(title.text);
            DlgName->setStyleSheet(StyleTemplate::textLine(title));
            DlgName->setVisible(title.show);
        } else {
            FormScheme::failGate(DlgName);
        }

        const UiItemStruct frame = reader.parseData(QStringLiteral("context"));
        if (FormScheme::passesEnable(frame)) {
            applyItem(context, QStringLiteral("context"), frame, true);
            context->setStyleSheet(contextStyle(frame, images));
            context->setVisible(frame.show);
            const UiItemStruct list = reader.parseData(QStringLiteral("listsdCard"));
            if (FormScheme::passesEnable(list)) {
                applyItem(listsdCard, QStringLiteral("listsdCard"), list, false);
                listsdCard->setStyleSheet(tableStyle(list));
                setUpTable(listsdCard, list);
                listsdCard->setVisible(list.show);
            } else {
                FormScheme::failGate(listsdCard);
            }
        } else {
            // The table sits inside context and cannot stay usable without it.
            failAll({context, listsdCard});
        }

        const UiItemStruct close = reader.parseData(QStringLiteral("bClose"));
        if (FormScheme::passesEnable(close)) {
            applyItem(bClose, QStringLiteral("bClose"), close, false);
            // Drawn from the images alone: it gets no font or text here, and retranslateUi leaves
            // it out.
            bClose->setStyleSheet(StyleTemplate::dialogCloseButton(close, images));
            bClose->setVisible(close.show);
        } else {
            FormScheme::failGate(bClose);
        }
    } else {
        failAll({topWidget, DlgName, context, listsdCard, bClose});
    }

    // These three are children of centralWidget, not of topWidget, so they are set up even when
    // the top panel has failed.
    const struct
    {
        QPushButton* button;
        const char* name;
    } buttons[] = {{bRefresh, "bRefresh"}, {bOpen, "bOpen"}, {bCancel, "bCancel"}};
    for (const auto& b : buttons) {
        const QString name = QString::fromLatin1(b.name);
        const UiItemStruct item = reader.parseData(name);
        if (!FormScheme::passesEnable(item)) {
            FormScheme::failGate(b.button);
            // A failed button does not hold up the others.
            continue;
        }
        applyItem(b.button, name, item, false);
        b.button->setFont(item.font);
        b.button->setText(item.text);
        b.button->setStyleSheet(StyleTemplate::dialogButton(item));
        b.button->setVisible(item.show);
    }
    // Connects only slots named in Qt's on_name_signal pattern. SDCardView's slots are named
    // differently, which is why its constructor connects them by hand.
    QMetaObject::connectSlotsByName(owner);
}

void SDCardViewForm::retranslateUi()
{
    // The description is read anew because the widgets may already hold translated text, while the
    // translation needs the original text as its key.
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    const QString form = QString::fromLatin1(kFormName);
    // Gives no value when the entry fails its gate, and the caller then leaves the caption as it
    // is.
    auto caption = [&](const char* name) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(name));
        return FormScheme::passesEnable(item) ? std::optional<QString>(FormScheme::translate(form, item.text))
                                              : std::nullopt;
    };
    // failGate disabled the widgets that setupUi turned down, so this test passes over them.
    if (DlgName->isEnabled())
        if (const auto text = caption("DlgName"))
            DlgName->setText(*text);
    const struct
    {
        QPushButton* button;
        const char* name;
    } buttons[] = {{bRefresh, "bRefresh"}, {bOpen, "bOpen"}, {bCancel, "bCancel"}};
    for (const auto& b : buttons)
        if (b.button->isEnabled())
            if (const auto text = caption(b.name))
                b.button->setText(*text);
}
