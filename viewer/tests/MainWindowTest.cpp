// The main window: the privacy-agreement gate, the form built from its
// description, the layout of the sub surfaces, the start position and the
// exit save and clean-up.

#include "AgreementView.h"
#include "AppWindowState.h"
#include "CheckSDThread.h"
#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivFileComboBox.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "KivTypeList.h"
#include "LeftSideView.h"
#include "MainWindow.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "RightSideView.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TestResources.h"
#include "TopBar.h"
#include "ViewerStartup.h"
#include "ViewerTestEnv.h"
#include "WaitPlayLogo.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace WindowTestSupport;
using Agreement = ModalDriver::Agreement;

// Gives each test a fresh shared state and resets it afterwards, because the window works through
// settings, player and window state that outlive any one window. SetUp runs once per test and not
// once per table row, so the loops over stored settings call resetShared() again for each case.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        freshStart();
    }
    void TearDown() override { resetShared(); }

    // As a member it is in place before SetUp and goes after TearDown, so it also covers the
    // windows that a test builds and destroys in its body.
    ExitHook hook;
};

// --- the privacy-agreement gate ------------------------------------------

// A window built behind the gate, or the exit code the gate ended with.
struct Construction
{
    // Null when the constructor threw, so a test tells the two ends apart by which field is
    // filled.
    std::unique_ptr<MainWindow> window;
    std::optional<int> exitCode;
};

// Builds the window and turns a ProcessExit thrown by its constructor into a plain value. When
// that happens make_unique frees the unfinished object and window stays null. Any other exception
// passes through and fails the test.
Construction construct()
{
    Construction c;
    try {
        c.window = std::make_unique<MainWindow>();
    } catch (const ProcessExit& e) {
        c.exitCode = e.code;
    }
    return c;
}

// The stored text goes in; download and send are the two setting flags expected once the gate has
// read it.
struct StoredGateCase
{
    const char* name;
    QString stored;
    bool download;
    bool send;
};

TEST_F(MainWindowTest, StoredAgreementPassesOnlyForTheFourAgreedValues)
{
    // The stored number adds up as 1 for the agreement, 2 for downloading and 4 for log sending.
    // So 5 = 1 + 4 gives log sending without download, and 7 = 1 + 2 + 4 gives both.
    const StoredGateCase cases[] = {
        {"agreed", QStringLiteral("1"), false, false},
        {"agreed with download", QStringLiteral("3"), true, false},
        {"agreed with log sending", QStringLiteral("5"), false, true},
        {"agreed with both", QStringLiteral("7"), true, true},
    };
    for (const StoredGateCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetShared();
        resetStore({{"agreement", c.stored}});
        ViewerTestEnv::clearLog();
        // Must exist before the window is built, since a modal dialog would block inside the
        // constructor. It is set to refuse on purpose: if the gate asked after all, the refusal
        // would end the construction and the window check below would fail as well.
        ModalDriver driver(Agreement::Refuse);
        // The window is destroyed at the end of each turn, ahead of the driver, and its exit save
        // runs then. Whatever is to be checked about the settings has to be read before that.
        auto [window, exitCode] = construct();
        EXPECT_FALSE(driver.sawAgreement) << "no dialog for a stored agreement";
        EXPECT_EQ(SettingInfo::SettingValue::alwaysDownload, c.download);
        EXPECT_EQ(SettingInfo::SettingValue::automaticSend, c.send);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->agreed);
        // The dialog is made only when the gate has to ask, so a null pointer here confirms what
        // the driver reports.
        EXPECT_EQ(window->agreementDlg, nullptr);
    }
}

// A value no agreement writes (a damaged or hand-edited store) is taken as
// not agreed yet: the dialog asks again, and its answer decides.
TEST_F(MainWindowTest, AnyOtherStoredValueAsksForTheAgreementAgain)
{
    const QString refusal = QStringLiteral(
        "If you do not agree to the collection and use of personal information, you cannot use this program.");
    // Many of these are near misses. "07" and "+1" convert to 7 and 1, "9" is 1 + 8, and "-1" has
    // all its bits set, so a gate that converted the text and tested the lowest bit would let them
    // pass. Only the exact texts "1", "3", "5" and "7" may count as an agreement.
    struct Case
    {
        const char* stored;
        Agreement action;
    } cases[] = {
        {"2", Agreement::Agree},   {"8", Agreement::Refuse},  {"9", Agreement::Agree},
        {"07", Agreement::Agree},  {" 1", Agreement::Refuse}, {"1 ", Agreement::Agree},
        {"abc", Agreement::Agree}, {"-1", Agreement::Refuse}, {"99999999999", Agreement::Agree},
        {"+1", Agreement::Agree},  {"1.0", Agreement::Agree}, {"0x7", Agreement::Agree},
        {"00", Agreement::Agree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        resetShared();
        resetStore({{"agreement", QString::fromLatin1(c.stored)}});
        ViewerTestEnv::clearLog();
        // Ticks download but not log sending, so an agreement has to replace the odd value with 1
        // + 2 = 3.
        ModalDriver driver(c.action, true, false);
        auto [window, exitCode] = construct();
        EXPECT_TRUE(driver.sawAgreement) << "the gate decided without asking";
        if (c.action == Agreement::Agree) {
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->agreed);
            EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(), QStringLiteral("3"));
            EXPECT_TRUE(SettingInfo::SettingValue::alwaysDownload);
            EXPECT_FALSE(SettingInfo::SettingValue::automaticSend);
            EXPECT_TRUE(driver.messages.isEmpty());
        } else {
            EXPECT_FALSE(window);
            EXPECT_EQ(exitCode, std::optional<int>(0));
            EXPECT_EQ(onDisk(QStringLiteral("agreement")).toString(), QStringLiteral("0"));
            EXPECT_EQ(driver.messages, QStringList{refusal});
            const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
            // last() needs a list that is not empty, so the test stops here rather than reading
            // past it.
            ASSERT_FALSE(log.isEmpty());
            EXPECT_EQ(log.last().message, QStringLiteral("User disagree to use privacy information for program"));
            // The gate comes before the form: after a refusal no part of the user interface may
            // have been built.
            EXPECT_FALSE(inOrder(log, {QStringLiteral("Start to set UI")}));
        }
    }
}

struct DialogGateCase
{
    const char* name;
    // Without a value the store is reset with no mention of the key, as on a first start; an empty
    // text sets the key to nothing. Both have to open the dialog.
    std::optional<QString> stored;
    Agreement action;
    // These two are the options the driver ticks in the dialog, not the result. The flags expected
    // afterwards are flagDownload and flagSend, which stay false on a refusal even when both
    // options were ticked.
    bool download;
    bool send;
    bool passes;
    QString storedAfter;     // on disk after the gate
    bool flagDownload;
    bool flagSend;
    bool message;            // the refusal message was shown
};

TEST_F(MainWindowTest, EmptyOrRefusedAgreementOpensTheDialog)
{
    const QString refusal = QStringLiteral(
        "If you do not agree to the collection and use of personal information, you cannot use this program.");
    // Escape is not the same as a refusal: both end with exit code 0, but Escape leaves the stored
    // text empty and shows no message, while a refusal writes "0" and shows one. For the agreed
    // rows the stored number is again 1 plus 2 for download plus 4 for log sending.
    const DialogGateCase cases[] = {
        {"first start, both options", std::nullopt, Agreement::Agree, true, true, true, "7", true, true, false},
        {"empty, download only", QString(""), Agreement::Agree, true, false, true, "3", true, false, false},
        {"refused before, log only", QStringLiteral("0"), Agreement::Agree, false, true, true, "5", false, true, false},
        {"no option", QString(""), Agreement::Agree, false, false, true, "1", false, false, false},
        {"refused", std::nullopt, Agreement::Refuse, true, true, false, "0", false, false, true},
        {"refused again", QStringLiteral("0"), Agreement::Refuse, true, true, false, "0", false, false, true},
        {"escape stores nothing", QString(""), Agreement::Escape, true, true, false, "", false, false, false},
    };
    for (const DialogGateCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetShared();
        if (c.stored)
            resetStore({{"agreement", *c.stored}});
        else
            resetStore();
        ViewerTestEnv::clearLog();
        ModalDriver driver(c.action, c.download, c.send);
        auto [window, exitCode] = construct();
        EXPECT_TRUE(driver.sawAgreement);
        EXPECT_EQ(bool(window), c.passes);
        if (c.passes) {
            EXPECT_TRUE(window->agreed);
            ASSERT_NE(window->agreementDlg, nullptr);
            // The name matters beyond looks: onAgreeDlgFinished heeds a dialog called this and
            // ignores others, as the next test shows.
            EXPECT_EQ(window->agreementDlg->objectName(), QStringLiteral("AgreementView"));
            EXPECT_TRUE(window->agreementDlg->isHidden());
        } else {
            EXPECT_EQ(exitCode, std::optional<int>(0));
        }
        // A refusal ends the process without the store's destructor: the
        // value must be on disk already.  An agreement goes on into the run.
        const QString after = c.passes
            ? SettingInfo::programSetting->value(QStringLiteral("agreement")).toString()
            : onDisk(QStringLiteral("agreement")).toString();
        EXPECT_EQ(after, c.storedAfter);
        EXPECT_EQ(SettingInfo::SettingValue::alwaysDownload, c.flagDownload);
        EXPECT_EQ(SettingInfo::SettingValue::automaticSend, c.flagSend);
        if (c.message) {
            EXPECT_EQ(driver.messages, QStringList{refusal});
            EXPECT_TRUE(driver.dialogHiddenAtMessage) << "the message comes after the dialog has gone";
            EXPECT_TRUE(inOrder(parseLog(ViewerTestEnv::logLines()),
                                {QStringLiteral("Reset agree!"),
                                 QStringLiteral("User disagree to use privacy information for program")}));
        } else {
            EXPECT_TRUE(driver.messages.isEmpty());
        }
    }
}

// Both dialogs are plain QDialogs with the same parent and the same connection and differ only in
// their object name, so the name decides whether the window listens. done() emits finished()
// without the dialog being shown, which spares the test a modal loop.
TEST_F(MainWindowTest, OnlyTheAgreementDialogDecidesTheAgreedFlag)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    ASSERT_TRUE(window->agreed);
    QDialog other(window.get());
    other.setObjectName(QStringLiteral("SomethingElse"));
    QObject::connect(&other, &QDialog::finished, window.get(), &MainWindow::onAgreeDlgFinished);
    other.done(0);
    EXPECT_TRUE(window->agreed);

    QDialog agreement(window.get());
    agreement.setObjectName(QStringLiteral("AgreementView"));
    QObject::connect(&agreement, &QDialog::finished, window.get(), &MainWindow::onAgreeDlgFinished);
    agreement.done(0);
    EXPECT_FALSE(window->agreed);
    // Back to agreed, to show that the slot follows the result both ways and does not merely clear
    // the flag.
    agreement.done(1);
    EXPECT_TRUE(window->agreed);
}

// --- construction and the form --------------------------------------------

TEST_F(MainWindowTest, ConstructionLeavesTheWindowHiddenIdleAndLogged)
{
    // Set to something other than Idle first, so that the Idle checked below can only come from
    // building the window.
    PlayerInterface::playInfo.state = PlayState::Playing;
    std::unique_ptr<MainWindow> window(makeWindow());
    EXPECT_TRUE(window->isHidden());
    // While this is set the destructor deletes the log file;
    // LogStaysWhenTheRunWasNotMarkedForDeletion clears it to keep the file.
    EXPECT_TRUE(DBG::NoFailEnd);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_EQ(window->windowSize, QSize(1366, 768));
    EXPECT_EQ(window->typeMask, 15);
    EXPECT_EQ(window->lastTypeMask, 15);
    EXPECT_TRUE(window->saveOnExit);
    EXPECT_TRUE(window->eventsAllowed);
    EXPECT_EQ(window->shownViewCount, 0);
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(window->playerInterface->parent(), window.get());
    // With no Qt parent this thread is not deleted along with the window's children, so the
    // window's destructor has to see to it. RunningCardWatchEndsBeforeTheWindowGoes checks that it
    // does.
    EXPECT_EQ(window->sdCheckThread->parent(), nullptr);
    EXPECT_FALSE(window->sdCheckThread->isRunning());
    EXPECT_EQ(window->updateClient->parent(), nullptr);
    // The form remembers where these two were first placed. The values agree with the present
    // positions because nothing has moved the surfaces yet; full screen, for one, puts the sub
    // scenes elsewhere.
    EXPECT_EQ(window->ui.subSceneOriginY, window->ui.subSceneBackWidget->y());
    EXPECT_EQ(window->ui.rightSideOrigin, window->ui.rightSideView->pos());

    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    QString missing;
    // The sequence counts as much as the lines: the failed connection to the launcher is logged
    // before the form is started, so a missing launcher does not stop the window from being built.
    EXPECT_TRUE(inOrder(log,
                        {QStringLiteral("[MainWindow]: Enter MainWindow class."),
                         QStringLiteral("N: Error = ServerNotFoundError"), QStringLiteral("Start to set UI"),
                         QStringLiteral("[TopBar]: Enter TopBar class."),
                         QStringLiteral("[LeftSideView]: Enter LeftSideView class."),
                         QStringLiteral("[RightSideView]: Enter RightSideView class."),
                         QStringLiteral("[WaitPlayLogo]: Enter WaitPlayLogo class."),
                         QStringLiteral("UI Making Complete!"), QStringLiteral("MainWindow::onShowFilelist"),
                         QStringLiteral("MainWindow::onShowPlayWindow"),
                         QStringLiteral("create mainWindow success")},
                        &missing))
        << missing.toStdString();
    // Without a launcher nothing is sent.
    for (const LogLine& line : log)
        EXPECT_FALSE(line.message.startsWith(QStringLiteral("Send Message: ")));
}

TEST_F(MainWindowTest, FormGivesEveryWidgetItsNameParentAndPlace)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    const MainWindowForm& ui = window->ui;
    // The expected places come from the same description that the window was built from, so moving
    // an element there does not break the geometry checks. The table below fixes only names,
    // parents and element keys.
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("MainWindow")));

    struct Row
    {
        QWidget* widget;
        // Not always spelled like the element's key: element "Topbar" gives an object named
        // "topBar", and "LeftSideView" gives "leftSideView".
        const char* objectName;
        QWidget* parent;
        const char* element;  // nullptr: placed by a layout
    };
    const Row rows[] = {
        {ui.centralWidget, "CentralWidget", window.get(), nullptr},
        {ui.topBar, "topBar", ui.centralWidget, "Topbar"},
        {ui.stackedWidget, "StackedWidget", ui.centralWidget, "StackedWidget"},
        {ui.leftSideView, "leftSideView", ui.centralWidget, "LeftSideView"},
        {ui.subSceneBackWidget, "subSceneBackWidget", ui.centralWidget, "subSceneBackWidget"},
        {ui.rightSideView, "rightSideView", ui.centralWidget, "RightSideView"},
        {ui.controlView, "ControlView", ui.centralWidget, "ControlView"},
        {ui.playScreenView, "PlayScreenView", ui.stackedWidget, nullptr},
        {ui.waitPlayLogo, "WaitPlayLogo", ui.stackedWidget, nullptr},
        {ui.shortcutTable, "shortcutTable", ui.leftSideView, "shortcutTable"},
        {ui.subPlayerWindow2, "subPlayerWindow2", ui.subSceneBackWidget, nullptr},
        {ui.subPlayerWindow1, "subPlayerWindow1", ui.subSceneBackWidget, nullptr},
        {ui.subInfo1, "SubInfo1", ui.subSceneBackWidget, nullptr},
        {ui.subInfo2, "SubInfo2", ui.subSceneBackWidget, nullptr},
        {ui.lFileType, "lFileType", ui.rightSideView, "lFileType"},
        {ui.fileList, "fileList", ui.rightSideView, "fileList"},
        {ui.cbfileState, "cbfileState", ui.rightSideView, "cbfileState"},
        {ui.bFilelist, "bFilelist", ui.rightSideView, "bFilelist"},
        {ui.bMap, "bMap", ui.rightSideView, "bMap"},
        {ui.bAllType, "bAllType", ui.rightSideView, "bAllType"},
        {ui.bInfinity, "bInfinity", ui.rightSideView, "bInfinity"},
        {ui.bParking, "bParking", ui.rightSideView, "bParking"},
        {ui.bEvent, "bEvent", ui.rightSideView, "bEvent"},
        {ui.mapView, "MapView", ui.rightSideView, "MapView"},
    };
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window->centralWidget(), ui.centralWidget);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.objectName);
        // A null widget ends the test here, before the checks below dereference it.
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->objectName(), QString::fromLatin1(row.objectName));
        EXPECT_EQ(row.widget->parentWidget(), row.parent);
        EXPECT_TRUE(row.widget->isEnabled());
        if (row.element) {
            const UiItemStruct item = reader.parseData(QString::fromLatin1(row.element));
            EXPECT_EQ(row.widget->geometry(), QRect(item.position, item.size));
            EXPECT_EQ(row.widget->minimumSize(), item.minimum);
        }
    }

    // Type buttons checked, in their selected look; the tabs exclusive.
    for (KivTypeButton* b : {ui.bAllType, ui.bInfinity, ui.bParking, ui.bEvent}) {
        EXPECT_TRUE(b->isCheckable());
        EXPECT_TRUE(b->isChecked());
        // Only the accent colour is looked for, so the rest of the button's style may change
        // freely.
        EXPECT_TRUE(b->styleSheet().contains(QStringLiteral("#4cdeb2")));
    }
    // The values are bits of the window's type mask. Infinity 1, event 2 and parking 4 together
    // make 7, while "all" is 15 and so holds one more bit, 8, that none of these three buttons
    // stands for. It equals the mask that a new window starts with.
    EXPECT_EQ(ui.bAllType->typeValue, 15);
    EXPECT_EQ(ui.bInfinity->typeValue, 1);
    EXPECT_EQ(ui.bParking->typeValue, 4);
    EXPECT_EQ(ui.bEvent->typeValue, 2);
    EXPECT_TRUE(ui.bFilelist->isChecked());
    EXPECT_FALSE(ui.bMap->isChecked());
    // The list lies over the map after the file-list tab was raised.
    const QObjectList& stack = ui.rightSideView->children();
    // Qt paints siblings in the order of the child list, and raise() moves a widget to its end.
    // The larger index is therefore the widget on top, which can be checked without showing the
    // window.
    EXPECT_GT(stack.indexOf(ui.fileList), stack.indexOf(ui.mapView));
    // The map tab brings the map over the list, and the list tab takes it back.
    ui.bMap->click();
    EXPECT_TRUE(ui.bMap->isChecked());
    EXPECT_FALSE(ui.bFilelist->isChecked());
    EXPECT_GT(ui.rightSideView->children().indexOf(ui.mapView), ui.rightSideView->children().indexOf(ui.fileList));
    ui.bFilelist->click();
    EXPECT_TRUE(ui.bFilelist->isChecked());
    EXPECT_GT(ui.rightSideView->children().indexOf(ui.fileList), ui.rightSideView->children().indexOf(ui.mapView));

    // Video stack: the logo page first and current, the surface second.
    ASSERT_EQ(ui.stackedWidget->count(), 2);
    EXPECT_EQ(ui.stackedWidget->widget(0), ui.waitPlayLogo);
    EXPECT_EQ(ui.stackedWidget->widget(1), ui.playScreenView);
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.waitPlayLogo);

    // Sub-scene grid: labels in column 0, surfaces in column 1.
    QGridLayout* grid = ui.subSceneLayout;
    // The pointer is null when the sub-scene area fails its gate, so it is checked before the grid
    // is used.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ui.subSceneBackWidget->layout(), grid);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), ui.subInfo1);
    EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), ui.subInfo2);
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), ui.subPlayerWindow1);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), ui.subPlayerWindow2);
    // Labels and surfaces share the width 4 to 6. onShowPlayWindow sets the first of these to 0
    // for two channels, when no label shows, and back to 4 for three.
    EXPECT_EQ(grid->columnStretch(0), 4);
    EXPECT_EQ(grid->columnStretch(1), 6);
    EXPECT_TRUE(ui.subInfo1->isHidden());
    EXPECT_TRUE(ui.subInfo2->isHidden());
    // The form writes "CAM1" and "CAM2"; the language change the window
    // announces at start puts the translated channel names there.
    EXPECT_EQ(ui.subInfo1->text(), QStringLiteral("CAM 1"));
    EXPECT_EQ(ui.subInfo2->text(), QStringLiteral("CAM 2"));

    // The shortcut table: (height - 10) / rows per row, no vertical scrolling.
    EXPECT_EQ(ui.shortcutTable->height(), 70);
    // With the one row here, (70 - 10) / 1 = 60.
    EXPECT_EQ(ui.shortcutTable->rowHeight(0), 60);
    EXPECT_EQ(ui.shortcutTable->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    EXPECT_EQ(ui.lFileType->spacing(), 0);
    EXPECT_EQ(ui.lFileType->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(ui.lFileType->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(ui.lFileType->isHidden()) << "the check list starts closed";

    const UiItemStruct left = reader.parseData(QStringLiteral("LeftSideView"));
    EXPECT_EQ(ui.leftSideView->styleSheet(), StyleTemplate::borderedPanel(left, reader.imagePath, false));
    EXPECT_TRUE(ui.centralWidget->styleSheet().startsWith(QStringLiteral("QWidget{border: ")));
    // In a style sheet the later declaration wins, so the images have to be cleared at the very
    // end to override any set before.
    EXPECT_TRUE(ui.subSceneBackWidget->styleSheet().endsWith(
        QStringLiteral(";image: none;border-image: none;}")));
    EXPECT_TRUE(ui.subInfo1->styleSheet().contains(QStringLiteral("font-size: 40px")));
    EXPECT_TRUE(ui.fileList->styleSheet().contains(QStringLiteral("QScrollBar::add-page:vertical")));
}

TEST_F(MainWindowTest, CaptionsFollowTheInstalledLanguage)
{
    struct Case
    {
        const char* file;
        const char* fileListCaption;
        const char* eventCaption;
    };
    const Case cases[] = {
        {"trans_en.qm", "File list", "Event"},
        {"trans_ko.qm", "파일 목록", "이벤트"},
        {"trans_he.qm", "רשימת קבצים", "אירוע"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Loaded before the window is made, because the captions are checked straight after
        // construction. A file that does not load ends the test instead of leaving the caption
        // checks to fail for another reason.
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/")
                                                  + QLatin1String(c.file)));
        std::unique_ptr<MainWindow> window(makeWindow());
        // The expected texts are UTF-8 bytes in this source; read as Latin-1, the Korean and
        // Hebrew ones would never match.
        EXPECT_EQ(window->ui.bFilelist->text(), QString::fromUtf8(c.fileListCaption));
        EXPECT_EQ(window->ui.bEvent->text(), QString::fromUtf8(c.eventCaption));
    }
    // load() drops the translator's earlier contents first, whatever comes of the new file. The
    // translator is shared, so without this the last language would still be installed for the
    // tests that follow.
    SettingInfo::translator->load(QString());
}

TEST_F(MainWindowTest, ContainersThatFailTheirGateLeaveTheirContentUnread)
{
    TestResources resources;
    // The window's parts read forms of their own, so these are copied unchanged beside the altered
    // main form. A failure below then comes from the one flag that was turned and not from a form
    // that could not be found.
    for (const char* form : {"TopBar", "LeftSideView", "RightSideView", "KivShortcutTable", "WaitPlayLogo",
                             "KivComboBox"})
        resources.copyBuiltJson(QString::fromLatin1(form));
    QFile shipped(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/MainWindow.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();

    struct Case
    {
        const char* name;
        const char* element;  // set to "enable": false (or "show": false)
        const char* flag;
    };
    const Case cases[] = {
        {"left side", "LeftSideView", "enable"},
        {"sub scene", "subSceneBackWidget", "show"},
        {"right side", "RightSideView", "enable"},
        {"video stack", "StackedWidget", "enable"},
        {"control bar", "ControlView", "show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each turn starts from the shipped text again, so just one container is switched off at a
        // time.
        QByteArray json = original;
        // The description is edited as text: find the element's opening, take the first matching
        // flag after it and turn that to false. This relies on the exact spacing of the JSON and
        // on the element's own flag standing ahead of those of nested elements. When the key or
        // the flag is not found, the two asserts stop the test before a wrong place is changed.
        const QByteArray key = QByteArray("\"") + c.element + "\": {";
        const int at = json.indexOf(key);
        ASSERT_GE(at, 0);
        const QByteArray flag = QByteArray("\"") + c.flag + "\": true";
        const int flagAt = json.indexOf(flag, at);
        ASSERT_GE(flagAt, 0);
        json.replace(flagAt, flag.size(), QByteArray("\"") + c.flag + "\": false");
        resources.writeJson(QStringLiteral("MainWindow"), json);

        std::unique_ptr<MainWindow> window(makeWindow());
        const MainWindowForm& ui = window->ui;
        const QString element = QString::fromLatin1(c.element);
        if (element == QLatin1String("LeftSideView")) {
            EXPECT_FALSE(ui.leftSideView->isEnabled());
            EXPECT_TRUE(ui.leftSideView->isHidden());
            // The child object exists whether or not its element was read, so its pointer says
            // nothing. The empty object name shows that the form never reached it.
            EXPECT_TRUE(ui.shortcutTable->objectName().isEmpty()) << "nested element read";
        } else if (element == QLatin1String("subSceneBackWidget")) {
            EXPECT_TRUE(ui.subSceneBackWidget->isHidden());
            // The grid is made only while the sub scene's content is read, hence null here and not
            // just empty.
            EXPECT_EQ(ui.subSceneLayout, nullptr);
            EXPECT_TRUE(ui.subPlayerWindow1->objectName().isEmpty());
        } else if (element == QLatin1String("RightSideView")) {
            EXPECT_FALSE(ui.rightSideView->isEnabled());
            EXPECT_TRUE(ui.fileList->objectName().isEmpty());
            EXPECT_TRUE(ui.bFilelist->text().isEmpty()) << "a disabled button keeps no caption";
        } else if (element == QLatin1String("StackedWidget")) {
            EXPECT_EQ(ui.stackedWidget->count(), 0);
            EXPECT_TRUE(ui.waitPlayLogo->objectName().isEmpty());
        } else {
            // It is "show" that was turned off for this element, yet the control bar ends up
            // disabled as well as hidden.
            EXPECT_FALSE(ui.controlView->isEnabled());
            EXPECT_TRUE(ui.controlView->isHidden());
        }
    }

    // Without the window's own element nothing of the form applies.
    resources.writeJson(QStringLiteral("MainWindow"), QByteArray("{\"centralWidget\": {\"show\": true}}"));
    std::unique_ptr<MainWindow> window(makeWindow());
    EXPECT_TRUE(window->ui.topBar->objectName().isEmpty());
    // Enabled is a widget's state from birth. Together with the empty name this shows that the bar
    // was left alone, whereas a container whose own gate fails, such as the left side above, is
    // switched off.
    EXPECT_TRUE(window->ui.topBar->isEnabled());
    EXPECT_EQ(window->ui.stackedWidget->count(), 0);
}

// --- layout of the sub surfaces ---------------------------------------------

TEST_F(MainWindowTest, ShowPlayWindowLaysOutOneTwoOrThreeChannels)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    MainWindowForm& ui = window->ui;
    // The first name is deliberately unlike the others. If a swapped order such as {2, 0, 1}
    // survived the call, the first sub surface would show channel 0 and its label would read
    // "Front".
    window->channelNames[0] = QStringLiteral("Front");
    window->channelNames[1] = QStringLiteral("CAM 1");
    window->channelNames[2] = QStringLiteral("CAM 2");

    struct Case
    {
        int views;
        int channels[3];
        bool sub1, sub2, labels;
        const char* label1;
        const char* label2;
    };
    const Case cases[] = {
        {1, {0, 1, 2}, false, false, false, "CAM 1", "CAM 2"},
        {2, {0, 1, 2}, true, false, false, "CAM 1", "CAM 2"},
        {3, {0, 1, 2}, true, true, true, "CAM 1", "CAM 2"},
        // A swapped order from the last recording goes back to the canonical one.
        {3, {0, 2, 1}, true, true, true, "CAM 1", "CAM 2"},
        {3, {2, 0, 1}, true, true, true, "CAM 1", "CAM 2"},
        {0, {1, 0, 2}, false, false, true, "CAM 1", "CAM 2"},  // 0 leaves the labels as they were
    };
    // The cases share one window and run in order, each starting from the layout that the last one
    // left. The final case expects visible labels only because three channels were shown before
    // it, so moving it would change its result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.views);
        // Plants the order of surfaces and channels as an earlier recording might have left it;
        // the call has to put back 0, 1, 2.
        std::copy(std::begin(c.channels), std::end(c.channels), PlayerInterface::viewInfo.screenChannel);
        window->onShowPlayWindow(c.views);
        EXPECT_EQ(window->shownViewCount, c.views);
        // isHidden() tells of the widget's own flag. isVisible() would be false throughout, since
        // the window itself is never shown in this test.
        EXPECT_FALSE(ui.subSceneBackWidget->isHidden());
        EXPECT_EQ(!ui.subPlayerWindow1->isHidden(), c.sub1);
        EXPECT_EQ(!ui.subPlayerWindow2->isHidden(), c.sub2);
        EXPECT_EQ(!ui.subInfo1->isHidden(), c.labels);
        EXPECT_EQ(!ui.subInfo2->isHidden(), c.labels);
        EXPECT_EQ(ui.subInfo1->text(), QString::fromUtf8(c.label1));
        EXPECT_EQ(ui.subInfo2->text(), QString::fromUtf8(c.label2));
        // Every recording starts with channel 0 on the main surface.
        EXPECT_EQ(ui.playScreenView->channelId, 0);
        EXPECT_EQ(ui.subPlayerWindow1->channelId, 1);
        EXPECT_EQ(ui.subPlayerWindow2->channelId, 2);
        // Two channels expect 0 and three expect 4. For one channel or none the present value is
        // compared with itself, which leaves the stretch open in those cases.
        const int stretch = c.views == 2 ? 0 : (c.views >= 3 ? 4 : ui.subSceneLayout->columnStretch(0));
        EXPECT_EQ(ui.subSceneLayout->columnStretch(0), stretch);
    }

    // In full screen the area hides for one channel and moves for more.
    AppWindowState::currentState = AppWindowState::FullScreen;
    // The state was set by hand and no real full-screen window is involved. In the normal state
    // the area stayed visible even for one channel, so the hiding checked next comes from the
    // state.
    window->onShowPlayWindow(1);
    EXPECT_TRUE(ui.subSceneBackWidget->isHidden());
    window->onShowPlayWindow(3);
    EXPECT_FALSE(ui.subSceneBackWidget->isHidden());
    EXPECT_EQ(ui.subSceneBackWidget->pos(), QPoint(10, 40));
}

// --- where the window starts -------------------------------------------------

TEST(MainWindowGeometryTest, CentredOnTheAvailableAreaAndKeptInsideSmallOnes)
{
    // No fixture is needed here: initialGeometry is static and takes the screen area as its
    // argument, so neither a window, a store nor a real screen of that size has to exist.
    struct Case
    {
        const char* name;
        QRect available;
        QRect expected;
    };
    // On each axis the size is the smaller of the window's and the area's, and the rest is split
    // evenly around it. Full HD gives (1920 - 1366) / 2 = 277 and (1080 - 768) / 2 = 156. The
    // area's own corner is added: the panel at the top gives 24 + (1056 - 768) / 2 = 168. On the
    // narrow screen the width shrinks to 1024 and x is 0, while y is still centred at 256.
    const Case cases[] = {
        {"full hd", QRect(0, 0, 1920, 1080), QRect(277, 156, 1366, 768)},
        {"exactly the window", QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)},
        {"smaller screen", QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 720)},
        {"narrow but tall", QRect(0, 0, 1024, 1280), QRect(0, 256, 1024, 768)},
        {"dock on the left", QRect(100, 0, 1820, 1080), QRect(327, 156, 1366, 768)},
        {"panel at the top", QRect(0, 24, 1920, 1056), QRect(277, 168, 1366, 768)},
        {"primary right of another", QRect(1920, 0, 1920, 1080), QRect(2197, 156, 1366, 768)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::initialGeometry(c.available), c.expected);
    }
}

// --- the exit save and clean-up -----------------------------------------------

const char* const kSavedKeys[] = {"width", "height", "geoX", "geoY", "language",
                                  "volume", "mute", "snapshotPath", "videoPath", "version"};

// Runs the same exit twice, plainly and after onSetNotSaveSetting(), and reads the result from
// disk, since the window that saved it is gone by then.
TEST_F(MainWindowTest, ExitSavesTheTenKeysUnlessAProgramResetAskedNotTo)
{
    QTemporaryDir pictures;
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "after a program reset" : "normal exit");
        resetShared();
        // A key that the exit save does not write. It has to survive both runs, which shows that
        // the save adds to the store and does not replace it.
        resetStore({{"id", QStringLiteral("client-42")}});
        // A snapshot folder chosen in an earlier run, no video folder ever:
        // read at start, they go back as they came, the empty one empty.
        if (!reset)
            SettingInfo::programSetting->setValue(QStringLiteral("snapshotPath"), pictures.path());
        // Comes after the store has been filled, or the snapshot folder chosen above would not be
        // picked up and could not be written back at the exit.
        ViewerStartup::readExportFolders();
        // A bare pointer, because deleting the window is itself the step under test.
        auto* window = makeWindow();
        window->setGeometry(100, 120, 1000, 600);
        SettingInfo::SettingValue::language = 2;
        PlayerInterface::audioInfo.volume = 70;
        PlayerInterface::audioInfo.mute = true;
        if (reset)
            window->onSetNotSaveSetting();
        // Read back instead of repeating the numbers above, since setGeometry() keeps to the
        // window's minimum size and the result may differ from what was asked for.
        const QRect geometry = window->geometry();
        delete window;

        if (reset) {
            // None of the ten keys was put in the store for this run, so one found on disk could
            // only come from the exit save. That is why the snapshot folder is planted in the
            // normal run only.
            for (const char* key : kSavedKeys)
                EXPECT_FALSE(onDiskContains(QString::fromLatin1(key))) << key;
        } else {
            EXPECT_EQ(onDisk(QStringLiteral("width")).toInt(), geometry.width());
            EXPECT_EQ(onDisk(QStringLiteral("height")).toInt(), geometry.height());
            EXPECT_EQ(onDisk(QStringLiteral("geoX")).toInt(), geometry.x());
            EXPECT_EQ(onDisk(QStringLiteral("geoY")).toInt(), geometry.y());
            EXPECT_EQ(onDisk(QStringLiteral("language")).toInt(), 2);
            EXPECT_EQ(onDisk(QStringLiteral("volume")).toInt(), 70);
            EXPECT_EQ(onDisk(QStringLiteral("mute")).toBool(), true);
            EXPECT_EQ(onDisk(QStringLiteral("snapshotPath")).toString(), pictures.path());
            // An empty text alone could not tell a stored empty value from a missing key, so the
            // key's presence is checked first.
            EXPECT_TRUE(onDiskContains(QStringLiteral("videoPath"))) << "empty texts are stored too";
            EXPECT_EQ(onDisk(QStringLiteral("videoPath")).toString(), QString());
            EXPECT_EQ(onDisk(QStringLiteral("version")).toString(), QStringLiteral("1.0.8"));
        }
        EXPECT_EQ(onDisk(QStringLiteral("id")).toString(), QStringLiteral("client-42"));
    }
}

// Fills the three folders that the exit clean-up removes. Each gets a file inside a subfolder, so
// that only a recursive removal can succeed. It returns void because the fatal asserts need that;
// a failed one leaves this function but not the calling test.
void makeWorkFolders(const QString& base)
{
    QDir dir(base);
    for (const char* name : {"Thumbs", "Snapshot", "CONFIG"}) {
        ASSERT_TRUE(dir.mkpath(QString::fromLatin1(name) + QStringLiteral("/inner")));
        QFile file(dir.filePath(QString::fromLatin1(name) + QStringLiteral("/inner/keep.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

// True as soon as one of the three is left. exists() follows links, so a link whose target has
// gone would count as absent; the caller therefore tests for the link itself too.
bool hasAnyWorkFolder(const QString& base)
{
    for (const char* name : {"Thumbs", "Snapshot", "CONFIG"})
        if (QFileInfo::exists(base + QLatin1Char('/') + QLatin1String(name)))
            return true;
    return false;
}

TEST_F(MainWindowTest, NormalExitRemovesTheWorkFoldersAndTheLog)
{
    makeWorkFolders(SettingInfo::appDataPath);
    // A link in place of a work folder goes; what it points to stays.
    QTemporaryDir outside;
    QFile kept(outside.filePath(QStringLiteral("precious.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    kept.close();
    // The real folder has to go first, because link() does not replace an entry that already
    // exists.
    QDir(SettingInfo::appDataPath + QStringLiteral("/Thumbs")).removeRecursively();
    ASSERT_TRUE(QFile::link(outside.path(), SettingInfo::appDataPath + QStringLiteral("/Thumbs")));

    // Built and destroyed at once: the clean-up is the destructor's work. Building the window has
    // set DBG::NoFailEnd, so the log goes as well.
    delete makeWindow();
    EXPECT_FALSE(hasAnyWorkFolder(SettingInfo::appDataPath));
    EXPECT_FALSE(QFileInfo(SettingInfo::appDataPath + QStringLiteral("/Thumbs")).isSymLink());
    EXPECT_FALSE(QFile::exists(SettingInfo::appDataPath + QStringLiteral("/playerStatus.txt")));
    // A removal that walked through the link instead of deleting the link itself would have taken
    // this file.
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("precious.txt"))));
}

TEST_F(MainWindowTest, CleanUpWorksOnlyInsideAUsableDataFolder)
{
    const QString realData = SettingInfo::appDataPath;
    QTemporaryDir work;
    // Decoys: these folders have the very names that the clean-up removes, but lie outside the
    // data folder.
    makeWorkFolders(work.path());
    const QString savedCurrent = QDir::currentPath();
    // An empty data path joined with a bare folder name would resolve against the current
    // directory, so the decoys are put exactly there.
    ASSERT_TRUE(QDir::setCurrent(work.path()));

    // Four kinds of unusable path: empty, relative, the root of the file system and one that does
    // not exist.
    const char* const folders[] = {"", "relative/data", "/", "/no/such/folder/anywhere"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        ViewerTestEnv::clearLog();
        auto* window = makeWindow();
        // Changed only after the window is built, so that the start runs with the real folder and
        // just the destructor meets the bad one.
        SettingInfo::appDataPath = QString::fromLatin1(folder);
        delete window;
        // Put back at once, so that the next turn's window and the tear-down work with the real
        // folder again.
        SettingInfo::appDataPath = realData;
        EXPECT_TRUE(QFile::exists(work.path() + QStringLiteral("/Thumbs/inner/keep.bin")));
        EXPECT_TRUE(QFile::exists(work.path() + QStringLiteral("/Snapshot/inner/keep.bin")));
        EXPECT_TRUE(QFile::exists(work.path() + QStringLiteral("/CONFIG/inner/keep.bin")));
        // The refusal stands between the two delete lines: the folders are skipped as a whole, yet
        // the exit goes on to its last step.
        EXPECT_TRUE(inOrder(parseLog(ViewerTestEnv::logLines()),
                            {QStringLiteral("[MainWindow]: Delete Thumbs..."),
                             QStringLiteral("[MainWindow]: No usable application data folder; nothing removed."),
                             QStringLiteral("[MainWindow]: Delete log File...")}));
    }
    // The temporary folder is removed when the test ends, and later tests should not be left
    // running in a directory that has gone.
    QDir::setCurrent(savedCurrent);
}

TEST_F(MainWindowTest, LogStaysWhenTheRunWasNotMarkedForDeletion)
{
    auto* window = makeWindow();
    // Has to follow makeWindow(), since building the window sets the flag to true.
    DBG::NoFailEnd = false;
    delete window;
    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    // The next check reads the last line but one, which needs two lines to be there.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.at(log.size() - 2).message, QStringLiteral("Destruct complete!"));
    // The line names the step and not its outcome: it is logged here although the file stays,
    // which is what lets the test read it.
    EXPECT_EQ(log.last().message, QStringLiteral("[MainWindow]: Delete log File..."));
}

TEST_F(MainWindowTest, RunningCardWatchEndsBeforeTheWindowGoes)
{
    QTemporaryDir card;
    SettingInfo::SettingValue::sdCardPath = card.path();
    auto* window = makeWindow();
    // Copied out now, because the window's own pointer cannot be read once the window is deleted.
    CheckSDThread* thread = window->sdCheckThread;
    // A QPointer turns null when its object is destroyed, so it can be asked about the thread
    // afterwards without touching freed memory.
    QPointer<CheckSDThread> watch(thread);
    thread->start();
    // start() returns before the thread has done anything. Without this wait the window might be
    // deleted while the watch is still idle, and the test would not cover a running one.
    ASSERT_TRUE(QTest::qWaitFor([thread] { return thread->watchActive.load(); }, 2000));
    delete window;
    // Qt aborts the program when a QThread object is destroyed while still running. Getting here
    // with a null pointer therefore means that the thread was ended first and deleted after.
    EXPECT_TRUE(watch.isNull());
    // Its lines (and its destructor's) came before the log was deleted.
    EXPECT_FALSE(QFile::exists(SettingInfo::appDataPath + QStringLiteral("/playerStatus.txt")));
}

}  // namespace
