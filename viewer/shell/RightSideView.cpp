/*
 * Lays one background widget edge to edge in a panel, styles it from the form description and
 * turns presses on the panel into a signal. The constructor has to create the widget before
 * setupUi, which uses it in both branches. A description that fails passesShow leaves it hidden
 * and outside the layout.
 */
#include "RightSideView.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QMouseEvent>

RightSideView::RightSideView(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[RightSideView]: Enter RightSideView class.");
    centralWidget = new QWidget(this);
    setupUi();
    cursorSource = parent;
    setAcceptDrops(true);
    rememberedWidth = 0;
    rememberedHeight = 0;
}

void RightSideView::Initialize()
{
    centralWidget = new QWidget(this);
}

void RightSideView::setupUi()
{
    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    JsonToUi reader;
    reader.openFile(QStringLiteral("RightSideView"));
    const UiItemStruct item = reader.parseData(QStringLiteral("centralWidget"));
    // This panel gates its background on "show", not on "enable".
    if (FormScheme::passesShow(item)) {
        namespace S = UiItemState;
        centralWidget->setObjectName(QStringLiteral("rcentralWidget"));
        centralWidget->setGeometry(QRect(item.position, item.size));
        centralWidget->setMaximumSize(item.maximum);
        centralWidget->setMinimumSize(item.minimum);
        centralWidget->setContentsMargins(item.margin);
        centralWidget->setVisible(item.show);
        layout->addWidget(centralWidget);
        // The sheet opens with border: none, but the description's border comes later in the same
        // declarations and wins.
        centralWidget->setStyleSheet(
            QStringLiteral("border: none; border-image: ")
            + FormScheme::imageUrl(reader.imagePath, item.image[S::Default])
            + QStringLiteral(" 0 0 0 0 full full; background: ") + item.color[S::Default]
            + QStringLiteral("; border: ") + item.border[S::Default] + QStringLiteral(";"));
    } else {
        centralWidget->hide();
    }
    QMetaObject::connectSlotsByName(this);
}

void RightSideView::resizeEvent(QResizeEvent* event)
{
    KivWidget::resizeEvent(event);
    // The first resize leaves the background to the layout alone.
    if (rememberedWidth != 0 && rememberedHeight != 0)
        centralWidget->resize(width(), height());
    // Stored after the test, so the first event still sees 0 by 0. Going from 0 by 0 to 300 by 400
    // is skipped; going on to 320 by 400 resizes the background.
    rememberedWidth = width();
    rememberedHeight = height();
}

void RightSideView::mousePressEvent(QMouseEvent* event)
{
    // Without a parent the shape falls back to the arrow, and the press counts as an ordinary one.
    const Qt::CursorShape shape = cursorSource ? cursorSource->cursor().shape() : Qt::ArrowCursor;
    // An edge-resize cursor means the press belongs to the window's edge.
    if (shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor || shape == Qt::SizeFDiagCursor) {
        // An ignored press is passed on by Qt to the parent widget; the accepted one below ends
        // here.
        event->ignore();
        return;
    }
    emit onSendHideTypeList();
    event->accept();
}
