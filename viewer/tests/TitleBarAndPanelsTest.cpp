// The title bar, the two side panels and the shortcut bar, each built from
// its own description.

#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivShortcutTable.h"
#include "LeftSideView.h"
#include "PlayerInterface.h"
#include "RightSideView.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"
#include "TestResources.h"
#include "TopBar.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray shippedJson(const char* form)
{
    // Reads from the built resources directly, not through clientAppPath, so a TestResources that
    // is alive does not change what is returned.
    QFile file(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/") + QLatin1String(form)
               + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped description with one element's flag turned off, or the
// element removed when flag is null.
QByteArray withElementOff(const char* form, const char* element, const char* flag)
{
    QJsonDocument doc = QJsonDocument::fromJson(shippedJson(form));
    QJsonObject root = doc.object();
    if (!flag) {
        root.remove(QString::fromLatin1(element));
    } else {
        // toObject() returns a copy, so the changed element has to be inserted into root again. An
        // element that was absent becomes an object with just the false flag.
        QJsonObject e = root.value(QString::fromLatin1(element)).toObject();
        e.insert(QString::fromLatin1(flag), false);
        root.insert(QString::fromLatin1(element), e);
    }
    return QJsonDocument(root).toJson();
}

// --- title bar ------------------------------------------------------------------

TEST(TopBarTest, BuiltFromItsDescription)
{
    TopBar bar;
    // A second reader opens the same description, so the expected styles below come from the
    // shipped entries and not from literals. Changing a shipped colour keeps the test valid; using
    // the wrong entry or template fails it.
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("TopBar")));
    const TopBarForm& ui = bar.ui;

    // The size is already remembered here, before the bar was shown or resized.
    EXPECT_EQ(bar.rememberedWidth, 1315);
    EXPECT_EQ(bar.rememberedHeight, 36);
    EXPECT_EQ(ui.logo->objectName(), QStringLiteral("topLogo"));
    EXPECT_EQ(ui.fileName->objectName(), QStringLiteral("fileName"));
    EXPECT_EQ(ui.fileName->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(ui.fileName->styleSheet(), StyleTemplate::plainLabel(reader.parseData(QStringLiteral("fileName"))));
    EXPECT_EQ(ui.centralWidget->styleSheet(),
              StyleTemplate::borderedPanel(reader.parseData(QStringLiteral("centralWidget")), reader.imagePath, true));
    EXPECT_TRUE(ui.logo->styleSheet().contains(reader.imagePath + QStringLiteral("top_logo.svg")));

    // The strip holds the buttons in the order the user sees them.
    ASSERT_NE(ui.iconLayout, nullptr);
    const QPushButton* order[] = {ui.b_fixScreen, ui.b_fullScreen, ui.b_minimalScreen, ui.b_maximalScreen,
                                  ui.b_closeScreen};
    // Fatal on a mismatch, because itemAt() returns null past the end and the loop dereferences
    // it.
    ASSERT_EQ(ui.iconLayout->count(), 5);
    EXPECT_EQ(ui.iconLayout->spacing(), 0);
    EXPECT_EQ(ui.iconLayout->contentsMargins(), QMargins());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ui.iconLayout->itemAt(i)->widget(), order[i]) << i;
        // A button's object name is also its key in the description.
        const UiItemStruct item = reader.parseData(order[i]->objectName());
        EXPECT_EQ(order[i]->styleSheet(), StyleTemplate::iconButtonHover(item, reader.imagePath));
    }
}

TEST(TopBarTest, ResizeKeepsTheNameCentredAndTheButtonsRight)
{
    TopBar bar;
    bar.show();
    // The strip's place at the starting width; the expected moves are all counted from here, not
    // from the previous step.
    const int stripX = bar.ui.wIcon->x();
    struct Step
    {
        int width;
        int stripMove;  // from the start
    };
    // 1366 moves the strip 51 to the right, 1920 a further 554.
    const Step steps[] = {{1366, 51}, {1920, 51 + 554}, {1315, 0}};
    // One bar goes through all steps, so errors in the moves would add up. The strip goes 51 right
    // (1366 - 1315), then 554 more (1920 - 1366) to 605, and back at 1315 it has to be exactly
    // where it began.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.width);
        bar.resize(s.width, 36);
        QApplication::processEvents();
        EXPECT_EQ(bar.ui.centralWidget->size(), QSize(s.width, 36));
        EXPECT_EQ(bar.ui.wIcon->x(), stripX + s.stripMove);
        // Integer halves, as at width 1315, where the centre is 657; the bar's own x is part of
        // the expected position.
        EXPECT_EQ(bar.ui.fileName->x(), bar.x() + s.width / 2 - bar.ui.fileName->width() / 2);
        EXPECT_EQ(bar.rememberedWidth, s.width);
    }
}

TEST(TopBarTest, MissingPartsOfTheDescription)
{
    struct Case
    {
        const char* name;
        const char* element;
        const char* flag;
    };
    const Case cases[] = {
        {"no background", "centralWidget", nullptr},
        {"background disabled", "centralWidget", "enable"},
        {"no strip", "wIcon", nullptr},
        {"no full-screen button", "b_fullScreen", "enable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the bar, since the bar reads its description while it is constructed,
        // and made anew for each case so that no edit carries over.
        TestResources resources;
        resources.writeJson(QStringLiteral("TopBar"), withElementOff("TopBar", c.element, c.flag));
        TopBar bar;
        const TopBarForm& ui = bar.ui;
        const QString element = QString::fromLatin1(c.element);
        if (element == QLatin1String("centralWidget")) {
            // Losing the background stops the rest from being built too: the logo has no object
            // name and the close button no style, although both widgets exist.
            EXPECT_TRUE(ui.centralWidget->isHidden());
            EXPECT_FALSE(ui.centralWidget->isEnabled());
            EXPECT_TRUE(ui.logo->objectName().isEmpty());
            EXPECT_TRUE(ui.b_closeScreen->styleSheet().isEmpty());
        } else if (element == QLatin1String("wIcon")) {
            EXPECT_TRUE(ui.wIcon->isHidden());
            // Without the strip there is no layout, so code that uses iconLayout has to allow for
            // null.
            EXPECT_EQ(ui.iconLayout, nullptr);
            // The bar is not shown here, so isVisible() would be false in any case; isVisibleTo()
            // tells whether the button would appear with the bar.
            EXPECT_FALSE(ui.b_closeScreen->isVisibleTo(&bar));
        } else {
            ASSERT_NE(ui.iconLayout, nullptr);
            // A disabled button leaves no gap: the four others move up, with b_minimalScreen
            // taking index 1.
            ASSERT_EQ(ui.iconLayout->count(), 4);
            const QPushButton* order[] = {ui.b_fixScreen, ui.b_minimalScreen, ui.b_maximalScreen,
                                          ui.b_closeScreen};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(ui.iconLayout->itemAt(i)->widget(), order[i]) << i;
            EXPECT_TRUE(ui.b_fullScreen->isHidden());
            EXPECT_FALSE(ui.b_fullScreen->isEnabled());
        }
    }
}

TEST(TopBarTest, ButtonsBecomeSignalsAndCloseEndsTheLoop)
{
    TopBar bar;
    struct Row
    {
        QPushButton* button;
        void (TopBar::*signal)();
    };
    const Row rows[] = {
        {bar.ui.b_maximalScreen, &TopBar::onClickMaximized},
        {bar.ui.b_minimalScreen, &TopBar::onClickMinimized},
        {bar.ui.b_fullScreen, &TopBar::onClick_bFullScreen},
        {bar.ui.b_fixScreen, &TopBar::onClickAlwaysViewTop},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        // All four signals are watched for each button, so one that is wired to a neighbour's
        // signal, or to two signals, is noticed. The spies are held by pointer because a QObject
        // can be neither copied nor moved into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const Row& other : rows)
            spies.push_back(std::make_unique<QSignalSpy>(&bar, other.signal));
        row.button->click();
        for (size_t i = 0; i < spies.size(); ++i)
            EXPECT_EQ(spies[i]->count(), rows[i].button == row.button ? 1 : 0);
    }

    // The close button asks nothing and tells the window nothing: the
    // application's loop just ends.  (Run as the application's own loop,
    // which clears the quit request again for the tests that follow.)
    QSignalSpy update(&bar, &TopBar::onSendUpdate);
    QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    // Keeps a close button that does nothing from hanging the test run: after five seconds the
    // loop ends with 7, which the check for 0 rejects.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    // The click is queued to run inside exec(), because a quit asked for before the loop runs has
    // no effect.
    QTimer::singleShot(0, bar.ui.b_closeScreen, &QPushButton::click);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_EQ(update.count(), 0);
}

TEST(TopBarTest, FileNameAndAlwaysOnTopLook)
{
    TopBar bar;
    // playInfo is shared by the whole program, so it is cleared here and again after the name
    // checks.
    PlayerInterface::playInfo.fileInfo = FileInfor();
    bar.setFileName();
    EXPECT_TRUE(bar.ui.fileName->text().isEmpty());
    PlayerInterface::playInfo.fileInfo.fileName = QStringLiteral("20230415_093012_INF_1.avi");
    PlayerInterface::playInfo.fileInfo.filePath = QStringLiteral("/media/card/REC/20230415_093012_INF_1.avi");
    bar.setFileName();
    // The label shows the name alone, without the folder from filePath.
    EXPECT_EQ(bar.ui.fileName->text(), QStringLiteral("20230415_093012_INF_1.avi"));
    bar.unsetFileName();
    // A second call on an already empty label has to leave it empty.
    bar.unsetFileName();
    EXPECT_TRUE(bar.ui.fileName->text().isEmpty());
    PlayerInterface::playInfo.fileInfo = FileInfor();

    // The unresolved "/../" has to stay, as the style sheets are compared as text and a cleaned
    // path would differ.
    const QString images = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
    const char* const names[] = {"upperOff", "upperAlways", "upperPlay", "upperFull"};
    // Index 0 comes after 1, so its look has to be set again and cannot simply be left over from
    // construction.
    for (int index : {1, 0, 2, 3}) {
        SCOPED_TRACE(index);
        bar.onChangeAlwaysTopUi(index);
        const QString base = images + QLatin1String(names[index]);
        EXPECT_EQ(bar.ui.b_fixScreen->styleSheet(),
                  QStringLiteral("QPushButton{border: none; background: rgba(0, 0, 0, 0); image: url(\"") + base
                      + QStringLiteral("-nor.svg\");} QPushButton:hover{border: none; background: "
                                       "rgba(0,0,0,0); image: url(\"")
                      + base + QStringLiteral("-ovr.svg\");}"));
        // A style sheet naming a missing image raises no error and just draws nothing, so the
        // files are checked on their own.
        EXPECT_TRUE(QFile::exists(base + QStringLiteral("-nor.svg")));
        EXPECT_TRUE(QFile::exists(base + QStringLiteral("-ovr.svg")));
    }
    const QString before = bar.ui.b_fixScreen->styleSheet();
    // One past the last of the four looks: the index is ignored and the current look stays.
    bar.onChangeAlwaysTopUi(4);
    EXPECT_EQ(bar.ui.b_fixScreen->styleSheet(), before);
}

// --- side panels --------------------------------------------------------------

TEST(SidePanelTest, LeftPanelBackgroundFollowsThePanel)
{
    LeftSideView panel;
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("LeftSideView")));
    const UiItemStruct item = reader.parseData(QStringLiteral("centralWidget"));
    EXPECT_EQ(panel.centralWidget->objectName(), QStringLiteral("centralWidget"));
    EXPECT_EQ(panel.centralWidget->styleSheet(), StyleTemplate::panelBackground(item, reader.imagePath));
    panel.show();
    // A usual size, the smallest possible one and a wide flat one, on one panel: the background
    // has to shrink as well as grow, and does so from the first resize on.
    for (const QSize size : {QSize(413, 302), QSize(1, 1), QSize(900, 40)}) {
        panel.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(panel.centralWidget->size(), size);
    }
}

TEST(SidePanelTest, GatesOfTheTwoPanelsDiffer)
{
    struct Case
    {
        const char* name;
        bool show;
        bool enable;
        bool leftBuilt;   // left: gated on enable
        bool rightBuilt;  // right: gated on show
    };
    const Case cases[] = {
        {"shown and enabled", true, true, true, true},
        {"shown, disabled", true, false, false, true},
        {"hidden, enabled", false, true, true, false},
    };
    // Both panels read the same description, so any difference comes from their gates. With show
    // true and enable false, the left panel's background stays unnamed and disabled while the
    // right one's is built and visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestResources resources;
        const QByteArray json = QByteArray("{\"centralWidget\": {\"size\": {\"width\": 200, \"height\": 100}, ")
            + "\"color\": {\"Default\": \"#202124\"}, \"show\": " + (c.show ? "true" : "false")
            + ", \"enable\": " + (c.enable ? "true" : "false") + "}}";
        resources.writeJson(QStringLiteral("LeftSideView"), json);
        resources.writeJson(QStringLiteral("RightSideView"), json);
        LeftSideView left;
        RightSideView right;
        // The object name serves as the sign that the background was built. The right panel gives
        // its own the name "rcentralWidget", although the entry is called "centralWidget".
        EXPECT_EQ(left.centralWidget->objectName() == QLatin1String("centralWidget"), c.leftBuilt);
        EXPECT_EQ(left.centralWidget->isEnabled(), c.leftBuilt);
        EXPECT_EQ(right.centralWidget->objectName() == QLatin1String("rcentralWidget"), c.rightBuilt);
        // indexOf() gives -1 for a widget that is not in the layout, so an unbuilt background
        // compares false here.
        EXPECT_EQ(right.layout->indexOf(right.centralWidget) == 0, c.rightBuilt);
        EXPECT_EQ(right.centralWidget->isHidden(), !c.rightBuilt);
        if (c.rightBuilt) {
            EXPECT_TRUE(right.centralWidget->styleSheet().endsWith(QStringLiteral("; border: none;")));
        }
    }
}

TEST(SidePanelTest, RightPanelResizesItsBackgroundFromTheSecondResizeOn)
{
    QWidget central;
    RightSideView panel(&central);
    EXPECT_EQ(panel.cursorSource, &central);
    EXPECT_TRUE(panel.acceptDrops());
    EXPECT_EQ(panel.layout->contentsMargins(), QMargins());
    // Still 0, so the first resize can be told from later ones.
    EXPECT_EQ(panel.rememberedWidth, 0);
    central.show();
    panel.setGeometry(0, 0, 413, 430);
    QApplication::processEvents();
    // After the first resize only the remembered width is checked; the background's size is
    // checked after the second.
    EXPECT_EQ(panel.rememberedWidth, 413);
    panel.resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(panel.centralWidget->size(), QSize(300, 200));
    EXPECT_EQ(panel.rememberedHeight, 200);
}

TEST(SidePanelTest, PressOnTheRightPanelClosesTheKindListUnlessAnEdgeIsDragged)
{
    struct Case
    {
        Qt::CursorShape shape;
        bool emits;
    };
    // Three of the resize shapes hold the signal back: vertical, horizontal and the forward
    // diagonal. The backward diagonal counts as an ordinary cursor and lets the press close the
    // list.
    const Case cases[] = {
        {Qt::ArrowCursor, true},     {Qt::SizeVerCursor, false},  {Qt::SizeHorCursor, false},
        {Qt::SizeFDiagCursor, false}, {Qt::SizeBDiagCursor, true}, {Qt::PointingHandCursor, true},
    };
    QWidget central;
    RightSideView panel(&central);
    panel.setGeometry(0, 0, 200, 200);
    central.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        // The shape is set on the central widget, not on the panel, because that is the panel's
        // cursorSource.
        central.setCursor(c.shape);
        QSignalSpy hide(&panel, &RightSideView::onSendHideTypeList);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&panel, &press);
        EXPECT_EQ(hide.count(), c.emits ? 1 : 0);
        // The press is accepted exactly when the signal goes out. Left unaccepted, it is passed on
        // by Qt to the parent widget.
        EXPECT_EQ(press.isAccepted(), c.emits);
    }
}

// --- shortcut bar -----------------------------------------------------------------

using Signal = void (KivShortcutTable::*)();
// The position in this array is the table column, and the click test uses its signal numbers as
// indexes into it, so the order must match the columns.
const Signal kColumnSignals[7] = {
    &KivShortcutTable::onSendSignalMemory,   &KivShortcutTable::onSendSignalFolder,
    &KivShortcutTable::onSendCapture,        &KivShortcutTable::onSendSignalLanguage,
    &KivShortcutTable::onSendSignalSetting,  &KivShortcutTable::onSendSignalPrint,
    &KivShortcutTable::onSendSignalAbout,
};

TEST(ShortcutBarTest, OneRowOfSevenIconsInTheirColumns)
{
    KivShortcutTable table;
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("KivShortcutTable")));
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.columnCount(), 7);
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(table.showGrid());
    EXPECT_TRUE(table.hasMouseTracking());
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The icon numbers do not follow the columns: column 0 holds icon1 and column 2 holds icon4.
    // Both lists here are in column order, which pairs each label with its description entry.
    const char* const names[7] = {"icon1", "icon0", "icon4", "icon2", "icon5", "icon3", "icon6"};
    const char* const entries[7] = {"sdcard", "files", "capture", "language", "setting", "print", "about"};
    for (int column = 0; column < 7; ++column) {
        SCOPED_TRACE(column);
        // Seven columns of 59 make 413, the width the mouse click test gives the table.
        EXPECT_EQ(table.columnWidth(column), 59);
        auto* label = qobject_cast<QLabel*>(table.cellWidget(0, column));
        // Fatal, because a column whose entry is missing has no cell widget and the lines below
        // use the label.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->objectName(), QString::fromLatin1(names[column]));
        const UiItemStruct item = reader.parseData(QString::fromLatin1(entries[column]));
        EXPECT_EQ(label->styleSheet(), StyleTemplate::marginLabel(item, reader.imagePath)
                                           + QStringLiteral("QToolTip {border: none;font-size:13px;"
                                                            "background-color : #4cdeb2;}"));
        EXPECT_EQ(label->minimumSize(), item.minimum);
    }
}

TEST(ShortcutBarTest, EachCellClickIsItsColumnsSignalAlone)
{
    TestResources resources;
    // Without "print" its cell stays empty but still answers.
    resources.writeJson(QStringLiteral("KivShortcutTable"), withElementOff("KivShortcutTable", "print", nullptr));
    KivShortcutTable table;
    // Only the widget is missing: the column remains, and so does its slot in ui.icons, so the
    // icons after it keep their indexes.
    EXPECT_EQ(table.cellWidget(0, 5), nullptr);
    EXPECT_EQ(table.ui.icons[5], nullptr);

    struct Click
    {
        int row;
        int column;
        int signal;  // -1: none
    };
    // The last three clicks lie outside the table (row 1, column 7, column -1) and must emit
    // nothing. Column 5 has no icon here and is still expected to send its signal.
    const Click clicks[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4},
                            {0, 5, 5}, {0, 6, 6}, {1, 0, -1}, {0, 7, -1}, {0, -1, -1}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (Signal s : kColumnSignals)
            spies.push_back(std::make_unique<QSignalSpy>(&table, s));
        // Called directly, since a mouse could not hit the cells outside the table.
        table.onCellClick(c.row, c.column);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(spies[i]->count(), i == c.signal ? 1 : 0) << i;
        // Holds after every click, including those that emit nothing: no column stays recorded and
        // no dialog counts as open.
        EXPECT_EQ(table.hoveredColumn, 0);
        EXPECT_FALSE(table.dialogOpen);
    }
}

TEST(ShortcutBarTest, MouseClickOnTheAboutIconReachesItsSignal)
{
    KivShortcutTable table;
    table.setRowHeight(0, 60);
    table.resize(413, 70);
    table.show();
    // The cell's position is only dependable once the window is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QSignalSpy about(&table, &KivShortcutTable::onSendSignalAbout);
    QSignalSpy memory(&table, &KivShortcutTable::onSendSignalMemory);
    const QRect cell = table.visualRect(table.model()->index(0, 6));
    // Item views take mouse events on their viewport, and visualRect() is in its coordinates.
    // Column 6 begins at 6 x 59 = 354, so the click lands at about x = 383.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(about.count(), 1);
    // Column 0 is watched as well, so a click that is mapped to the wrong cell does not go
    // unnoticed.
    EXPECT_EQ(memory.count(), 0);
}

TEST(ShortcutBarTest, ToolTipsFollowTheLanguage)
{
    KivShortcutTable table;
    // These are the source texts in column order, used as keys for the translation and not as the
    // expected tips.
    const char* const english[7] = {"Open SD Card", "Open Video File", "Download", "Language",
                                    "Setting", "Print", "Info"};
    struct Case
    {
        const char* file;
        const char* capture;  // the export icon's tip
    };
    const Case cases[] = {{"trans_ko.qm", "다운로드"}, {"trans_en.qm", "Download"}, {"trans_he.qm", "הורדה"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(c.file)));
        // Loading a language leaves existing tips as they are; this call sets them anew, on the
        // same table for each language.
        table.onChangeToolTipLanguage();
        for (int column = 0; column < 7; ++column) {
            // translate() falls back to the source text when it finds no entry, so this comparison
            // alone would also pass with no language loaded. The literal for column 2 below is
            // what shows that the Korean and Hebrew files took effect.
            const QString want = QCoreApplication::translate("ui_kivShortcutTable", english[column]);
            EXPECT_EQ(table.ui.icons[column]->toolTip(), want) << column;
            EXPECT_FALSE(want.isEmpty());
        }
        EXPECT_EQ(table.ui.icons[2]->toolTip(), QString::fromUtf8(c.capture));
    }
    // The translator is shared between tests; load() discards its previous contents, so the last
    // language does not linger.
    SettingInfo::translator->load(QString());
}

TEST(ShortcutBarTest, LeaveIsConsumedAndTheIconsKeepTheirLook)
{
    KivShortcutTable table;
    QStringList before;
    for (QLabel* icon : table.ui.icons)
        before << icon->styleSheet();
    table.show();
    // x = 70 lies in column 1, which spans 59 to 117. The move is expected to leave no column
    // recorded.
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    QEvent leave(QEvent::Leave);
    // The filter is called directly to see its result: true means the event is consumed and goes
    // no further.
    EXPECT_TRUE(table.eventFilter(&table, &leave));
    EXPECT_EQ(table.hoveredColumn, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(table.ui.icons[i]->styleSheet(), before.at(i));

    // A recorded column darkens its icon on leave.
    table.hoveredColumn = 3;
    EXPECT_TRUE(table.eventFilter(&table, &leave));
    // hoveredColumn counts from 1, with 0 for none, while ui.icons counts from 0: the recorded 3
    // stands for icons[2], the capture icon.
    EXPECT_TRUE(table.ui.icons[2]->styleSheet().endsWith(QStringLiteral("sc_capture_off.svg\");}")));
    EXPECT_EQ(table.hoveredColumn, 0);

    // With a dialog open, leave passes on.
    table.dialogOpen = true;
    table.hoveredColumn = 2;
    // False lets the event go on to its receiver, and the recorded column is kept, unlike in the
    // case above.
    EXPECT_FALSE(table.eventFilter(&table, &leave));
    EXPECT_EQ(table.hoveredColumn, 2);
    // The dialog's result makes no difference: for 0, 1 and -5 alike, dialogOpen is false
    // afterwards.
    for (int result : {0, 1, -5}) {
        table.setBackUi(result);
        EXPECT_FALSE(table.dialogOpen);
    }
}

}  // namespace
