/*
 * Runs the window's title bar: it shows the current recording's name, forwards button clicks and
 * keeps the icon group at the right edge. Except for closing, which quits the application, clicks
 * are only re-emitted as signals for the window to act on. Initialize creates the widgets that
 * setupUi and the connections need, so it comes first.
 */
#include "TopBar.h"

#include "DBG.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

TopBar::TopBar(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[TopBar]: Enter TopBar class.");
    Initialize();
    ui.setupUi(this);
    // Starting from the design size lets the first resize shift the icons by the right amount.
    rememberedWidth = kDesignWidth;
    rememberedHeight = kDesignHeight;

    // Closing ends the event loop at once; the exit save follows in main.
    connect(ui.b_closeScreen, &QPushButton::clicked, QCoreApplication::instance(), &QCoreApplication::quit);
    // Signal to signal: the click is passed on without a slot of its own.
    connect(ui.b_maximalScreen, &QPushButton::clicked, this, &TopBar::onClickMaximized);
    connect(ui.b_minimalScreen, &QPushButton::clicked, this, &TopBar::onClickMinimized);
    connect(ui.b_fullScreen, &QPushButton::clicked, this, &TopBar::onClick_bFullScreen);
    connect(ui.b_fixScreen, &QPushButton::clicked, this, &TopBar::onClickAlwaysViewTop);
}

void TopBar::Initialize()
{
    ui.centralWidget = new QWidget(this);
    ui.logo = new QLabel(ui.centralWidget);
    ui.fileName = new QLabel(ui.centralWidget);
    ui.wIcon = new QWidget(ui.centralWidget);
    ui.b_fixScreen = new QPushButton(ui.wIcon);
    ui.b_fullScreen = new QPushButton(ui.wIcon);
    ui.b_maximalScreen = new QPushButton(ui.wIcon);
    ui.b_minimalScreen = new QPushButton(ui.wIcon);
    ui.b_closeScreen = new QPushButton(ui.wIcon);
}

void TopBar::setFileName()
{
    DBG::OutputDebug("TopBar::setFileName");
    // The signal brings no name, so playInfo has to be filled before it is emitted.
    ui.fileName->setText(PlayerInterface::playInfo.fileInfo.fileName);
}

void TopBar::unsetFileName()
{
    DBG::OutputDebug("TopBar::unsetFileName");
    ui.fileName->setText(QString());
}

void TopBar::onChangeAlwaysTopUi(int index)
{
    DBG::OutputDebug("TopBar::onChangeAlwaysTopUi");
    static const char* const names[] = {"upperOff", "upperAlways", "upperPlay", "upperFull"};
    // Nothing sends another index; keep the current look for one.
    if (index < 0 || index > 3)
        return;
    // Index 2 gives ".../image/upperPlay", completed below to "upperPlay-nor.svg" and, under the
    // pointer, "upperPlay-ovr.svg".
    const QString base = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/")
        + QString::fromLatin1(names[index]);
    ui.b_fixScreen->setStyleSheet(
        QStringLiteral("QPushButton{border: none; background: rgba(0, 0, 0, 0); image: url(\"") + base
        + QStringLiteral("-nor.svg\");} QPushButton:hover{border: none; background: rgba(0,0,0,0); "
                         "image: url(\"")
        + base + QStringLiteral("-ovr.svg\");}"));
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    KivWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    ui.centralWidget->resize(w, h);
    ui.fileName->move(x() + w / 2 - ui.fileName->width() / 2, ui.fileName->y());
    // Moves by the change in width: from 1000 to 1200, icons at 800 go to 1000 and keep their
    // distance from the right edge. The old width must therefore be replaced only afterwards.
    ui.wIcon->move(ui.wIcon->x() + w - rememberedWidth, ui.wIcon->y());
    rememberedWidth = w;
    rememberedHeight = h;
}
