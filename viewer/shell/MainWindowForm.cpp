/*
 * Applies the "MainWindow" form description to widgets that already exist. setupUi reads one
 * element at a time through JsonToUi, lets a FormScheme gate decide on it, and then sets name,
 * geometry, style sheet and visibility; the helpers above it turn an element's per-state borders,
 * colours and images into style-sheet text. Elements inside a panel are read only if the panel
 * itself passed. The widget pointers are used without a null check, so they must be set
 * beforehand. retranslateUi reads the description again but renews only the button captions.
 */
#include "MainWindowForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivFileComboBox.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "KivTypeList.h"
#include "LeftSideView.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "RightSideView.h"
#include "StyleTemplate.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TopBar.h"
#include "WaitPlayLogo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

namespace S = UiItemState;

// Plain white space between rules and declarations; it has no meaning in a style sheet.
const QString kGap = QStringLiteral("                    ");

// The state indexes the image array in the same way as the border, colour and text colour arrays,
// so one UiItemState value picks a matching set.
QString url(const UiItemStruct& item, int state, const QString& images)
{
    return FormScheme::imageUrl(images, item.image[state]);
}

// The central widget's sheet: every panel without a sheet of its own
// inherits this background.
QString centralSheet(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QWidget{border: ") + i.border[S::Default] + QStringLiteral("; background: ")
        + i.color[S::Default] + QStringLiteral("; border-image: ") + url(i, S::Default, images)
        + QStringLiteral(";}") + kGap;
}

// The selection background is the table's own Default colour, so a selected row stands out only
// through the item:selected rule.
QString shortcutSheet(const UiItemStruct& i, const QString& images)
{
    // The item images are raw style-sheet values, not file names.
    auto itemRule = [&i](const QString& selector, int state) {
        return selector + QStringLiteral(" {border: ") + i.border[state] + QStringLiteral("; border-image: ")
            + i.image[state] + QStringLiteral("; background: ") + i.color[state] + QStringLiteral("; color: ")
            + i.textColor[state] + QStringLiteral("; text-align: left; }");
    };
    // Rules of equal weight are settled by order, the last one winning. Hover comes after
    // selected, so a selected row under the mouse takes the Hover look.
    return QStringLiteral("QTableWidget {border: ") + i.border[S::Default] + QStringLiteral("; border-image: ")
        + url(i, S::Default, images) + QStringLiteral("; background: ") + i.color[S::Default]
        + QStringLiteral("; selection-background-color: ") + i.color[S::Default] + QStringLiteral(";}") + kGap
        + itemRule(QStringLiteral("QTableWidget::item"), S::Normal) + kGap
        + itemRule(QStringLiteral("QTableWidget::item:selected"), S::Select) + kGap
        + itemRule(QStringLiteral("QTableWidget::item:hover"), S::Hover);
}

// The central widget's sheet sets a border-image on every QWidget below it. The two "none" values
// cancel that here, leaving a plain colour behind the sub scenes.
QString subSceneSheet(const UiItemStruct& i)
{
    return QStringLiteral("QWidget{border: ") + i.border[S::Default] + QStringLiteral(";background-color: ")
        + i.color[S::Default] + QStringLiteral(";image: none;border-image: none;}");
}

// There is no selector, so the declarations apply directly to the label that gets the sheet.
const QString kChannelLabelSheet = QStringLiteral(
    "background-color : #000000;color : white;font-weight: bold;font-size: 40px;text-align : center;");

// The width and line style are written here, so the border entries of a tab must be bare colours:
// "#505050" becomes "border: 1px solid #505050". The other sheets insert the entry as the whole
// border value.
QString tabSheet(const UiItemStruct& i)
{
    // The checked tab keeps the Default background.
    return QStringLiteral("QPushButton{border: 1px solid ") + i.border[S::Default] + QStringLiteral(";") + kGap
        + QStringLiteral("border-radius: 3px;") + kGap + QStringLiteral("background-color: ")
        + i.color[S::Default] + QStringLiteral(";") + kGap + QStringLiteral("color: ") + i.textColor[S::Default]
        + QStringLiteral(";}") + kGap + QStringLiteral("QPushButton:checked{border: 1px solid ")
        + i.border[S::Select] + QStringLiteral(";") + kGap + QStringLiteral("border-radius: 3px;") + kGap
        + QStringLiteral("background-color: ") + i.color[S::Default] + QStringLiteral(";") + kGap
        + QStringLiteral("color: ") + i.textColor[S::Select] + QStringLiteral(";}");
}

// The drop-down arrow gets the same Default image and background as the box itself.
QString filterSheet(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QComboBox{border: ") + i.border[S::Default] + QStringLiteral("; border-image: ")
        + url(i, S::Default, images) + QStringLiteral("; background: ") + i.color[S::Default]
        + QStringLiteral(";}") + kGap + QStringLiteral("QComboBox::down-arrow{border:none; border-image: ")
        + url(i, S::Default, images) + QStringLiteral("; background:") + i.color[S::Default]
        + QStringLiteral(";}");
}

// Items combine the Normal image with the Default colour and border. The hover margins come from
// the element's own margins: left 5 and right 8 give "margin-left: 5; margin-right:8". The same
// margins are also set as contents margins by applyGeometry, so changing them moves both.
QString typeListSheet(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QListWidget{border: ") + i.border[S::Default] + QStringLiteral("; background: ")
        + i.color[S::Default] + QStringLiteral("; border-image: ") + url(i, S::Default, images)
        + QStringLiteral(";  }") + kGap + QStringLiteral("QListWidget::item{padding-left : 10px; background: ")
        + i.color[S::Default] + QStringLiteral("; border:") + i.border[S::Default]
        + QStringLiteral("; border-image: ") + url(i, S::Normal, images) + QStringLiteral(";}") + kGap
        + QStringLiteral("QListWidget::item:hover{margin-left: ") + QString::number(i.margin.left())
        + QStringLiteral("; margin-right:") + QString::number(i.margin.right())
        + QStringLiteral(";background-color:") + i.color[S::Hover] + QStringLiteral(";}");
}

// Selected and hovered rows share the Select text colour. The scroll bar's width and colours are
// fixed in this function, so the form description can't change them.
QString fileListSheet(const UiItemStruct& i, const QString& images)
{
    // The hover border takes the Hover colour, its text the Select colour.
    return QStringLiteral("QTableWidget {border: ") + i.border[S::Default] + QStringLiteral("; border-image: ")
        + url(i, S::Default, images) + QStringLiteral("; background: ") + i.color[S::Default]
        + QStringLiteral(";}") + kGap + QStringLiteral("QTableWidget::item {border: ") + i.border[S::Normal]
        + QStringLiteral("; border-image: ") + url(i, S::Normal, images) + QStringLiteral("; background: ")
        + i.color[S::Normal] + QStringLiteral("; color: ") + i.textColor[S::Normal] + QStringLiteral("; }")
        + kGap + QStringLiteral("QTableWidget::item:selected {background: ") + i.color[S::Select]
        + QStringLiteral("; color: ") + i.textColor[S::Select] + QStringLiteral(";}") + kGap
        + QStringLiteral("QTableWidget::item:hover {border: ") + i.color[S::Hover] + QStringLiteral("; color: ")
        + i.textColor[S::Select] + QStringLiteral(";}") + kGap
        + QStringLiteral("QScrollBar:vertical{width: 6px; border-radius: 3px;}") + kGap
        + QStringLiteral("QScrollBar::handle:vertical {width: 6px; background: #707070; border-radius: 3px;}")
        + kGap + QStringLiteral("QScrollBar::sub-page:vertical{background: #303030;}") + kGap
        + QStringLiteral("QScrollBar::add-page:vertical{background: #303030;}");
}

// Shared by the stack and its two pages, so a change here shows in all three.
QString stackSheet(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QWidget{border: ") + i.border[S::Default] + QStringLiteral("; background: ")
        + i.color[S::Default] + QStringLiteral("; border-image: ") + url(i, S::Default, images)
        + QStringLiteral(";}");
}

// The limits are set after the geometry and can still change the size: an element of 300 x 200
// with a minimum of 320 x 100 ends up 320 x 200. With withMaximum false the old maximum stays,
// which lets the stack and its pages grow beyond the description.
void applyGeometry(QWidget* w, const UiItemStruct& i, bool withMaximum = true)
{
    w->setGeometry(QRect(i.position, i.size));
    w->setMinimumSize(i.minimum);
    if (withMaximum)
        w->setMaximumSize(i.maximum);
    w->setContentsMargins(i.margin);
}

}  // namespace

// Call it once the child widgets exist and before retranslateUi. It works from the outside in:
// window, central widget, then each panel followed by the elements inside it.
void MainWindowForm::setupUi(QMainWindow* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    // A reference into the reader, valid only as long as the reader lives, which is until setupUi
    // returns.
    const QString& images = reader.imagePath;
    auto element = [&reader](const char* name) { return reader.parseData(QString::fromLatin1(name)); };

    // Made before the early returns below, so the group exists even when the description can't be
    // used. The owner is its parent and deletes it. Being exclusive, it unchecks one tab when the
    // other is checked.
    tabGroup = new QButtonGroup(owner);
    tabGroup->setExclusive(true);
    tabGroup->addButton(bFilelist);
    tabGroup->addButton(bMap);

    const UiItemStruct window = element("MainWindow");
    // A status of -1 ends the setup here, and the same goes for the central widget below.
    // connectSlotsByName is called on these exits too, so each way out of setupUi makes that call.
    if (window.status == -1) {
        QMetaObject::connectSlotsByName(owner);
        return;
    }
    // A name the owner already has is kept.
    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("MainWindow"));
    owner->resize(window.size);
    owner->setContentsMargins(window.margin);

    const UiItemStruct central = element("centralWidget");
    if (central.status == -1) {
        QMetaObject::connectSlotsByName(owner);
        return;
    }
    centralWidget->setObjectName(QStringLiteral("CentralWidget"));
    centralWidget->resize(central.size);
    centralWidget->setMinimumSize(central.minimum);
    centralWidget->setContentsMargins(central.margin);
    centralWidget->setVisible(central.show);
    centralWidget->setStyleSheet(centralSheet(central, images));

    const UiItemStruct bar = element("Topbar");
    if (FormScheme::passesEnable(bar)) {
        topBar->setObjectName(QStringLiteral("topBar"));
        applyGeometry(topBar, bar);
        topBar->setVisible(bar.show);
    } else {
        FormScheme::failGate(topBar);
    }

    const UiItemStruct left = element("LeftSideView");
    // The shortcut table is looked up only inside a panel that passed. If the panel fails, only
    // the panel goes to failGate.
    if (FormScheme::passesEnable(left)) {
        leftSideView->setObjectName(QStringLiteral("leftSideView"));
        applyGeometry(leftSideView, left);
        leftSideView->setStyleSheet(StyleTemplate::borderedPanel(left, images, false));
        leftSideView->setVisible(left.show);

        const UiItemStruct table = element("shortcutTable");
        if (FormScheme::passesEnable(table)) {
            shortcutTable->setObjectName(QStringLiteral("shortcutTable"));
            applyGeometry(shortcutTable, table);
            shortcutTable->setVisible(table.show);
            // The rows are sized below to fit the table's height, so scrolling is switched off and
            // the bar is never shown.
            shortcutTable->verticalScrollBar()->setDisabled(true);
            shortcutTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            shortcutTable->setFont(table.font);
            shortcutTable->setStyleSheet(shortcutSheet(table, images));
            // The rows must already exist, as nothing here adds them. With none, the loop doesn't
            // run and the division by rows is never reached.
            const int rows = shortcutTable->rowCount();
            // Reads the height that applyGeometry has just set, so it has to come after it. A
            // height of 415 with 20 rows gives (415 - 10) / 20 = 20 pixels each; the integer
            // division drops the remainder.
            for (int row = 0; row < rows; ++row)
                shortcutTable->setRowHeight(row, (shortcutTable->height() - 10) / rows);
        } else {
            FormScheme::failGate(shortcutTable);
        }
    } else {
        FormScheme::failGate(leftSideView);
    }

    const UiItemStruct subScene = element("subSceneBackWidget");
    if (FormScheme::passesShow(subScene)) {
        subSceneBackWidget->setObjectName(QStringLiteral("subSceneBackWidget"));
        applyGeometry(subSceneBackWidget, subScene);
        subSceneBackWidget->setStyleSheet(subSceneSheet(subScene));
        subSceneBackWidget->setVisible(subScene.show);
        // Created without a parent; setLayout below hands it to subSceneBackWidget. If the gate
        // fails, this line is skipped and the pointer keeps its initial null.
        subSceneLayout = new QGridLayout;

        // The name in the description ("subPlayer1") differs from the object name
        // ("subPlayerWindow1"). The row number, not the order in this list, decides the place:
        // window 1 on top, window 2 below it.
        const struct { const char* entry; const char* name; SubPlayerWindow* window; int row; } subs[] = {
            {"subPlayer2", "subPlayerWindow2", subPlayerWindow2, 1},
            {"subPlayer1", "subPlayerWindow1", subPlayerWindow1, 0},
        };
        for (const auto& sub : subs) {
            const UiItemStruct item = element(sub.entry);
            if (!FormScheme::passesShow(item)) {
                FormScheme::failGate(sub.window);
                continue;
            }
            sub.window->setObjectName(QString::fromLatin1(sub.name));
            applyGeometry(sub.window, item);
            sub.window->setVisible(item.show);
            // Column 1 holds the windows, column 0 the labels, so each label stands beside the
            // window of the same row. A window that failed its gate was skipped above and leaves
            // its cell empty.
            subSceneLayout->addWidget(sub.window, sub.row, 1, Qt::AlignLeft);
        }
        // The labels have no entry in the description, so their sizes, look and first text are
        // fixed here. MainWindow::onChanageSubWidgetText later replaces the text with the
        // translated channel name.
        const struct { QLabel* label; const char* name; const char* text; int row; } labels[] = {
            {subInfo1, "SubInfo1", "CAM1", 0},
            {subInfo2, "SubInfo2", "CAM2", 1},
        };
        for (const auto& l : labels) {
            l.label->setObjectName(QString::fromLatin1(l.name));
            // Only a starting geometry: once the layout is active it places the label, within the
            // minimum and maximum set next.
            l.label->setGeometry(QRect(0, 0, 500, 500));
            l.label->setMinimumSize(10, 10);
            l.label->setMaximumSize(500, 500);
            l.label->setStyleSheet(kChannelLabelSheet);
            l.label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            l.label->setText(QString::fromLatin1(l.text));
            subSceneLayout->addWidget(l.label, l.row, 0);
        }
        subInfo1->hide();
        subInfo2->hide();
        // Spare width is shared 4 to 6 as far as the widgets' size limits allow: of 1000 pixels,
        // 400 go to the labels and 600 to the windows.
        subSceneLayout->setColumnStretch(0, 4);
        subSceneLayout->setColumnStretch(1, 6);
        subSceneBackWidget->setLayout(subSceneLayout);
    } else {
        FormScheme::failGate(subSceneBackWidget);
    }

    const UiItemStruct right = element("RightSideView");
    if (FormScheme::passesEnable(right)) {
        rightSideView->setObjectName(QStringLiteral("rightSideView"));
        applyGeometry(rightSideView, right);
        rightSideView->setStyleSheet(StyleTemplate::borderedPanel(right, images, false));
        rightSideView->setVisible(right.show);

        // The file list tab starts checked. If its element fails, no tab is checked by this loop,
        // since the map tab is set to false.
        const struct { QPushButton* button; const char* name; bool checked; } tabs[] = {
            {bFilelist, "bFilelist", true},
            {bMap, "bMap", false},
        };
        for (const auto& tab : tabs) {
            const UiItemStruct item = element(tab.name);
            if (!FormScheme::passesEnable(item)) {
                FormScheme::failGate(tab.button);
                continue;
            }
            tab.button->setObjectName(QString::fromLatin1(tab.name));
            tab.button->setText(item.text);
            // Must come before setChecked, which has no effect on a button that isn't checkable.
            tab.button->setCheckable(true);
            tab.button->setChecked(tab.checked);
            tab.button->setFont(item.font);
            applyGeometry(tab.button, item);
            tab.button->setStyleSheet(tabSheet(item));
            tab.button->setVisible(item.show);
        }

        const UiItemStruct filter = element("cbfileState");
        if (FormScheme::passesEnable(filter)) {
            cbfileState->setObjectName(QStringLiteral("cbfileState"));
            applyGeometry(cbfileState, filter);
            cbfileState->setStyleSheet(filterSheet(filter, images));
            cbfileState->setVisible(filter.show);
        } else {
            FormScheme::failGate(cbfileState);
        }

        const UiItemStruct kinds = element("lFileType");
        if (FormScheme::passesEnable(kinds)) {
            lFileType->setObjectName(QStringLiteral("lFileType"));
            applyGeometry(lFileType, kinds);
            lFileType->setFont(kinds.font);
            lFileType->setStyleSheet(typeListSheet(kinds, images));
            lFileType->setVisible(kinds.show);
            lFileType->setSpacing(0);
            // Each click toggles one row without clearing the others, so several types can be
            // selected at once.
            lFileType->setSelectionMode(QAbstractItemView::MultiSelection);
            lFileType->setSelectionBehavior(QAbstractItemView::SelectRows);
        } else {
            FormScheme::failGate(lFileType);
        }

        // The type buttons style themselves.
        const struct { KivTypeButton* button; const char* name; } types[] = {
            {bAllType, "bAllType"}, {bInfinity, "bInfinity"}, {bParking, "bParking"}, {bEvent, "bEvent"},
        };
        for (const auto& type : types) {
            const UiItemStruct item = element(type.name);
            if (!FormScheme::passesEnable(item)) {
                FormScheme::failGate(type.button);
                continue;
            }
            type.button->setObjectName(QString::fromLatin1(type.name));
            type.button->setText(item.text);
            // As with the tabs, checkable comes first. All four type buttons start checked and,
            // not being in tabGroup, can be switched independently of each other as far as this
            // setup goes.
            type.button->setCheckable(true);
            type.button->setChecked(true);
            type.button->setFont(item.font);
            applyGeometry(type.button, item);
            type.button->setVisible(item.show);
        }

        const UiItemStruct list = element("fileList");
        if (FormScheme::passesEnable(list)) {
            fileList->setObjectName(QStringLiteral("fileList"));
            applyGeometry(fileList, list);
            fileList->setFont(list.font);
            fileList->setStyleSheet(fileListSheet(list, images));
            fileList->setVisible(list.show);
        } else {
            FormScheme::failGate(fileList);
        }

        const UiItemStruct map = element("MapView");
        if (FormScheme::passesShow(map)) {
            mapView->setObjectName(QStringLiteral("MapView"));
            applyGeometry(mapView, map);
            mapView->setStyleSheet(StyleTemplate::borderedPanel(map, images, false));
            mapView->setVisible(map.show);
        } else {
            FormScheme::failGate(mapView);
        }
    } else {
        FormScheme::failGate(rightSideView);
    }

    const UiItemStruct stack = element("StackedWidget");
    if (FormScheme::passesEnable(stack)) {
        stackedWidget->setObjectName(QStringLiteral("StackedWidget"));
        // No maximum is applied here or to the two pages, so the video area isn't held to the
        // described size.
        applyGeometry(stackedWidget, stack, false);
        stackedWidget->setStyleSheet(stackSheet(stack, images));
        stackedWidget->setVisible(stack.show);

        const UiItemStruct logoPage = element("LogoWidget");
        if (FormScheme::passesEnable(logoPage)) {
            waitPlayLogo->setObjectName(QStringLiteral("WaitPlayLogo"));
            applyGeometry(waitPlayLogo, logoPage, false);
            waitPlayLogo->setStyleSheet(stackSheet(logoPage, images) + QStringLiteral(" "));
            waitPlayLogo->setVisible(logoPage.show);
            // The stack takes ownership of the page. setCurrentWidget has to follow addWidget,
            // because it accepts only a widget that is already in the stack.
            stackedWidget->addWidget(waitPlayLogo);
            stackedWidget->setCurrentWidget(waitPlayLogo);
        } else {
            FormScheme::failGate(waitPlayLogo);
        }
        const UiItemStruct videoPage = element("PlayScreenView");
        if (FormScheme::passesEnable(videoPage)) {
            playScreenView->setObjectName(QStringLiteral("PlayScreenView"));
            applyGeometry(playScreenView, videoPage, false);
            playScreenView->setStyleSheet(stackSheet(videoPage, images) + QStringLiteral(" "));
            playScreenView->setVisible(videoPage.show);
            // Added second, so it stays hidden behind the logo page. If the logo page failed its
            // gate, this page moves up one index; select pages by widget rather than by number.
            stackedWidget->addWidget(playScreenView);
        } else {
            FormScheme::failGate(playScreenView);
        }
    } else {
        FormScheme::failGate(stackedWidget);
    }

    const UiItemStruct controls = element("ControlView");
    if (FormScheme::passesShow(controls)) {
        controlView->setObjectName(QStringLiteral("ControlView"));
        applyGeometry(controlView, controls);
        controlView->setStyleSheet(StyleTemplate::borderedPanel(controls, images, false));
        controlView->setVisible(controls.show);
    } else {
        FormScheme::failGate(controlView);
    }

    // Runs last because it matches the owner's on_<object name>_<signal> slots against the object
    // names set above. Changing one of those names silently breaks such a slot.
    QMetaObject::connectSlotsByName(owner);
}

// setupUi puts the description's text on the buttons as it stands; the translated captions appear
// only after this call, which is also how a new language takes effect.
void MainWindowForm::retranslateUi()
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    const struct { QPushButton* button; const char* name; } captions[] = {
        {bFilelist, "bFilelist"}, {bMap, "bMap"},         {bAllType, "bAllType"},
        {bInfinity, "bInfinity"}, {bParking, "bParking"}, {bEvent, "bEvent"},
    };
    for (const auto& c : captions) {
        // Disabled buttons keep their caption, the same rule MainWindow::onChangeTextByLanguage
        // follows.
        if (!c.button->isEnabled())
            continue;
        // The source text is read from the description again rather than from the button, whose
        // caption may already be a translation and would not be found as a key.
        const UiItemStruct item = reader.parseData(QString::fromLatin1(c.name));
        c.button->setText(FormScheme::translate(QString::fromLatin1(kFormName), item.text));
    }
}
