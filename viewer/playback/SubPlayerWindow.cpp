/*
 * Builds a channel window from its UI description and turns clicks into requests sent as signals.
 * The constructor makes the child widgets first, setupUi() then places and styles them, and the
 * scene size that results is kept for onResetView() to return to. The window filters its own
 * events, so a click on the picture is found by geometry and answered with the number at the end
 * of the object name. Flip and resize requests carry channelId instead, so onSetId() has to come
 * before them.
 */
#include "SubPlayerWindow.h"

#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

namespace S = UiItemState;

// The selector brings its own opening brace and the returned text closes it, so the results can
// simply be joined into one style sheet.
QString flipRule(const QString& selector, const UiItemStruct& item, int state, const QString& folder)
{
    return selector + QStringLiteral("border: none; background: ") + item.color[state]
        + QStringLiteral("; image: ") + FormScheme::imageUrl(folder, item.image[state]) + QStringLiteral(";}");
}

}  // namespace

SubPlayerWindow::SubPlayerWindow(QWidget* parent)
    : QWidget(parent)
{
    centralWidget = new QWidget(this);
    sceneWidget = new QWidget(centralWidget);
    bFlip = new QPushButton(centralWidget);
    setupUi();
    // Read after setupUi(), since the size limits set there may have changed the size given by the
    // description.
    initialSceneSize = sceneWidget->size();
    pressed = false;
    connect(bFlip, &QPushButton::clicked, this, &SubPlayerWindow::onClick_bFlip);
    installEventFilter(this);

    // Nudges of the picture inside the window, one key each.
    moveRight = new QShortcut(QKeySequence(Qt::Key_Z), this);
    moveLeft = new QShortcut(QKeySequence(Qt::Key_X), this);
    for (QShortcut* s : {moveRight, moveLeft}) {
        s->setContext(Qt::ApplicationShortcut);
        s->setAutoRepeat(false);
    }
    connect(moveRight, &QShortcut::activated, this, [this] { centralWidget->move(centralWidget->pos() + QPoint(10, 0)); });
    connect(moveLeft, &QShortcut::activated, this, [this] { sceneWidget->move(sceneWidget->pos() - QPoint(10, 0)); });
}

void SubPlayerWindow::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("SubPlayerWindow"));
    const QString& folder = reader.imagePath;

    const UiItemStruct panel = reader.parseData(QStringLiteral("centralWidget"));
    // A container that fails the gate ends the setup, so the scene widget and the button keep
    // their defaults. A scene or arrow that fails is handled alone and the rest is still set up.
    if (!FormScheme::passesEnable(panel)) {
        FormScheme::failGate(centralWidget);
        return;
    }
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setGeometry(QRect(panel.position, panel.size));
    // Qt pulls the current size into the new limits: a width of 100 with a minimum of 120 ends up
    // as 120.
    centralWidget->setMinimumSize(panel.minimum);
    centralWidget->setMaximumSize(panel.maximum);
    centralWidget->setContentsMargins(panel.margin);
    centralWidget->setStyleSheet(QStringLiteral("border: none;border-image:") + panel.image[S::Default]
                                 + QStringLiteral(";background: ") + panel.color[S::Default] + QStringLiteral(";"));
    centralWidget->setVisible(panel.show);

    const UiItemStruct scene = reader.parseData(QStringLiteral("SceneWidget"));
    if (FormScheme::passesEnable(scene)) {
        sceneWidget->setObjectName(QStringLiteral("sceneWidget"));
        sceneWidget->setGeometry(QRect(scene.position, scene.size));
        sceneWidget->setMinimumSize(scene.minimum);
        sceneWidget->setMaximumSize(scene.maximum);
        sceneWidget->setContentsMargins(scene.margin);
        sceneWidget->setStyleSheet(QStringLiteral("border: none; border-image: ")
                                   + FormScheme::imageUrl(folder, scene.image[S::Default])
                                   + QStringLiteral(" 0 0 0 0 full full; background: ") + scene.color[S::Default]
                                   + QStringLiteral(";"));
    } else {
        FormScheme::failGate(sceneWidget);
    }

    const UiItemStruct arrow = reader.parseData(QStringLiteral("arrow"));
    if (FormScheme::passesEnable(arrow)) {
        bFlip->setObjectName(QStringLiteral("bFlip"));
        // Without this the button would have no checked state and the third style rule below would
        // not apply.
        bFlip->setCheckable(true);
        bFlip->setGeometry(QRect(arrow.position, arrow.size));
        bFlip->setMinimumSize(arrow.minimum);
        bFlip->setMaximumSize(arrow.maximum);
        bFlip->setVisible(arrow.show);
        const QString gap = QStringLiteral("        ");
        // The order matters: hover and checked weigh the same in a style sheet, so the later rule
        // wins and a checked button under the mouse keeps its checked look.
        bFlip->setStyleSheet(flipRule(QStringLiteral("QPushButton {"), arrow, S::Default, folder) + gap
                             + flipRule(QStringLiteral("QPushButton:hover  {"), arrow, S::Hover, folder) + gap
                             + flipRule(QStringLiteral("QPushButton:checked {"), arrow, S::Select, folder) + gap);
    } else {
        FormScheme::failGate(bFlip);
    }
}

void SubPlayerWindow::onSetId(int id)
{
    DBG::OutputDebug("SubPlayerWindow::onSetId");
    channelId = id;
}

void SubPlayerWindow::onResetView(int totalViewNum)
{
    DBG::OutputDebug("SubPlayerWindow::onResetView");
    // With two channels the picture takes the window's maximum size, so that limit must be set on
    // the window beforehand; Qt's default maximum is 16777215 each way.
    if (totalViewNum == 2) {
        const QSize size = maximumSize();
        sceneWidget->setMinimumSize(size);
        centralWidget->resize(size);
        sceneWidget->resize(size);
        qDebug() << "!!! onResetView " << objectName() << totalViewNum << "ch Max size : " << size;
        return;
    }
    // The minimum goes down before the resize: a two-channel reset raised it to the window's
    // maximum size, and Qt would not let the widget shrink below it.
    sceneWidget->setMinimumSize(initialSceneSize);
    centralWidget->resize(initialSceneSize);
    sceneWidget->resize(initialSceneSize);
    qDebug() << "!!! onResetView " << objectName() << totalViewNum << "ch Max size : " << initialSceneSize << " | "
             << sceneWidget->pos();
}

void SubPlayerWindow::onResizeView(int totalViewNum)
{
    DBG::OutputDebug("SubPlayerWindow::onResizeView");
    // Here the window's own limits serve as the two picture sizes. Nothing is resized in this
    // method; the size only goes out with the signal.
    const QSize size = totalViewNum == 2 ? maximumSize() : minimumSize();
    qDebug() << "!!! onResizeView " << objectName() << totalViewNum << size;
    emit sendVideoResize(channelId, size);
}

// The button asks the controller to flip this window's channel; the main
// window connects the request as it does the control bar's.
void SubPlayerWindow::onClick_bFlip()
{
    DBG::OutputDebug("SubPlayerWindow::onClick_bFlip");
    emit onClickedFlip(channelId + 1);
}

bool SubPlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false, as the base class does, lets the event go on to its normal handler;
    // returning true ends it here.
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        pressed = true;
        return true;
    case QEvent::MouseMove:
        if (!pressed)
            break;
        // Only the first move after a left press is consumed; later ones find the flag cleared and
        // pass on.
        pressed = false;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        pressed = false;
        const QPoint p = mouse->pos();
        const QRect scene = sceneWidget->geometry();
        // The comparisons are strict, so the border does not count: for a scene at x 0 with width
        // 100, x from 1 to 99 is a hit.
        if (scene.x() < p.x() && p.x() < scene.x() + scene.width() && scene.y() < p.y()
            && p.y() < scene.y() + scene.height()) {
            const QString name = objectName();
            // The last character of the name decides: "subPlayerWindow2" gives 2. A name ending in
            // no digit gives 0 and an empty one -1, and neither sends a request, so renaming the
            // window can break the swap.
            const int n = name.isEmpty() ? -1 : name.right(1).toInt();
            if (n == 1 || n == 2)
                emit onChangeView(n);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
