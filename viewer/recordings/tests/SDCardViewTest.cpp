// The card browser on a real X server, over real media mounted below a
// volumes root of the test's own: which volumes it lists, what Open hands
// over, and how each failure is told to the user.

#include "ConfigAccess.h"
#include "FileInfor.h"
#include "SDCardView.h"
#include "SettingInfo.h"
#include "TestVolumes.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SV = SettingInfo::SettingValue;

// Sizes in the table count in units of 10^9 bytes: 31914983424 is 31.914983424 of them, shown as
// 31.9GB with one decimal and 31.91GB with two.
const qint64 kCardBytes = 31914983424;  // 31.9GB: tmpfs takes only what is used

// Members are public because the lambdas of the failure cases reach them through a plain
// SDCardViewTest reference, which protected access would refuse even inside a test of this
// fixture.
class SDCardViewTest : public ::testing::Test
{
public:
    // A mount that fails is no failure here: card stays empty, SetUp returns early, and NEED_CARD
    // in the test body turns that into a skip.
    void SetUp() override
    {
        // The opened card is static state shared by all tests of the process, so each test starts
        // with it closed.
        ConfigAccess::closeCard();
        card = volumes.mountTmpfs(QStringLiteral("CARD"), kCardBytes, &why);
        if (card.isEmpty())
            return;
        ASSERT_TRUE(TestVolumes::writeFile(config(), TestVolumes::fixture(QStringLiteral("KM47AV"))));
        // Five recordings, of which Open is expected to hand over two: the second camera's file,
        // the one with the upper-case suffix and the one inside CONFIG are left out.
        for (const char* name : {"20200101_120000_INF_1.avi", "Event/20200102_080000_EVT_1.mp4",
                                 "Event/20200102_080000_EVT_2.mp4", "Event/20200102_090000_EVT_1.MP4",
                                 "CONFIG/20200103_000000_INF_1.avi"})
            ASSERT_TRUE(TestVolumes::writeFile(card + '/' + QLatin1String(name), "rec"));
    }
    // Runs before the fixture's members are destroyed, so the card is closed while volumes still
    // exists.
    void TearDown() override { ConfigAccess::closeCard(); }

    // Needs a mounted card: with card empty this would name /CONFIG/config.bin at the root of the
    // file system.
    QString config() const { return card + QStringLiteral("/CONFIG/config.bin"); }

    // Shown and painted; the table filled by the show.
    void show(SDCardView& dialog)
    {
        dialog.show();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    void clickRow(SDCardView& dialog, int row)
    {
        QTableWidget* table = dialog.ui.listsdCard;
        // visualRect answers in viewport coordinates, which is why the click below goes to the
        // viewport and not to the table.
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Every cell of the row must hold an item, since item() returns null for a cell without one.
    static QStringList rowTexts(const SDCardView& dialog, int row)
    {
        QStringList texts;
        for (int c = 0; c < dialog.ui.listsdCard->columnCount(); ++c)
            texts << dialog.ui.listsdCard->item(row, c)->text();
        return texts;
    }

    TestVolumes volumes;
    // Mount path of the card, empty when the mount failed. It keeps its value after an unmount.
    QString card;
    QString why;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; it has to
// leave the test body itself, before anything there uses card.
#define NEED_CARD()                                                                                \
    if (card.isEmpty()) {                                                                          \
        GTEST_SKIP() << "cannot mount a tmpfs: " << why.toStdString();                             \
    }

TEST_F(SDCardViewTest, ListsTheCardAndNoOtherVolume)
{
    NEED_CARD();
    // A medium without config.bin, a folder that is no medium, the system
    // volume, a link to the card and a hidden card: none of them is listed.
    QString reason;
    ASSERT_FALSE(volumes.mountTmpfs(QStringLiteral("NOCONFIG"), 1 << 20, &reason).isEmpty()) << reason.toStdString();
    const QString folder = volumes.plainFolder(QStringLiteral("FOLDER"));
    // The folder gets a sound config.bin, so a missing settings file cannot be what keeps it off
    // the list.
    ASSERT_TRUE(TestVolumes::writeFile(folder + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture("KM47AV")));
    const QString system = volumes.bindSystemFolder(QStringLiteral("SYSTEM"), &reason);
    // The system and hidden volumes are optional: where they cannot be mounted, the test goes on
    // without them.
    if (!system.isEmpty()) {
        ASSERT_TRUE(TestVolumes::writeFile(system + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture("KM47AV")));
    }
    ASSERT_TRUE(QFile::link(card, volumes.root() + QStringLiteral("/LINK")));
    const QString hidden = volumes.mountTmpfs(QStringLiteral(".HIDDEN"), 1 << 20, &reason);
    if (!hidden.isEmpty()) {
        ASSERT_TRUE(TestVolumes::writeFile(hidden + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture("KM47AV")));
    }

    SDCardView dialog;
    show(dialog);
    ASSERT_EQ(dialog.ui.listsdCard->rowCount(), 1);
    EXPECT_EQ(rowTexts(dialog, 0), (QStringList{QDir::cleanPath(volumes.root()), QStringLiteral("CARD"),
                                                QStringLiteral("31.9GB"), QStringLiteral("0.0GB"),
                                                QStringLiteral("31.91GB")}));
    EXPECT_TRUE(dialog.cardPath.isEmpty()) << "a refresh forgets the pick";
    EXPECT_TRUE(dialog.ui.listsdCard->horizontalHeader()->isHidden());
    EXPECT_EQ(dialog.ui.bOpen->text(), QStringLiteral("Open"));
    EXPECT_EQ(dialog.size(), QSize(460, 360));
    // Written only when the variable names a folder. It comes after the checks because the click
    // picks a row, while cardPath was expected to be empty above.
    const QString shot = qEnvironmentVariable("HMX_SCREENSHOT_DIR");
    if (!shot.isEmpty()) {
        clickRow(dialog, 0);
        QTest::qWait(100);
        dialog.grab().save(shot + QStringLiteral("/sdcardview.png"));
    }
}

TEST_F(SDCardViewTest, OpenHandsTheRecordingsOverAndCloses)
{
    NEED_CARD();
    SDCardView dialog;
    QSignalSpy files(&dialog, &SDCardView::onSendSDCardFile);
    QSignalSpy stops(&dialog, &SDCardView::onSendStopSDCheck);
    QSignalSpy finished(&dialog, &QDialog::finished);
    show(dialog);
    ASSERT_EQ(dialog.ui.listsdCard->rowCount(), 1);
    clickRow(dialog, 0);
    // The click on the row alone stores the pick, in the dialog and in the static drivePath,
    // before Open is pressed.
    EXPECT_EQ(dialog.cardPath, card);
    EXPECT_EQ(dialog.cardName, QStringLiteral("CARD"));
    EXPECT_EQ(FileInfor::drivePath, card);
    QTest::mouseClick(dialog.ui.bOpen, Qt::LeftButton);

    // Success sends a single false: the watch is stopped and not given back, unlike a failed Open,
    // which sends false and then true.
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.at(0).at(0).toBool(), false);
    ASSERT_EQ(files.size(), 1);
    // The card is a per-camera model: only the first camera's .mp4 counts.
    EXPECT_EQ(files.at(0).at(0).toStringList(),
              (QStringList{card + QStringLiteral("/20200101_120000_INF_1.avi"),
                           card + QStringLiteral("/Event/20200102_080000_EVT_1.mp4")}));
    EXPECT_EQ(SV::sdCardPath, card);
    EXPECT_EQ(SV::modelName, QStringLiteral("KM47AV"));
    EXPECT_TRUE(ConfigAccess::openedCard.open);
    EXPECT_EQ(ConfigAccess::openedCard.root, card);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(dialog.isBusy);
}

TEST_F(SDCardViewTest, EveryFailureIsToldAndTheDialogStaysUsable)
{
    NEED_CARD();
    struct Case
    {
        const char* name;
        // Runs after the show, before Open; false to leave the row unpicked.
        std::function<bool(SDCardViewTest&, SDCardView&)> prepare;
        const char* message;
    };
    // Starts from a fresh fixture on each call, so changes never add up. The offset must lie
    // inside the fixture and the value must differ from the byte there, or the file stays sound.
    auto patch = [](SDCardViewTest& t, int at, char value) {
        QByteArray bytes = TestVolumes::fixture(QStringLiteral("KM47AV"));
        bytes[at] = value;
        return TestVolumes::writeFile(t.config(), bytes);
    };
    // The pulled card has to come last: nothing mounts it again, and each pass begins by expecting
    // the card in the list.
    const Case cases[] = {
        {"picked, then refreshed",
         [](SDCardViewTest&, SDCardView& d) {
             // The row stays in the table but the refresh clears cardPath, so Open finds nothing
             // picked.
             QTest::mouseClick(d.ui.bRefresh, Qt::LeftButton);
             return true;
         },
         "SD Card is not selected!"},
        {"checksum wrong", [&](SDCardViewTest& t, SDCardView&) { return patch(t, 300, 0x55); },
         "checksum is different!"},
        {"unknown model", [&](SDCardViewTest& t, SDCardView&) { return patch(t, 64, 'X'); },
         "This model is not supported!"},
        {"config.bin removed", [](SDCardViewTest& t, SDCardView&) { return QFile::remove(t.config()); },
         "Setting file is not exist!"},
        {"card pulled", [](SDCardViewTest& t, SDCardView&) { return t.volumes.unmount(t.card); },
         "SD Card is Empty!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case did to config.bin; after the one that removes it, the card
        // would otherwise not be listed.
        ASSERT_TRUE(TestVolumes::writeFile(config(), TestVolumes::fixture(QStringLiteral("KM47AV"))));
        // Set afresh for each case, to show that a failed Open leaves the earlier path alone.
        // Nothing has to exist there.
        SV::sdCardPath = QStringLiteral("/media/u/EARLIER");
        SDCardView dialog;
        QSignalSpy files(&dialog, &SDCardView::onSendSDCardFile);
        QSignalSpy watch(&dialog, &SDCardView::onSendStopSDCheck);
        show(dialog);
        ASSERT_EQ(dialog.ui.listsdCard->rowCount(), 1);
        clickRow(dialog, 0);
        // The row is already picked at this point. A false means the change to the card could not
        // be made, and it ends the whole test.
        ASSERT_TRUE(c.prepare(*this, dialog));
        // Has to exist before the click: the message appears from within it, and a modal message
        // holds mouseClick until it is answered.
        WindowTestSupport::ModalDriver driver(WindowTestSupport::ModalDriver::Agreement::Agree);
        QTest::mouseClick(dialog.ui.bOpen, Qt::LeftButton);
        EXPECT_EQ(driver.messages, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(files.isEmpty());
        // The card opened earlier is still the one in the window: its watch goes on.
        ASSERT_EQ(watch.size(), 2);
        EXPECT_FALSE(watch.at(0).at(0).toBool());
        EXPECT_TRUE(watch.at(1).at(0).toBool());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy);
        // Were the attribute left set, the dialog would ignore the mouse and no second try could
        // be made.
        EXPECT_FALSE(dialog.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(SV::sdCardPath, QStringLiteral("/media/u/EARLIER"));
        EXPECT_FALSE(ConfigAccess::openedCard.open);
        dialog.close();
    }
}

// After a failure Open works again; a sound card without recordings hands
// over an empty list all the same.
TEST_F(SDCardViewTest, OpenAgainAfterAFailureAndAnEmptyList)
{
    NEED_CARD();
    // CONFIG stays, because a medium without config.bin is not listed and could not be picked.
    for (const QString& folder : QDir(card).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder != QLatin1String("CONFIG"))
            ASSERT_TRUE(QDir(card + '/' + folder).removeRecursively());
    ASSERT_TRUE(QFile::remove(card + QStringLiteral("/20200101_120000_INF_1.avi")));
    QByteArray bytes = TestVolumes::fixture(QStringLiteral("KM47AV"));
    // Adding one changes the last byte whatever it was: 0x41 becomes 0x42, and 0xFF wraps to 0x00.
    bytes[bytes.size() - 1] = char(bytes.back() + 1);
    ASSERT_TRUE(TestVolumes::writeFile(config(), bytes));

    SDCardView dialog;
    QSignalSpy files(&dialog, &SDCardView::onSendSDCardFile);
    show(dialog);
    clickRow(dialog, 0);
    {
        // The inner block ends this driver before the second click, which is expected to show no
        // message.
        WindowTestSupport::ModalDriver driver(WindowTestSupport::ModalDriver::Agreement::Agree);
        QTest::mouseClick(dialog.ui.bOpen, Qt::LeftButton);
        EXPECT_EQ(driver.messages, QStringList{QStringLiteral("checksum is different!")});
    }
    ASSERT_TRUE(files.isEmpty());
    ASSERT_TRUE(TestVolumes::writeFile(config(), TestVolumes::fixture(QStringLiteral("KM47AV"))));
    // No new click on the row: the pick survives the failure, and Open reads the repaired
    // config.bin from the card again.
    QTest::mouseClick(dialog.ui.bOpen, Qt::LeftButton);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).at(0).toStringList().isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(SV::sdCardPath, card);
}

// The title bar drags the frameless dialog; the rest of it does not.
TEST_F(SDCardViewTest, TitleBarDragsTheDialog)
{
    NEED_CARD();
    SDCardView dialog;
    show(dialog);
    dialog.move(300, 200);
    // The window system carries out the move on its own time, so the start position is read only
    // after a wait.
    QTest::qWait(50);
    const QPoint start = dialog.pos();
    const QPoint title = dialog.ui.DlgName->geometry().center();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, title);
    EXPECT_TRUE(dialog.isDragging);
    // Built by hand to carry the left button as held and an exact global position; a move is
    // caused by no button, hence NoButton. A dialog at 300,200 should end at 340,225.
    QMouseEvent move(QEvent::MouseMove, title + QPoint(40, 25), dialog.mapToGlobal(title) + QPoint(40, 25),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, title + QPoint(40, 25));
    EXPECT_FALSE(dialog.isDragging);
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));

    // A press below the title starts nothing: a move goes nowhere.
    const QPoint body(dialog.width() / 2, dialog.height() - 5);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, body);
    EXPECT_FALSE(dialog.isDragging);
    // The left button is held here too, so only the place of the press can keep the dialog still.
    QMouseEvent away(QEvent::MouseMove, body + QPoint(60, 60), dialog.mapToGlobal(body) + QPoint(60, 60),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &away);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, body);
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
}

TEST_F(SDCardViewTest, NoVolumeMeansNotConnectedAndABusyOpenDoesNothing)
{
    NEED_CARD();
    ASSERT_TRUE(volumes.unmount(card));
    // Unmounting leaves the mount point behind as a plain folder. It is removed only afterwards,
    // once the volume is gone.
    ASSERT_TRUE(QDir(card).removeRecursively());
    SDCardView dialog;
    QSignalSpy stops(&dialog, &SDCardView::onSendStopSDCheck);
    show(dialog);
    EXPECT_EQ(dialog.ui.listsdCard->rowCount(), 0);
    {
        WindowTestSupport::ModalDriver driver(WindowTestSupport::ModalDriver::Agreement::Agree);
        QTest::mouseClick(dialog.ui.bOpen, Qt::LeftButton);
        EXPECT_EQ(driver.messages, QStringList{QStringLiteral("SD Card is not connected!")});
    }
    ASSERT_EQ(stops.size(), 2) << "stopped for the attempt, given back after it";
    EXPECT_TRUE(stops.at(1).at(0).toBool());
    // Set by hand, because Open runs to its end inside the click and a test could not catch it
    // busy. No driver is alive here to answer a message.
    dialog.isBusy = true;
    dialog.onClicked_bOpenFolder();
    EXPECT_EQ(stops.size(), 2) << "a second Open while one runs does nothing";
}

}  // namespace
