// The settings dialog on a real mounted card: its menus and pages, the
// unsaved-change count, OK writing the card's config.bin (checked here by a
// reader of its own, not the viewer's), Cancel writing nothing, failed
// writes keeping the dialog open, the agreement key and the update check
// over a stand-in launcher.

#include "CardFileReader.h"
#include "ConfigAccess.h"
#include "DBG.h"
#include "KivButton.h"
#include "KivComboBox.h"
#include "KivToggleButton.h"
#include "LauncherStub.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingOptUpdate.h"
#include "SettingView.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using SV = SettingInfo::SettingValue;
using WindowTestSupport::ModalDriver;

// A file that cannot be opened gives the same empty array as an empty file, so a test that relies
// on the content compares it with bytes read earlier.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings, the link and its socket are static and outlive a test, so SetUp and TearDown both
// put them back. The helpers reach into the dialog's own tree, pages and rows, and each finds its
// target by the text or object name it has on screen.
class SettingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stored key starts at "1" for each test; the OK test expects to find that same value
        // after a save that touched no program choice.
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        ConfigAccess::closeCard();
        // Groups left by an earlier test would otherwise reach the next dialog, and the test
        // without a card needs a state that has none.
        SettingInfo::configStructure.clear();
        SV::modelVariant = 0;
        SV::programVersion = QStringLiteral("1.0.8");
        SV::programUuid = QStringLiteral("3f2a-uuid");
        SV::alwaysDownload = false;
        SV::automaticSend = false;
        LocalNetwork::isEnableComm = false;
        ViewerTestEnv::clearLog();
    }
    void TearDown() override
    {
        ConfigAccess::closeCard();
        SettingInfo::configStructure.clear();
        // Only the test that leaves its link up gets here with a socket. A test that frees its own
        // must set the pointer to null, or this would delete it twice. The inner socket goes first
        // because it is reached through the outer object.
        if (LocalNetwork::localSocket) {
            delete LocalNetwork::localSocket->socket;
            delete LocalNetwork::localSocket;
            LocalNetwork::localSocket = nullptr;
        }
        LocalNetwork::isEnableComm = false;
    }

    // A tmpfs card with a model's fixture, read as the card browser reads it.
    QString openCard(const QString& model = QStringLiteral("KM47AV"))
    {
        QString why;
        // An empty path means the mount failed. The reason is kept in skipReason so that the
        // caller can skip the test instead of failing it on a machine that does not allow mounts.
        card = volumes.mountTmpfs(QStringLiteral("CARD"), 1024 * 1024, &why);
        if (card.isEmpty()) {
            skipReason = why;
            return card;
        }
        // The extra bytes after the fixture let a test see that a save leaves whatever follows the
        // known structure in place.
        EXPECT_TRUE(TestVolumes::writeFile(configFile(), TestVolumes::fixture(model) + tail));
        ConfigAccess access;
        EXPECT_EQ(access.readConfig(QDir(card)), ConfigAccess::ReadOk);
        // The path has to be set before a dialog is built, so each card test calls openCard first.
        SV::sdCardPath = card;
        return card;
    }
    // Meaningful only after openCard has succeeded: with an empty card this is
    // "/CONFIG/config.bin" at the root of the file system.
    QString configFile() const { return card + QStringLiteral("/CONFIG/config.bin"); }

    // Searches all levels for the exact text and takes the first match, so a text used here must
    // occur once in the tree. Gives null when nothing matches.
    static QTreeWidgetItem* treeItem(SettingView& dialog, const QString& text)
    {
        const QList<QTreeWidgetItem*> found =
            dialog.ui.trSettingItemTree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Changes the current item directly, without a mouse click. The assertion leaves only this
    // helper: a missing item marks the test as failed, but the test itself runs on.
    static void select(SettingView& dialog, const QString& text)
    {
        QTreeWidgetItem* item = treeItem(dialog, text);
        ASSERT_TRUE(item) << text.toStdString();
        dialog.ui.trSettingItemTree->setCurrentItem(item);
    }
    // Rows are found by name so that the tests do not depend on their order on the page. Gives -1
    // when no row has the name.
    static int rowIndex(const SettingOpt::Rows& rows, const QString& name)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return -1;
    }
    static QWidget* rowLine(SettingOpt* page, int i)
    {
        // The widget of row i carries the object name "row" plus its index, so rows[3] is shown by
        // "row3". This ties the order of the row list to the names on the page.
        return page->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(i));
    }
    // Picks choice k of a row's choice group the way a user does.
    static void pick(SettingOpt* page, const SettingOpt::Rows& rows, const QString& name, int k)
    {
        const int i = rowIndex(rows, name);
        ASSERT_GE(i, 0) << name.toStdString();
        QWidget* line = rowLine(page, i);
        ASSERT_TRUE(line);
        // A row offers its choices either in one combo box or as a set of toggle buttons. The
        // combo box is looked for first; without one, choice k is the button named "button" plus
        // k, for example "button0".
        if (auto* combo = line->findChild<KivComboBox*>(QStringLiteral("comboBox"))) {
            combo->setCurrentIndex(k);
            return;
        }
        auto* choice = line->findChild<KivToggleButton*>(QStringLiteral("button") + QString::number(k));
        ASSERT_TRUE(choice) << name.toStdString();
        choice->click();
    }
    SettingOpt::Rows& rowsOf(SettingView& dialog, const QString& part)
    {
        // Returned by reference so that a test sees pendingValue change as it clicks. The
        // reference must not outlive the dialog, and the tests take it for device pages only after
        // the device menu has been opened.
        return dialog.partList[dialog.getIndexNum(part)].rows;
    }

    TestVolumes volumes;
    // Stays empty until a mount succeeds; the voice guide test uses this to mount once for all its
    // cases.
    QString card;
    QString skipReason;
    const QByteArray tail = QByteArray("owned by nobody");
};

TEST_F(SettingViewTest, AFreshDialogShowsTheProgramMenuAndNoDeviceWithoutACard)
{
    SettingView dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.currentMenu, QStringLiteral("Orvilo"));
    ASSERT_TRUE(dialog.programRoot);
    EXPECT_EQ(dialog.programRoot->text(0), QStringLiteral("Orvilo"));
    EXPECT_EQ(dialog.programRoot->childCount(), 2);
    // The root is only a heading, which is why the current item checked next is one of its
    // children.
    EXPECT_FALSE(dialog.programRoot->flags() & Qt::ItemIsSelectable);
    ASSERT_TRUE(dialog.ui.trSettingItemTree->currentItem());
    EXPECT_EQ(dialog.ui.trSettingItemTree->currentItem()->text(0), QStringLiteral("Program Setting"));
    ASSERT_TRUE(dialog.programPage);
    EXPECT_TRUE(dialog.programPage->isVisible());
    EXPECT_EQ(dialog.programPage->ui.item1Label->text(), QStringLiteral("1.0.8 "));
    EXPECT_EQ(dialog.programPage->ui.item2Label->text(), QStringLiteral("3f2a-uuid "));
    EXPECT_FALSE(dialog.ui.bDevice->isEnabled());
    EXPECT_EQ(dialog.ui.bDevice->text(), QStringLiteral("Device")) << "named while disabled";
    EXPECT_TRUE(dialog.ui.bOrvilo->isChecked());

    // The device menu without a card: five items, no pages, and none later.
    dialog.onSetDeviceMenu();
    ASSERT_TRUE(dialog.deviceRoot);
    EXPECT_EQ(dialog.deviceRoot->childCount(), 5);
    EXPECT_FALSE(dialog.cameraPage);
    // The flag records that building the pages was attempted, not that it succeeded: it is set
    // here although cameraPage is still null.
    EXPECT_TRUE(dialog.devicePagesTried);
}

// Follows one row from the card's value to a pending change and back, with menu switches between,
// to show that the unsaved notice depends on values and not on clicks.
TEST_F(SettingViewTest, DeviceMenuShowsTheCardsValuesAndCountsUnsavedRows)
{
    if (openCard().isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    SettingView dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(dialog.ui.bDevice->isEnabled());
    dialog.ui.bDevice->click();
    ASSERT_TRUE(dialog.deviceRoot);
    QStringList children;
    for (int i = 0; i < dialog.deviceRoot->childCount(); ++i)
        children << dialog.deviceRoot->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{"Camera", "Battery Protection", "Memory", "Sensitive", "System"}));
    ASSERT_TRUE(dialog.cameraPage && dialog.batteryPage && dialog.memoryPage && dialog.sensitivePage
                && dialog.systemPage);
    EXPECT_TRUE(dialog.cameraPage->isVisible());
    EXPECT_EQ(dialog.ui.trSettingItemTree->currentItem()->text(0), QStringLiteral("Camera"));

    // The fixture holds hdr 1 and videoBitrate 1.
    SettingOpt::Rows& camera = rowsOf(dialog, QStringLiteral("Camera"));
    const int hdr = rowIndex(camera, QStringLiteral("HDR"));
    // This row is a single on/off button and not a group of choices, so pick() does not fit it.
    auto* hdrButton = rowLine(dialog.cameraPage, hdr)->findChild<KivButton*>(QStringLiteral("button"));
    ASSERT_TRUE(hdrButton);
    EXPECT_TRUE(hdrButton->isChecked());
    EXPECT_EQ(dialog.ui.SettingState->text(), QString());

    hdrButton->click();
    EXPECT_EQ(dialog.ui.SettingState->text(), QStringLiteral("There are unsaved settings."));
    // Switching menus keeps pages and pending values.
    SettingOpt* before = dialog.cameraPage;
    dialog.ui.bOrvilo->click();
    dialog.ui.bDevice->click();
    // The same pointer shows that the page was kept. A rebuilt page would have started again from
    // the card's value and lost the pending 0.
    EXPECT_EQ(dialog.cameraPage, before);
    EXPECT_EQ(camera[hdr].pendingValue, 0);
    EXPECT_EQ(dialog.ui.SettingState->text(), QStringLiteral("There are unsaved settings."));
    // The second click takes the pending value from 0 back to 1, which equals the card's value, so
    // the row no longer counts as unsaved.
    hdrButton->click();
    EXPECT_EQ(dialog.ui.SettingState->text(), QString()) << "back to the card's value";

    // The linked pages refresh each other when either is selected.
    select(dialog, QStringLiteral("Sensitive"));
    EXPECT_TRUE(dialog.sensitivePage->isVisible());
    EXPECT_FALSE(dialog.cameraPage->isVisible());
    select(dialog, QStringLiteral("Battery Protection"));
    EXPECT_TRUE(dialog.batteryPage->isVisible());
}

// Compares the file before and after a save on three levels: raw bytes that must not move, the
// checksum, and every decoded field.
TEST_F(SettingViewTest, OkWritesTheChangedFieldsAndAFreshChecksumToTheCard)
{
    if (openCard().isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    const QByteArray before = readAll(configFile());
    SettingView dialog(nullptr);
    dialog.show();
    dialog.ui.bDevice->click();
    SettingOpt::Rows& camera = rowsOf(dialog, QStringLiteral("Camera"));
    SettingOpt::Rows& system = rowsOf(dialog, QStringLiteral("System"));
    pick(dialog.cameraPage, camera, QStringLiteral("Front Resolution"), 0);   // 1 -> 0
    pick(dialog.cameraPage, camera, QStringLiteral("Front Record FPS"), 1);   // 0 -> 1
    select(dialog, QStringLiteral("System"));
    pick(dialog.systemPage, system, QStringLiteral("Speaker Volume"), 0);     // 3 -> 0: voice guide off
    pick(dialog.systemPage, system, QStringLiteral("Time Zone"), 0);          // -300 -> -720
    EXPECT_EQ(dialog.ui.SettingState->text(), QStringLiteral("There are unsaved settings."));

    // The driver must exist before the click: a modal box would hold click() until somebody closes
    // it. It also records the text of each box, so an empty list means the save raised none.
    ModalDriver driver(ModalDriver::Agreement::Agree);
    dialog.ui.bOk->click();
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialog.isVisible()) << "a written card closes the dialog";

    const QByteArray after = readAll(configFile());
    // The save replaces values in place; a file that grew or shrank would shift the bytes that
    // follow the structure.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(160), before.left(160)) << "header blocks as they were";
    EXPECT_TRUE(after.endsWith(tail));
    const CardFile was = readCard(before, QStringLiteral("KM47AV"));
    const CardFile now = readCard(after, QStringLiteral("KM47AV"));
    // The untouched fixture has to pass first, otherwise a good result for the new file would
    // prove nothing about the reader's checksum test.
    ASSERT_TRUE(was.checksumOk);
    EXPECT_TRUE(now.checksumOk);
    // Starting from all the old values makes the comparison strict: a field that changed without
    // being listed below fails the test just as a missing change does.
    std::map<QString, qint32> want = was.values;
    want[QStringLiteral("frontResolution")] = 0;
    want[QStringLiteral("frontFps")] = 1;
    want[QStringLiteral("volume")] = 0;
    // No row was picked for this one. It follows from the speaker volume going from 3 to 0.
    want[QStringLiteral("voiceGuide")] = 0;
    want[QStringLiteral("timeZone")] = -720;
    EXPECT_EQ(now.values, want);
    EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(), QStringLiteral("1"));
}

TEST_F(SettingViewTest, SpeakerVolumeDrivesTheVoiceGuideOnlyWhenItChanged)
{
    struct Case
    {
        const char* name;
        // Index of the choice to pick, which for this row is also the volume itself: choice 0 is
        // volume 0.
        int volumeChoice;  // -1: volume untouched
        int voiceGuide;
    };
    // The fixture holds voiceGuide 1 and volume 3.
    const Case cases[] = {{"volume 0 turns it off", 0, 0}, {"volume 5 keeps it on", 5, 1}, {"untouched", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigAccess access;
        // Mounts on the first pass only; later passes find card already set and reuse the same
        // volume.
        if (card.isEmpty() && openCard().isEmpty())
            GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
        // The previous case has changed the card, so each case puts the fixture back and reads it
        // again. Without that, the "untouched" case would start from volume 5 instead of 3.
        ASSERT_TRUE(TestVolumes::writeFile(configFile(), TestVolumes::fixture(QStringLiteral("KM47AV"))));
        ASSERT_EQ(access.readConfig(QDir(card)), ConfigAccess::ReadOk);
        ModalDriver driver(ModalDriver::Agreement::Agree);
        SettingView dialog(nullptr);
        dialog.ui.bDevice->click();
        SettingOpt::Rows& system = rowsOf(dialog, QStringLiteral("System"));
        select(dialog, QStringLiteral("System"));
        if (c.volumeChoice >= 0)
            pick(dialog.systemPage, system, QStringLiteral("Speaker Volume"), c.volumeChoice);
        // Changed in every case, so that even the one that leaves the volume alone has something
        // to save. The dateFormat check below then proves that the write took place.
        pick(dialog.systemPage, system, QStringLiteral("Date Format"), 2);
        dialog.ui.bOk->click();
        const CardFile now = readCard(readAll(configFile()), QStringLiteral("KM47AV"));
        EXPECT_EQ(now.values.at(QStringLiteral("voiceGuide")), c.voiceGuide);
        EXPECT_EQ(now.values.at(QStringLiteral("dateFormat")), 2);
        EXPECT_TRUE(driver.messages.isEmpty());
    }
}

TEST_F(SettingViewTest, CancelCloseAndEscapeWriteNothing)
{
    if (openCard().isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    const QByteArray before = readAll(configFile());
    // The time stamp catches a rewrite with identical bytes, which comparing the content alone
    // would miss.
    const QDateTime stamp = QFileInfo(configFile()).lastModified();
    // A new dialog for each way out, each with a real pending change, so there is something that
    // could have been written by mistake.
    for (const char* how : {"cancel", "close", "escape"}) {
        SCOPED_TRACE(how);
        SettingView dialog(nullptr);
        dialog.show();
        dialog.ui.bDevice->click();
        SettingOpt::Rows& camera = rowsOf(dialog, QStringLiteral("Camera"));
        pick(dialog.cameraPage, camera, QStringLiteral("Front Resolution"), 0);
        if (QByteArray(how) == "cancel")
            dialog.ui.bCancel->click();
        else if (QByteArray(how) == "close")
            dialog.ui.bClose->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(readAll(configFile()), before);
    EXPECT_EQ(QFileInfo(configFile()).lastModified(), stamp);
    // Hidden files are listed too, so a temporary file left beside config.bin would show up.
    EXPECT_EQ(QDir(card + QStringLiteral("/CONFIG")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.bin")});
}

// Fails the save twice, first on a read-only card and then with the card gone, and checks that the
// file, the groups in memory and the user's choices all survive.
TEST_F(SettingViewTest, AFailedWriteKeepsTheDialogOpenWithTheReasonAndTheChoicesPending)
{
    if (openCard().isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    const QByteArray before = readAll(configFile());
    // Taken before the save, to compare with the groups in memory after it has failed.
    const QList<ConfigStruct> groups = SettingInfo::configStructure;
    SettingView dialog(nullptr);
    dialog.show();
    dialog.ui.bDevice->click();
    SettingOpt::Rows& camera = rowsOf(dialog, QStringLiteral("Camera"));
    pick(dialog.cameraPage, camera, QStringLiteral("Front Resolution"), 0);
    // Done after the dialog has read the card and the choice is pending, so that only the save
    // meets the read-only volume.
    ASSERT_TRUE(volumes.remountReadOnly(card));
    ViewerTestEnv::clearLog();

    {
        ModalDriver driver(ModalDriver::Agreement::Agree);
        dialog.ui.bOk->click();
        // Must stop the test here when no box was shown, since the next line reads the first
        // entry.
        ASSERT_EQ(driver.messages.size(), 1);
        EXPECT_TRUE(driver.messages[0].startsWith(QStringLiteral("The settings could not be written to the card.")))
            << driver.messages[0].toStdString();
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ui.SettingState->text(), QStringLiteral("There are unsaved settings."));
    EXPECT_EQ(readAll(configFile()), before);
    // Leaving out the first letter matches the word with a capital or a small "c". A failed save
    // must not log that it completed.
    for (const QString& line : ViewerTestEnv::logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("omplete!"))) << line.toStdString();
    // The groups hold the card's values again, so a later write starts from them.
    ASSERT_EQ(SettingInfo::configStructure.size(), groups.size());
    for (int g = 0; g < groups.size(); ++g)
        for (int f = 0; f < groups[g].fields.size(); ++f)
            EXPECT_EQ(SettingInfo::configStructure[g].fields[f].value, groups[g].fields[f].value);

    // The card gone: "SD is not exist!", still open.
    ASSERT_TRUE(volumes.unmount(card));
    // Unmounting leaves the empty mount point behind. Removing it makes the path itself disappear,
    // as the "not exist" case needs.
    QDir().rmdir(card);
    ModalDriver driver(ModalDriver::Agreement::Agree);
    dialog.ui.bOk->click();
    EXPECT_EQ(driver.messages, QStringList{QStringLiteral("SD is not exist!")});
    EXPECT_TRUE(dialog.isVisible());
}

// Runs without a card, so OK has only the program's own choices to store.
TEST_F(SettingViewTest, TheAgreementKeyAfterOk)
{
    struct Case
    {
        bool download, send;
        const char* stored;
    };
    // The stored number is a sum: 1 is the agreement already there, 2 is added for download and 4
    // for send. Download alone gives 1 + 2 = 3, send alone 1 + 4 = 5, both 7.
    for (const Case c : {Case{false, false, "1"}, Case{true, false, "3"}, Case{false, true, "5"}, Case{true, true, "7"}}) {
        SCOPED_TRACE(c.stored);
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        // The send choice comes from this static and must be set before the dialog is built, while
        // the download choice is made by a click on the page.
        SV::automaticSend = c.send;
        ModalDriver driver(ModalDriver::Agreement::Agree);
        SettingView dialog(nullptr);
        dialog.show();
        select(dialog, QStringLiteral("Update"));
        ASSERT_TRUE(dialog.updatePage->isVisible());
        EXPECT_FALSE(dialog.updatePage->ui.item1Button1->isChecked());
        if (c.download)
            dialog.updatePage->ui.item1Button1->click();
        dialog.ui.bOk->click();
        EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_FALSE(dialog.isVisible()) << "no card: only the program's choices";
    }
    // The page shows bit 2 of what is stored; two clicks restore the choice.
    WindowTestSupport::resetStore({{"agreement", QStringLiteral("7")}});
    SettingView dialog(nullptr);
    select(dialog, QStringLiteral("Update"));
    EXPECT_TRUE(dialog.updatePage->GetDownloadUpdate());
    // The first click turns the choice off and the second turns it on again; the getter and the
    // button must agree afterwards.
    dialog.updatePage->ui.item1Button1->click();
    dialog.updatePage->ui.item1Button1->click();
    EXPECT_TRUE(dialog.updatePage->GetDownloadUpdate());
    EXPECT_TRUE(dialog.updatePage->ui.item1Button1->isChecked());
}

// Covers two states that give the same message: no link at all, and a link that is up but not
// allowed to send.
TEST_F(SettingViewTest, UpdateCheckAnswersAtOnceWhenTheLinkIsOffOrMuted)
{
    SettingView dialog(nullptr);
    select(dialog, QStringLiteral("Update"));
    {
        ModalDriver driver(ModalDriver::Agreement::Agree);
        dialog.updatePage->ui.item2Button1->click();
        EXPECT_EQ(driver.messages, QStringList{QStringLiteral("Network communication is not working now.")});
    }
    // This launcher answers the greeting with "DisableNetwork", which leaves isEnableComm true and
    // isEnableSend false. It has a newer version ready, but the page must not get as far as asking
    // for it.
    LauncherStub launcher({"DisableNetwork", 0, QByteArray("9.9.9")});
    launcher.start();
    // The launcher must be listening before initialize() runs, because the greeting is exchanged
    // inside that call: the flags are checked right after it.
    ASSERT_TRUE(launcher.waitListening());
    LocalNetwork::localSocket = new LocalSocket();
    LocalNetwork::localSocket->initialize();
    ASSERT_TRUE(LocalNetwork::isEnableComm);
    ASSERT_FALSE(LocalNetwork::localSocket->isEnableSend);
    ModalDriver driver(ModalDriver::Agreement::Agree);
    dialog.updatePage->ui.item2Button1->click();
    EXPECT_EQ(driver.messages, QStringList{QStringLiteral("Network communication is not working now.")});
    // Gives a message sent by mistake time to arrive before the launcher's list is read.
    QTest::qWait(100);
    EXPECT_EQ(launcher.received(), QList<QByteArray>{"HelloLauncher"}) << "nothing sent on a muted link";
}

TEST_F(SettingViewTest, UpdateCheckTakesOnlyVersionShapedAnswers)
{
    struct Case
    {
        const char* answer;
        bool latest;      // "It's latest version!" shows
        bool stillOpen;   // the question still waits for a version
    };
    // The installed version is 1.0.8. Parts are compared as numbers, so 1.0.10 is newer although
    // it sorts before 1.0.8 as text. A shorter "1.0" counts as older and "2" as newer. Five parts
    // are too many to be taken as a version.
    const Case cases[] = {
        {"1.0.8", true, false},  {"1.0.7", true, false}, {"1.0", true, false},  {"1.0.10", false, false},
        {"2", false, false},     {"rm -rf /", false, true}, {"1.0.8.9.9", false, true}, {"Update", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        LauncherStub launcher({"HelloClient", 0, QByteArray(c.answer)});
        launcher.start();
        ASSERT_TRUE(launcher.waitListening());
        LocalNetwork::localSocket = new LocalSocket();
        LocalNetwork::localSocket->initialize();
        ASSERT_TRUE(LocalNetwork::isEnableComm);
        {
            // The dialog lives in an inner block so that it is destroyed before the socket its
            // page is connected to.
            SettingView dialog(nullptr);
            select(dialog, QStringLiteral("Update"));
            ModalDriver driver(ModalDriver::Agreement::Agree);
            // Must be attached before the click so that an answer cannot slip past it.
            QSignalSpy answers(LocalNetwork::localSocket, &LocalSocket::onSendRecvMessage);
            dialog.updatePage->ui.item2Button1->click();
            // The link hands on only the launcher's words and version texts;
            // anything else never reaches the page.
            EXPECT_EQ(answers.wait(c.stillOpen ? 1000 : 3000), !c.stillOpen);
            QTest::qWait(100);
            EXPECT_EQ(driver.messages.contains(QStringLiteral("It's latest version!")), c.latest);
            // A newer version raises no box here either, so an empty list alone does not tell it
            // from a rejected answer; the connection check below does.
            EXPECT_EQ(driver.messages.size(), c.latest ? 1 : 0);
            // disconnect() returns true only if there was a connection to remove, so it tells
            // whether the page is still waiting. An accepted answer has already ended the
            // connection; a rejected one leaves it in place.
            const bool connected = QObject::disconnect(LocalNetwork::localSocket, &LocalSocket::onSendRecvMessage,
                                                       dialog.updatePage, &SettingOptUpdate::onRecvMessage);
            EXPECT_EQ(connected, c.stillOpen);
            EXPECT_EQ(launcher.received(), (QList<QByteArray>{"HelloLauncher", "Version"}));
        }
        // Each case has its own launcher and so needs its own socket. The null pointer and the
        // cleared flag leave nothing for TearDown to free after the last case.
        delete LocalNetwork::localSocket->socket;
        delete LocalNetwork::localSocket;
        LocalNetwork::localSocket = nullptr;
        LocalNetwork::isEnableComm = false;
    }
}

}  // namespace
