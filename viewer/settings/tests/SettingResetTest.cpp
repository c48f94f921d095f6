// The settings dialog's card format, device reset and program reset, on a
// card mounted for the test: what the card holds afterwards (read by the
// tests' own reader), what the dialog tells the main window, and what the
// settings store keeps.

#include "CardFileReader.h"
#include "ConfigAccess.h"
#include "FormatTestSupport.h"
#include "JsonToSetting.h"
#include "KivButton.h"
#include "KivToggleButton.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingView.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using SV = SettingInfo::SettingValue;
using namespace FormatTestSupport;

// Used to prepare the card, to read its file and to pick the settings description; all three must
// mean the same model.
const QString kModel = QStringLiteral("KM47AV");
// The tests compare the texts word for word, because the question asked tells which way the dialog
// went: a plain format, a reset that needs a format, or a reset that does not.
const QString kFormatQuestion =
    QStringLiteral("Do you Really want to file format?\nIt can't go back if you clicked yes.");
const QString kResetFormatQuestion =
    QStringLiteral("The memory will be formatted to return some settings to defaults.\nIt can't go back if you clicked yes.");
const QString kFactoryQuestion =
    QStringLiteral("Would you like to return your device to factory settings?\nIt can't go back if you clicked yes.");
const QString kUnsaved = QStringLiteral("There are unsaved settings.");
const QString kNotWritten = QStringLiteral("The settings could not be written to the card. The card keeps its previous settings.");

// Every field value of the configuration groups, in order.
QList<double> fieldValues()
{
    QList<double> values;
    // std::as_const keeps the loop from detaching the shared list. The snapshot is compared before
    // and after a write, to show whether the groups in memory changed.
    for (const ConfigStruct& group : std::as_const(SettingInfo::configStructure))
        for (const ConfigField& field : group.fields)
            values << field.value;
    return values;
}

// The rows of the model's settings description, as a device reset reads them.
QList<JsonSettingData::PartStruct> descriptionOf(const QString& model)
{
    // A new reader for each call, since selecting a model takes it out of the loaded document.
    JsonToSetting reader;
    reader.openFile();
    reader.setModel(model);
    return reader.getItem();
}

// Card, configuration groups, play state and settings store are all shared by the whole program,
// so the fixture brings each to a known state. The opened card belongs to the fixture and lasts as
// long as the test.
class SettingResetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        ConfigAccess::closeCard();
        ConfigAccess::unrestoredBackup.clear();
        SettingInfo::configStructure.clear();
        // Starts from a state other than Idle, so that the tests expecting Idle after a format or
        // a reset see a change.
        PlayerInterface::playInfo.state = PlayState::Ready;
        // A CONFIG folder left in the program's data by an earlier run would spoil the check that
        // a reset without a format makes no copy there.
        QDir(SettingInfo::appDataPath + QStringLiteral("/CONFIG")).removeRecursively();
    }
    void TearDown() override
    {
        // Closes the card while it is still mounted; the fixture's card member is destroyed later.
        ConfigAccess::closeCard();
        SettingInfo::configStructure.clear();
        PlayerInterface::playInfo.state = PlayState::Idle;
    }

    // Puts a recording next to CONFIG. It is the witness of a format: afterwards the card holds
    // CONFIG alone, while without a format the recording is still listed. False means no usable
    // card, and the test is skipped.
    bool openCard()
    {
        if (card.open(kModel).isEmpty())
            return false;
        return writeFile(card.card + QStringLiteral("/DCIM/2024_0101_120000_INF_1.mp4"), "recording");
    }
    // Sets a field on the card, as if the camera had stored it.
    void storeField(const QString& name, int value)
    {
        // Changes the groups in memory, in each group that has a field of this name, and then
        // writes them all to the card, so memory and card agree. It needs an opened card and must
        // run before the dialog is created if the dialog's rows are to show the value.
        for (ConfigStruct& group : SettingInfo::configStructure)
            for (ConfigField& field : group.fields)
                if (field.name == name)
                    field.value = value;
        ConfigAccess access;
        ASSERT_TRUE(access.writeMemory()) << access.lastError.toStdString();
    }
    std::unique_ptr<SettingView> deviceDialog()
    {
        auto dialog = std::make_unique<SettingView>(nullptr);
        // No pauses between the steps of the format, to keep the tests short.
        dialog->cardConfig.formatPauses = {0, 0, 0};
        dialog->show();
        // Switches to the device's side as a user would, after the dialog is shown.
        dialog->ui.bDevice->click();
        return dialog;
    }
    // A reference into the dialog's own list, so a test sees later changes without asking again.
    // It must not be used after the dialog is gone.
    static SettingOpt::Rows& rowsOf(SettingView& dialog, const QString& part)
    {
        return dialog.partList[dialog.getIndexNum(part)].rows;
    }
    static int rowIndex(const SettingOpt::Rows& rows, const QString& name)
    {
        // -1 if there is no such row; callers that index with the result check it first.
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return -1;
    }
    // Clicks choice k of a row's choice group, as a user does.
    static void pick(SettingOpt* page, const SettingOpt::Rows& rows, const QString& name, int k)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the failure recorded. The click runs through the page to the dialog, so a question may
        // come up before it returns.
        const int i = rowIndex(rows, name);
        ASSERT_GE(i, 0) << name.toStdString();
        QWidget* line = page->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(i));
        ASSERT_TRUE(line);
        auto* choice = line->findChild<KivToggleButton*>(QStringLiteral("button") + QString::number(k));
        ASSERT_TRUE(choice) << name.toStdString();
        choice->click();
    }
    // Clicks a command row's button (Format, Initialize), as a user does.
    static void command(SettingOpt* page, const SettingOpt::Rows& rows, const QString& name)
    {
        const int i = rowIndex(rows, name);
        ASSERT_GE(i, 0) << name.toStdString();
        QWidget* line = page->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(i));
        ASSERT_TRUE(line);
        // A command row has a single button without a number, unlike the numbered ones of a choice
        // row.
        auto* button = line->findChild<KivButton*>(QStringLiteral("button"));
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
    }
    // Shows a device page by its tree item.
    static void select(SettingView& dialog, const QString& category)
    {
        // The search is recursive because categories may sit below another tree item. Exactly one
        // match is required, otherwise the wrong page might be shown.
        const QList<QTreeWidgetItem*> found = dialog.ui.trSettingItemTree->findItems(category, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << category.toStdString();
        dialog.ui.trSettingItemTree->setCurrentItem(found.first());
    }
    static int unsavedRows(const SettingView& dialog)
    {
        // Counts over all categories, so a change left on a page that is not in view is found as
        // well.
        int n = 0;
        for (const JsonSettingData::PartStruct& part : dialog.partList)
            for (const JsonSettingData::RowStruct& row : part.rows)
                n += JsonSettingData::isUnsaved(row) ? 1 : 0;
        return n;
    }
    // The initial values of the model's description are on the card, the voice guide on.
    static void expectInitialValues(const CardFile& card)
    {
        EXPECT_TRUE(card.checksumOk);
        // Counts the rows compared. Without it an empty description would pass, as the loop would
        // have nothing to check.
        int checked = 0;
        for (const JsonSettingData::PartStruct& part : descriptionOf(kModel))
            for (const JsonSettingData::RowStruct& row : part.rows)
                if (row.initial != -1 && !row.link.isEmpty()) {
                    SCOPED_TRACE(row.name.toStdString());
                    EXPECT_EQ(card.values.at(row.link), row.initial);
                    ++checked;
                }
        EXPECT_GT(checked, 10);
        // Checked by name on top of the loop, since the voice guide has to be on whatever the rows
        // say.
        EXPECT_EQ(card.values.at(QStringLiteral("voiceGuide")), 1);
    }
    QStringList cardEntries() const
    {
        // Hidden entries are listed too, so that a leftover file with a leading dot is noticed.
        return QDir(card.card).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Reads the card's file again on each call and does not ask the program's own groups, which
    // could hold values that never reached the card.
    CardFile onCard() const { return readCard(readFile(card.config()), kModel); }

    OpenedCard card;
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would go on without a card. The do/while makes it one statement
// that takes a semicolon.
#define OPEN_CARD()                                                          \
    do {                                                                     \
        if (!openCard())                                                     \
            GTEST_SKIP() << "cannot mount a card: " << card.why.toStdString(); \
    } while (0)

TEST_F(SettingResetTest, DecliningTheFormatPutsTheRowBackAndKeepsOtherChoicesPending)
{
    OPEN_CARD();
    const QByteArray before = readFile(card.config());
    auto dialog = deviceDialog();
    SettingOpt::Rows& camera = rowsOf(*dialog, QStringLiteral("Camera"));
    const int bitrate = rowIndex(camera, QStringLiteral("Video Bitrate"));
    const int fps = rowIndex(camera, QStringLiteral("Front Record FPS"));
    ASSERT_GE(bitrate, 0);
    ASSERT_GE(fps, 0);
    // The two choices have values 0 and 1, so 1 - value is always the other one.
    pick(dialog->cameraPage, camera, QStringLiteral("Front Record FPS"), 1 - camera[fps].value);
    ASSERT_TRUE(JsonSettingData::isUnsaved(camera[fps]));

    // Must exist before the click, since the question comes up while the click is still being
    // handled. Each entry answers one question; false is No.
    Answers answers({false});
    // Picks 0 if the card has 2, and 2 otherwise, so the click is a change whatever the fixture
    // card holds.
    pick(dialog->cameraPage, camera, QStringLiteral("Video Bitrate"), camera[bitrate].value == 2 ? 0 : 2);
    EXPECT_EQ(answers.texts, QStringList{kFormatQuestion});
    // Only the row that asked is undone. The frame rate was chosen earlier and has to survive the
    // No.
    EXPECT_FALSE(JsonSettingData::isUnsaved(camera[bitrate])) << "back to its previous choice";
    EXPECT_TRUE(JsonSettingData::isUnsaved(camera[fps])) << "still pending";
    // Compared byte by byte: neither the declined choice nor the pending frame rate may have
    // reached the card.
    EXPECT_EQ(readFile(card.config()), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SV::sdCardPath, card.card);
}

TEST_F(SettingResetTest, AcceptingTheFormatWritesEveryPendingValueAndClosesTheCard)
{
    OPEN_CARD();
    auto dialog = deviceDialog();
    SettingOpt::Rows& camera = rowsOf(*dialog, QStringLiteral("Camera"));
    const int fps = rowIndex(camera, QStringLiteral("Front Record FPS"));
    const int bitrate = rowIndex(camera, QStringLiteral("Video Bitrate"));
    const int newFps = 1 - camera[fps].value;
    const int newBitrate = camera[bitrate].value == 2 ? 0 : 2;
    // Made pending before the format is asked for; below it must be on the card although it has
    // nothing to do with the format.
    pick(dialog->cameraPage, camera, QStringLiteral("Front Record FPS"), newFps);

    // The spies are set up before the click that starts the format, since part of the signals may
    // come before that click returns.
    QSignalSpy stops(dialog.get(), &SettingView::onSendStop);
    QSignalSpy checks(dialog.get(), &SettingView::onSendStopSDCheck);
    QSignalSpy cleared(dialog.get(), &SettingView::onSendClear);
    QSignalSpy emptied(dialog.get(), &SettingView::onSendFileAllDelete);
    QSignalSpy unblocked(dialog.get(), &SettingView::onSetBlockEvent);
    Answers answers({true});
    pick(dialog->cameraPage, camera, QStringLiteral("Video Bitrate"), newBitrate);
    // The format goes on after the click has returned, so the results can be read only after its
    // end.
    ASSERT_TRUE(waitForEnd(dialog->cardConfig));

    EXPECT_EQ(answers.texts, (QStringList{kFormatQuestion, QStringLiteral("Complete!")}));
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops.at(0).at(0).toInt(), 4) << "the stop that waits for the engine";
    ASSERT_EQ(checks.count(), 1);
    EXPECT_FALSE(checks.at(0).at(0).toBool()) << "the presence check is not restarted";
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(emptied.count(), 1);
    ASSERT_EQ(unblocked.count(), 1);
    EXPECT_FALSE(unblocked.at(0).at(0).toBool());

    // The recording is gone and CONFIG is back, so the card was wiped and its configuration
    // restored.
    EXPECT_EQ(cardEntries(), QStringList{QStringLiteral("CONFIG")});
    const CardFile now = onCard();
    EXPECT_TRUE(now.checksumOk);
    EXPECT_EQ(now.values.at(QStringLiteral("frontFps")), newFps) << "every pending value, not only the format's";
    EXPECT_EQ(now.values.at(QStringLiteral("videoBitrate")), newBitrate);
    // After a format the card is given up altogether: path, model name and opened state are
    // cleared, and the dialog closes.
    EXPECT_TRUE(SV::sdCardPath.isEmpty());
    EXPECT_TRUE(SV::modelName.isEmpty());
    EXPECT_FALSE(ConfigAccess::openedCard.open);
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SettingResetTest, DeviceResetKeepingTheMemoryLayoutOnlyRewritesConfig)
{
    OPEN_CARD();
    // With the field already at its initial value, the reset does not change the memory layout and
    // needs no format. The other two fields are set so that the reset has something to overwrite.
    storeField(QStringLiteral("memoryAllocation"), 0);  // its initial value
    storeField(QStringLiteral("voiceGuide"), 0);
    storeField(QStringLiteral("frontFps"), 1);
    const QStringList entries = cardEntries();
    auto dialog = deviceDialog();
    ASSERT_TRUE(dialog->systemPage);

    QSignalSpy stops(dialog.get(), &SettingView::onSendStop);
    QSignalSpy checks(dialog.get(), &SettingView::onSendStopSDCheck);
    QSignalSpy cleared(dialog.get(), &SettingView::onSendClear);
    bool waitShown = false;
    // Must be in place before the reset starts. The callback runs while the write is held back,
    // the one moment at which the wait dialog can be observed.
    HeldWrite held([&] { waitShown = waitDialogShown(dialog->cardConfig); });
    Answers answers({true});
    // The signal that the page sends for its "Initialize" row. Without a format the whole reset
    // has ended when this line returns, so no waiting follows.
    emit dialog->systemPage->onSendDeviceFormat();

    EXPECT_EQ(answers.texts, (QStringList{kFactoryQuestion, QStringLiteral("Complete!")}));
    EXPECT_EQ(held.held(), 1) << "config.bin is written while the event loop goes on";
    EXPECT_TRUE(waitShown) << "behind the wait dialog";
    EXPECT_FALSE(dialog->cardConfig.waitDialog);
    ASSERT_EQ(stops.count(), 1);
    // 3 here, against the 4 sent when the card is to be wiped.
    EXPECT_EQ(stops.at(0).at(0).toInt(), 3);
    // Off before the write and on again after it. A format sends the first one only, as the card
    // is then closed.
    ASSERT_EQ(checks.count(), 2);
    EXPECT_FALSE(checks.at(0).at(0).toBool());
    EXPECT_TRUE(checks.at(1).at(0).toBool()) << "the presence check runs again";
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(cardEntries(), entries) << "no format";
    // A format would go with a copy of CONFIG in the program's data; a plain rewrite must leave
    // none.
    EXPECT_FALSE(QFileInfo::exists(SettingInfo::appDataPath + QStringLiteral("/CONFIG")));

    const CardFile now = onCard();
    EXPECT_TRUE(now.checksumOk);
    int checked = 0;
    for (const JsonSettingData::PartStruct& part : std::as_const(dialog->partList))
        for (const JsonSettingData::RowStruct& row : part.rows)
            if (row.initial != -1 && !row.link.isEmpty()) {
                SCOPED_TRACE(row.name.toStdString());
                // The dialog's own rows are updated too, not just the card, so both are compared
                // with the same initial value.
                EXPECT_EQ(row.value, row.initial);
                EXPECT_EQ(now.values.at(row.link), row.initial);
                ++checked;
            }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(now.values.at(QStringLiteral("voiceGuide")), 1);
    EXPECT_EQ(SV::sdCardPath, card.card) << "the card stays open";
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SettingResetTest, DeviceResetChangingTheMemoryLayoutFormatsTheCard)
{
    OPEN_CARD();
    // The voice guide is off on the card, so its 1 at the end can come from the reset alone.
    storeField(QStringLiteral("voiceGuide"), 0);
    auto dialog = deviceDialog();
    const SettingOpt::Rows& memory = rowsOf(*dialog, QStringLiteral("Memory"));
    const int allocation = rowIndex(memory, QStringLiteral("Memory Allocation"));
    ASSERT_GE(allocation, 0);
    // The premise of this test: only a differing memory layout makes the reset go on to a format.
    ASSERT_NE(memory[allocation].value, memory[allocation].initial) << "the fixture differs from the initial value";

    QSignalSpy stops(dialog.get(), &SettingView::onSendStop);
    QSignalSpy emptied(dialog.get(), &SettingView::onSendFileAllDelete);
    bool waitShown = false;
    HeldWrite held([&] { waitShown = waitDialogShown(dialog->cardConfig); });
    Answers answers({true});
    emit dialog->systemPage->onSendDeviceFormat();
    // The format still runs after the signal has returned, and meanwhile the dialog lets no mouse
    // click reach its controls.
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(waitForEnd(dialog->cardConfig));
    // Exactly one held write: the initial values are stored first, so the configuration that is
    // put back after the wipe already holds them.
    EXPECT_EQ(held.held(), 1) << "the initial values go to the card before the format";
    EXPECT_TRUE(waitShown);

    // This question warns of the format, unlike the one for a reset that only rewrites the
    // configuration.
    EXPECT_EQ(answers.texts, (QStringList{kResetFormatQuestion, QStringLiteral("Complete!")}));
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops.at(0).at(0).toInt(), 4) << "a wipe waits for the engine to let go";
    EXPECT_EQ(emptied.count(), 1);
    EXPECT_EQ(cardEntries(), QStringList{QStringLiteral("CONFIG")});
    const CardFile now = onCard();
    EXPECT_TRUE(now.checksumOk);
    EXPECT_EQ(now.values.at(QStringLiteral("memoryAllocation")), memory[allocation].initial);
    EXPECT_EQ(now.values.at(QStringLiteral("voiceGuide")), 1);
    EXPECT_TRUE(SV::sdCardPath.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SettingResetTest, AMemoryRowWithoutInitialValueNeverForcesAFormat)
{
    // Resources whose Memory Allocation row has no initial value.
    QTemporaryDir resources;
    // The descriptions are looked up relative to the program's folder, in Resources next to it, so
    // both folders are laid out under the temporary one.
    const QString json = resources.path() + QStringLiteral("/Resources/json");
    ASSERT_TRUE(QDir().mkpath(json));
    ASSERT_TRUE(QDir().mkpath(resources.path() + QStringLiteral("/bin")));
    QDirIterator it(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json"), {QStringLiteral("*.json")});
    while (it.hasNext()) {
        const QString from = it.next();
        ASSERT_TRUE(QFile::copy(from, json + QLatin1Char('/') + it.fileName()));
    }
    QJsonObject doc = QJsonDocument::fromJson(readFile(json + QStringLiteral("/Setting.json"))).object();
    // Each toObject() gives a copy, so after the key is removed the levels have to be put back
    // from the inside out: row, category, model, document.
    QJsonObject model = doc.value(kModel).toObject();
    QJsonObject memory = model.value(QStringLiteral("Memory")).toObject();
    QJsonObject row = memory.value(QStringLiteral("Memory Allocation")).toObject();
    ASSERT_TRUE(row.contains(QStringLiteral("initial")));
    row.remove(QStringLiteral("initial"));
    memory.insert(QStringLiteral("Memory Allocation"), row);
    model.insert(QStringLiteral("Memory"), memory);
    doc.insert(kModel, model);
    // QFile::copy takes over the permissions of its source, so a read-only original would leave a
    // copy that cannot be opened for writing. Removing it first avoids that.
    QFile::remove(json + QStringLiteral("/Setting.json"));
    ASSERT_TRUE(writeFile(json + QStringLiteral("/Setting.json"), QJsonDocument(doc).toJson()));
    // A static path used by the whole program. It is restored at the end and also before the skip
    // below, because GTEST_SKIP returns at once.
    const QString savedApp = SettingInfo::clientAppPath;
    SettingInfo::clientAppPath = resources.path() + QStringLiteral("/bin");

    if (!openCard()) {
        SettingInfo::clientAppPath = savedApp;
        GTEST_SKIP() << "cannot mount a card: " << card.why.toStdString();
    }
    const QStringList entries = cardEntries();
    // Read from the card and not from the rows, to compare with the card's own value after the
    // reset.
    const qint32 allocation = onCard().values.at(QStringLiteral("memoryAllocation"));
    {
        // The dialog lives in a block of its own, so it is destroyed before the path is restored.
        auto dialog = deviceDialog();
        const SettingOpt::Rows& rows = rowsOf(*dialog, QStringLiteral("Memory"));
        // -1 means no initial value. Taken as a number it would differ from whatever the card
        // holds, and each reset would end in a format.
        ASSERT_EQ(rows[rowIndex(rows, QStringLiteral("Memory Allocation"))].initial, -1);
        Answers answers({true});
        emit dialog->systemPage->onSendDeviceFormat();
        // The factory question shows that no format was planned, although the answer is Yes.
        EXPECT_EQ(answers.texts, (QStringList{kFactoryQuestion, QStringLiteral("Complete!")}));
    }
    SettingInfo::clientAppPath = savedApp;
    EXPECT_EQ(cardEntries(), entries);
    EXPECT_EQ(onCard().values.at(QStringLiteral("memoryAllocation")), allocation) << "kept, not reset";
}

TEST_F(SettingResetTest, AFormatThatCannotRunWritesNothingAndGivesTheCardBack)
{
    OPEN_CARD();
    const QByteArray before = readFile(card.config());
    const QStringList entries = cardEntries();
    auto dialog = deviceDialog();
    SettingOpt::Rows& camera = rowsOf(*dialog, QStringLiteral("Camera"));
    const int bitrate = rowIndex(camera, QStringLiteral("Video Bitrate"));

    // No receiver stopped the recording that plays from the card.
    PlayerInterface::playInfo.state = PlayState::Playing;
    QSignalSpy checks(dialog.get(), &SettingView::onSendStopSDCheck);
    {
        // In a block of its own, so that these answers are gone before the next set is created
        // further down.
        Answers answers({true});
        pick(dialog->cameraPage, camera, QStringLiteral("Video Bitrate"), camera[bitrate].value == 2 ? 0 : 2);
        EXPECT_EQ(answers.texts, (QStringList{kFormatQuestion, QStringLiteral("Fail to format SDCard!")}));
    }
    // The order matters here: a new bitrate written before the format proved impossible would
    // leave the card with settings that do not fit its contents.
    EXPECT_EQ(readFile(card.config()), before) << "no new memory layout without its format";
    EXPECT_EQ(cardEntries(), entries);
    // The row goes back to the card's value as after a No, so the failed change is not offered for
    // saving.
    EXPECT_FALSE(JsonSettingData::isUnsaved(camera[bitrate]));
    ASSERT_EQ(checks.count(), 2);
    // The presence check was switched off for the format and must run again, or a card pulled
    // later would go unnoticed.
    EXPECT_TRUE(checks.at(1).at(0).toBool());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Without the card folder: "SD is not exist!" and nothing else.
    PlayerInterface::playInfo.state = PlayState::Idle;
    // A folder that does not exist stands for a card that has gone while the dialog still shows
    // its pages.
    SV::sdCardPath = card.card + QStringLiteral("/gone");
    QSignalSpy stops(dialog.get(), &SettingView::onSendStop);
    Answers none;
    emit dialog->systemPage->onSendDeviceFormat();
    EXPECT_EQ(none.texts, QStringList{QStringLiteral("SD is not exist!")});
    // The folder is looked for before playback is stopped, so a missing card interrupts nothing.
    EXPECT_EQ(stops.count(), 0);
}

// Format and Initialize are commands, not settings: whatever the user
// answers and however the operation ends, nothing counts as unsaved.
TEST_F(SettingResetTest, FormatAndInitializeLeaveNoUnsavedSettingBehind)
{
    OPEN_CARD();
    auto dialog = deviceDialog();
    ASSERT_TRUE(dialog->cameraPage);
    ASSERT_TRUE(dialog->systemPage);
    const SettingOpt::Rows& camera = rowsOf(*dialog, QStringLiteral("Camera"));
    ASSERT_EQ(dialog->ui.SettingState->text().toStdString(), "") << "nothing changed yet";

    {
        SCOPED_TRACE("Format, answered No");
        Answers answers({false});
        // The same question as for a changed bitrate, but there is no setting behind it that would
        // have to be undone.
        command(dialog->cameraPage, camera, QStringLiteral("SD Card Format"));
        EXPECT_EQ(answers.texts, QStringList{kFormatQuestion});
        EXPECT_EQ(dialog->ui.SettingState->text().toStdString(), "");
        EXPECT_EQ(unsavedRows(*dialog), 0);
    }
    {
        SCOPED_TRACE("Format, answered Yes, the format fails");
        // A pipe in CONFIG cannot be copied: the card stays as it is.
        ASSERT_EQ(::mkfifo(QFile::encodeName(card.card + QStringLiteral("/CONFIG/pipe")).constData(), 0600), 0);
        Answers answers({true});
        command(dialog->cameraPage, camera, QStringLiteral("SD Card Format"));
        ASSERT_TRUE(waitForEnd(dialog->cardConfig));
        EXPECT_EQ(answers.texts, (QStringList{kFormatQuestion, QStringLiteral("Fail to format SDCard!")}));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->ui.SettingState->text().toStdString(), "");
        EXPECT_EQ(unsavedRows(*dialog), 0);
        // The pipe is taken away again, so the card is as before for the following steps.
        QFile::remove(card.card + QStringLiteral("/CONFIG/pipe"));
    }
    {
        SCOPED_TRACE("Initialize, answered No");
        // The command is on another page, which has to be in view as it would be for a user.
        select(*dialog, QStringLiteral("System"));
        ASSERT_TRUE(dialog->systemPage->isVisible());
        Answers answers({false});
        command(dialog->systemPage, rowsOf(*dialog, QStringLiteral("System")), QStringLiteral("Initialize"));
        EXPECT_EQ(answers.texts.size(), 1) << answers.texts.join('|').toStdString();
        EXPECT_EQ(dialog->ui.SettingState->text().toStdString(), "");
        EXPECT_EQ(unsavedRows(*dialog), 0);
    }
    // A real change still counts.
    select(*dialog, QStringLiteral("Camera"));
    // The counter-check: a real change has to bring up the notice. Without it the empty texts
    // above would also pass if the label never showed anything.
    const int fps = rowIndex(camera, QStringLiteral("Front Record FPS"));
    ASSERT_GE(fps, 0);
    pick(dialog->cameraPage, camera, QStringLiteral("Front Record FPS"), 1 - camera[fps].value);
    EXPECT_EQ(dialog->ui.SettingState->text().toStdString(), kUnsaved.toStdString());
}

// The device reset of the card access: the model's initial values on the
// card, written off the GUI thread behind the wait dialog; a card pulled
// while it is written or a read-only card changes neither the card nor the
// configuration groups.
TEST_F(SettingResetTest, TheDeviceResetWritesTheInitialValuesBehindTheWaitDialog)
{
    enum class Fault { None, PulledWhileWritten, ReadOnly };
    struct Case
    {
        const char* name;
        Fault fault;
    };
    for (const Case c : {Case{"written", Fault::None}, Case{"card pulled while written", Fault::PulledWhileWritten},
                         Case{"read-only card", Fault::ReadOnly}}) {
        SCOPED_TRACE(c.name);
        // A card for each case and not the fixture's, since a case may pull it or make it
        // read-only.
        OpenedCard one;
        if (one.open(kModel, true).isEmpty())
            GTEST_SKIP() << "cannot mount a card: " << one.why.toStdString();
        // Moves the fields away from what the reset writes, so that success and failure can be
        // told apart. This must come before the read-only remount, which would refuse it.
        storeField(QStringLiteral("voiceGuide"), 0);
        storeField(QStringLiteral("frontFps"), 1);
        storeField(QStringLiteral("memoryAllocation"), 2);
        // storedConfig() is used and not config(), because the file has to be read again after the
        // card has been pulled.
        const QByteArray before = readFile(one.storedConfig());
        const QList<double> groupsBefore = fieldValues();
        if (c.fault == Fault::ReadOnly)
            ASSERT_TRUE(one.volumes.remountReadOnly(one.card));

        ConfigAccess access;
        bool waitShown = false;
        bool pulled = false;
        // The wait dialog is looked at first and the card pulled after that, both while the write
        // is held. On the read-only card the callback may never run, so neither flag is checked
        // there.
        HeldWrite held([&] {
            waitShown = waitDialogShown(access);
            if (c.fault == Fault::PulledWhileWritten)
                pulled = one.volumes.pull(one.card);
        });
        // Returns only when the write has ended, but lets the event loop run meanwhile; the wait
        // dialog depends on that.
        const bool written = access.DeviceFactoryReset(nullptr);
        EXPECT_FALSE(access.waitDialog) << "gone at the end";

        if (c.fault == Fault::None) {
            EXPECT_TRUE(written) << access.lastError.toStdString();
            EXPECT_EQ(held.held(), 1) << "written while the event loop goes on";
            EXPECT_TRUE(waitShown) << "behind the wait dialog";
            expectInitialValues(readCard(readFile(one.storedConfig()), kModel));
            // The values set above differ from the initial ones, so unchanged groups would mean
            // that memory did not follow the card.
            EXPECT_NE(fieldValues(), groupsBefore);
            EXPECT_TRUE(ConfigAccess::openedCard.open);
        } else {
            EXPECT_FALSE(written);
            EXPECT_FALSE(access.lastError.isEmpty());
            if (c.fault == Fault::PulledWhileWritten) {
                EXPECT_TRUE(pulled);
                EXPECT_TRUE(waitShown);
            }
            EXPECT_EQ(readFile(one.storedConfig()), before) << "the card keeps its file";
            // The groups may take the initial values only once the card has them. Otherwise the
            // program would show settings that the camera does not have, and a later save would
            // write them.
            EXPECT_EQ(fieldValues(), groupsBefore) << "the groups as they were";
        }
        // config.bin must be alone in its folder, after a success as well as after a failure; a
        // new file written beside it may not stay behind.
        EXPECT_EQ(QDir(QFileInfo(one.storedConfig()).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("config.bin")})
            << "no fresh file left";
        // Closed before this case's card is destroyed at the end of the pass.
        ConfigAccess::closeCard();
    }
}

// Initialize on a card that cannot take the write: the user is told, the
// card and the rows keep their values, and the card is given back.
TEST_F(SettingResetTest, ADeviceResetThatCannotWriteTellsAndChangesNothing)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only card" : "card pulled while written");
        OpenedCard one;
        if (one.open(kModel, true).isEmpty())
            GTEST_SKIP() << "cannot mount a card: " << one.why.toStdString();
        // Keeps the reset on the way without a format, so it is the plain write that fails.
        storeField(QStringLiteral("memoryAllocation"), 0);  // its initial value: no format
        storeField(QStringLiteral("frontFps"), 1);
        const QByteArray before = readFile(one.storedConfig());
        const QList<double> groupsBefore = fieldValues();
        // The dialog is opened while the card still works; the fault comes later, as it would for
        // a user.
        auto dialog = deviceDialog();
        // A choice the user made before: still pending afterwards.
        pick(dialog->cameraPage, rowsOf(*dialog, QStringLiteral("Camera")), QStringLiteral("Front Record FPS"), 0);
        // Only now, since storing the fields above needs a writable card.
        if (readOnly)
            ASSERT_TRUE(one.volumes.remountReadOnly(one.card));
        QSignalSpy checks(dialog.get(), &SettingView::onSendStopSDCheck);
        // On the read-only card nothing is pulled: the write fails by itself.
        HeldWrite held([&] {
            if (!readOnly)
                one.volumes.pull(one.card);
        });
        Answers answers({true});
        emit dialog->systemPage->onSendDeviceFormat();

        // Fatal, because both texts are indexed below.
        ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join('|').toStdString();
        EXPECT_EQ(answers.texts[0], kFactoryQuestion);
        // Only the beginning is compared, as further details may follow the sentence.
        EXPECT_TRUE(answers.texts[1].startsWith(kNotWritten)) << answers.texts[1].toStdString();
        EXPECT_EQ(readFile(one.storedConfig()), before);
        EXPECT_EQ(fieldValues(), groupsBefore);
        const SettingOpt::Rows& camera = rowsOf(*dialog, QStringLiteral("Camera"));
        const JsonSettingData::RowStruct& fps = camera[rowIndex(camera, QStringLiteral("Front Record FPS"))];
        // The card's 1 and the chosen 0 are both kept. If the reset had touched the rows before
        // its write succeeded, one of the two would be lost.
        EXPECT_EQ(fps.value, 1) << "the card's value";
        EXPECT_EQ(fps.pendingValue, 0) << "the user's choice";
        EXPECT_EQ(dialog->ui.SettingState->text().toStdString(), kUnsaved.toStdString());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
        ASSERT_EQ(checks.count(), 2);
        EXPECT_TRUE(checks.at(1).at(0).toBool()) << "the presence check runs again";
        // The dialog goes before the card is closed, and the card is closed before its mount is
        // destroyed at the end of the pass.
        dialog.reset();
        ConfigAccess::closeCard();
    }
}

TEST_F(SettingResetTest, ProgramResetRemovesTheProgramsChoicesOnlyAfterYes)
{
    // Together the two lists name all the keys stored below. The second holds those that a reset
    // must leave alone.
    const char* const removed[] = {"width", "height", "language", "volume", "mute",
                                   "snapshotPath", "videoPath", "version", "agreement"};
    const char* const kept[] = {"id", "geoX", "geoY"};
    // Quitting and starting the program go through two replaceable static functions. The test puts
    // its own in place, or the reset would end the test program and start another; both are
    // restored at the end, as the replacements refer to local variables.
    const auto savedQuit = SettingView::quitProgram;
    const auto savedStart = SettingView::startProgram;
    int quits = 0;
    QString started;
    QStringList arguments;
    SettingView::quitProgram = [&quits] { ++quits; };
    SettingView::startProgram = [&](const QString& program, const QStringList& args) {
        started = program;
        arguments = args;
        return true;
    };

    // No comes first, so the quit counter is still 0 when the pass with Yes begins and 1 after it.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        WindowTestSupport::resetStore({{"width", 900}, {"height", 600}, {"language", 1}, {"volume", 30},
                                       {"mute", true}, {"snapshotPath", "/p"}, {"videoPath", "/v"},
                                       {"version", "1.0.8"}, {"agreement", "3"}, {"id", "uuid"},
                                       {"geoX", 10}, {"geoY", 20}});
        // The program's own reset must work without a card in the reader.
        SV::sdCardPath.clear();  // no card needed
        SettingView dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(dialog.programPage);
        QSignalSpy notSaved(&dialog, &SettingView::onSendNotSaveSetting);
        // One question and one answer. No message follows a Yes, since the program ends.
        Answers answers({yes});
        emit dialog.programPage->onSendProgramFormat();

        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Program will be quit.")});
        // The main window is told not to save at exit; otherwise the values still in memory would
        // be written back after their keys were removed.
        EXPECT_EQ(notSaved.count(), yes ? 1 : 0) << "the exit save goes only after Yes";
        // Looks at the stored file and not at the settings object, since the new program instance
        // reads what is on disk.
        for (const char* key : removed)
            EXPECT_EQ(WindowTestSupport::onDiskContains(QLatin1String(key)), !yes) << key;
        for (const char* key : kept)
            EXPECT_TRUE(WindowTestSupport::onDiskContains(QLatin1String(key))) << key;
        EXPECT_EQ(quits, yes ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), !yes);
    }
    // The program starts itself again, by the path of its own executable.
    EXPECT_EQ(started, QCoreApplication::applicationFilePath());
    EXPECT_EQ(arguments, QStringList{QStringLiteral("-platform")});
    SettingView::quitProgram = savedQuit;
    SettingView::startProgram = savedStart;
}

}  // namespace
