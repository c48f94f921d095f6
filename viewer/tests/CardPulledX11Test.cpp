// A camera card pulled out while the viewer works on it (playing from it,
// the settings or print dialog open, config.bin being written, the card
// being formatted, a recording on it being exported, after a format or a
// card open that failed), with the real window,
// controller and libvlc, dialogs, format worker and ffmpeg on a private X
// server.  The card is pulled as the kernel sees it under
// open files: a lazy unmount, which leaves the empty folder of the system
// disk at the card's path.  Every case ends with a message, the viewer goes
// on answering, the empty folder stays empty and nothing new appears in the
// user's folders but what the case may leave there.

#include "CardRecordings.h"
#include "CheckSDThread.h"
#include "ConfigAccess.h"
#include "ControllerTestSupport.h"
#include "FormatTestSupport.h"
#include "KivComboBox.h"
#include "KivFileListItem.h"
#include "KivToggleButton.h"
#include "MainWindow.h"
#include "PlayerInterface.h"
#include "PrintChannelSelectView.h"
#include "SDCardView.h"
#include "SafeFileReplace.h"
#include "SaveAsView.h"
#include "SaveAsViewForm.h"
#include "ScreenShots.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingView.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TestVolumes.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace FormatTestSupport;
using ControllerTestSupport::waitUntil;
using SV = SettingInfo::SettingValue;

const QString kRemoved = QStringLiteral("The SD card was removed.");

// The process's open files that are the card's recordings (after the pull
// the kernel names them from the detached card's root).
QStringList openRecordings()
{
    QStringList open;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd).constData(), target, sizeof target - 1);
        const QString name = n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
        if (name.contains(QLatin1String("20230415_093012_INF_")))
            open << name;
    }
    return open;
}

bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Clicks another choice of the named row on a device page: `to` of the
// value, or the first that is not the value.
bool pickChoice(SettingView* dialog, SettingOpt* page, const QString& part, const QString& name,
                const std::function<int(int)>& to = [](int value) { return value == 0 ? 1 : 0; })
{
    const SettingOpt::Rows& rows = dialog->partList[dialog->getIndexNum(part)].rows;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name != name)
            continue;
        QWidget* line = page->centralWidget->findChild<QWidget*>(QStringLiteral("row") + QString::number(i));
        const int k = to(rows[i].value);
        if (auto* combo = line ? line->findChild<KivComboBox*>(QStringLiteral("comboBox")) : nullptr) {
            combo->setCurrentIndex(k);
            return true;
        }
        auto* choice = line ? line->findChild<KivToggleButton*>(QStringLiteral("button") + QString::number(k)) : nullptr;
        if (!choice)
            return false;
        choice->click();
        return true;
    }
    return false;
}

class CardPulledX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowTestSupport::resetStore({{"agreement", QStringLiteral("1")}});
        WindowTestSupport::resetShared();
        ControllerTestSupport::resetShared();
        ConfigAccess::closeCard();
        ViewerTestEnv::clearLog();
        QString why;
        card = volumes.mountPullable(QStringLiteral("PULLED"), 64 * 1024 * 1024, &store, &why);
        if (card.isEmpty()) {
            skip = why;
            return;
        }
        ASSERT_TRUE(writeFile(card + QStringLiteral("/CONFIG/config.bin"), TestVolumes::fixture(QStringLiteral("KM47AV"))));
        const QString source = ControllerTestSupport::recording("long.mp4");
        ASSERT_FALSE(source.isEmpty());
        QDir().mkpath(card + QStringLiteral("/DCIM"));
        for (const char* camera : {"1", "2"})
            ASSERT_TRUE(QFile::copy(source, card + QStringLiteral("/DCIM/20230415_093012_INF_%1.mp4").arg(QLatin1String(camera))));
        configBefore = readFile(card + QStringLiteral("/CONFIG/config.bin"));

        window.reset(WindowTestSupport::makeWindow());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // As the card browser opens a card.
        ASSERT_EQ(ConfigAccess().readConfig(QDir(card)), ConfigAccess::ReadOk);
        SV::sdCardPath = card;
        window->onReceiveSDCardData(CardRecordings::collect(card, CardRecordings::usesChannelOneFiles(SV::modelName)));
        ASSERT_TRUE(waitUntil([this] { return window->ui.fileList->rowCount() > 0; }, 5000));
        ASSERT_TRUE(waitUntil([this] { return window->sdCheckThread->isRunning(); }, 2000));
    }

    void TearDown() override
    {
        SafeFileReplace::setStepHook(nullptr);
        window.reset();
        ConfigAccess::closeCard();
        ConfigAccess::unrestoredBackup.clear();
        QDir(SettingInfo::appDataPath).removeRecursively();
        QDir().mkpath(SettingInfo::appDataPath);
    }

    // Every path below the test's home, but the card, its store, caches,
    // the log and the settings store, which the viewer writes all along.
    QStringList elsewhere() const
    {
        QStringList found;
        const QString volumesDir = QFileInfo(volumes.root()).path();
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDirIterator it(ViewerTestEnv::rootPath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            if (path.startsWith(volumesDir) || path.startsWith(cache) || path.contains(QLatin1String("QtWebEngine"))
                || name == QLatin1String("playerStatus.txt")
                || name.startsWith(QLatin1String("trelvis.conf")))
                continue;
            found << path;
        }
        found.sort();
        return found;
    }

    // Paths that were not there before, but those the case may leave, one
    // a line.
    std::string newPaths(const QStringList& before, const QStringList& allowed = {}) const
    {
        QStringList added;
        for (const QString& path : elsewhere()) {
            if (before.contains(path))
                continue;
            bool ok = false;
            for (const QString& prefix : allowed)
                ok = ok || path.startsWith(prefix);
            if (!ok)
                added << path;
        }
        return added.join(QLatin1Char('\n')).toStdString();
    }

    void pull()
    {
        ASSERT_TRUE(volumes.pull(card));
        ASSERT_TRUE(isEmptyFolder(card)) << "the folder beneath the card";
    }

    // The window still takes events and draws itself.
    void expectAnswering(const QString& shot)
    {
        const QImage picture = ScreenShots::onScreen(window.get());
        ScreenShots::keep(picture, shot);
        EXPECT_GT(ScreenShots::brightPixels(picture), 100);
        bool fired = false;
        QTimer::singleShot(50, window.get(), [&fired] { fired = true; });
        EXPECT_TRUE(waitUntil([&fired] { return fired; }, 2000)) << "the event loop runs";
        window->onTypeFilter(4);
        EXPECT_EQ(window->typeMask, 4) << "a click is still handled";
        window->onTypeFilter(15);
    }

    // After any case: the card is forgotten, and the empty folder stays so.
    void expectCardGone()
    {
        EXPECT_TRUE(SV::sdCardPath.isEmpty());
        EXPECT_TRUE(SV::modelName.isEmpty());
        EXPECT_FALSE(ConfigAccess::openedCard.open);
        EXPECT_TRUE(isEmptyFolder(card)) << "something was written where the card was";
    }

    // Plays the card's first recording as a double click on its row does.
    void playFirst()
    {
        KivFileListItem* list = window->ui.fileList;
        list->setCurrentCell(0, 1);
        list->onPlayItemSet();
        emit list->doubleClickedItem();
        ASSERT_TRUE(waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 20000));
        QTest::qWait(1000);
    }

    // Opens the settings dialog through the window; `inside` runs from its
    // modal run.  Returns once the dialog has closed.
    void runSettingDialog(const std::function<void(SettingView*)>& inside)
    {
        QTimer::singleShot(500, window.get(), [this, inside] {
            ASSERT_TRUE(window->settingDlg);
            inside(window->settingDlg);
        });
        window->openSettingDlg();
    }

    // With the card still open after something that failed: the watch runs,
    // and a pull clears the window and says so.
    void expectPullNoticed(const Answers& answers, const QString& shot)
    {
        EXPECT_TRUE(waitUntil([this] { return window->sdCheckThread->isRunning(); }, 2000)) << "the watch goes on";
        pull();
        ASSERT_TRUE(waitUntil([&answers] { return answers.texts.contains(kRemoved); }, 5000))
            << answers.texts.join('|').toStdString();
        EXPECT_EQ(window->ui.fileList->rowCount(), 0);
        expectCardGone();
        expectAnswering(shot);
    }

    // From inside the settings dialog: a bitrate of another memory layout,
    // answered Yes, starts a format of the card with these pauses.
    static void startFormat(SettingView* d, const FileFormatThread::Pauses& pauses)
    {
        d->cardConfig.formatPauses = pauses;
        d->ui.bDevice->click();
        ScreenShots::settle(300);
        if (!pickChoice(d, d->cameraPage, QStringLiteral("Camera"), QStringLiteral("Video Bitrate"),
                        [](int value) { return value == 2 ? 0 : 2; })) {
            ADD_FAILURE() << "no other video bitrate to choose";
            d->close();
        }
    }

    // The user closes the dialog a failed format left open, once its
    // message was answered.
    static void closeAfterFailedFormat(SettingView* dialog, const Answers& answers)
    {
        if (dialog && answers.texts.contains(QStringLiteral("Fail to format SDCard!"))
            && QApplication::activeModalWidget() == dialog && !dialog->cardConfig.formatWorker
            && !dialog->cardConfig.waitDialog)
            dialog->close();
    }

    TestVolumes volumes;
    QString card;
    QString store;
    QString skip;
    QByteArray configBefore;
    std::unique_ptr<MainWindow> window;
};

#define OPEN_CARD()                                                          \
    do {                                                                     \
        if (card.isEmpty())                                                  \
            GTEST_SKIP() << "cannot mount a card: " << skip.toStdString();   \
    } while (0)

TEST_F(CardPulledX11, PulledWhilePlayingStopsClearsAndSaysSo)
{
    OPEN_CARD();
    KivFileListItem* list = window->ui.fileList;
    ScreenShots::settle(100);
    const QImage floatingBefore = ScreenShots::onScreen(window->ui.subSceneBackWidget);
    ASSERT_NO_FATAL_FAILURE(playFirst());
    ASSERT_FALSE(openRecordings().isEmpty()) << "the engine reads the card";
    EXPECT_TRUE(window->ui.subPlayerWindow1->isVisible()) << "the second camera's window";
    const QStringList before = elsewhere();

    pull();
    // The message as the user sees it, above the cleared window.
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitUntil([this, &box] {
        box = window->findChild<QMessageBox*>(QStringLiteral("cardRemovedMessage"));
        return box && box->isVisible();
    }, 5000));
    EXPECT_EQ(box->text(), kRemoved);
    EXPECT_EQ(QApplication::activeModalWidget(), box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    // Its own picture, not the window's beneath: the same pixels as it draws
    // itself (a loaded machine may paint it a little later than it maps it).
    const QImage drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage shown;
    for (int tries = 0; tries < 30; ++tries) {
        ScreenShots::settle(100);
        shown = ScreenShots::onScreen(box).convertToFormat(QImage::Format_RGB32);
        if (shown == drawn)
            break;
    }
    ScreenShots::keep(shown, QStringLiteral("card-removed-message"));
    EXPECT_EQ(shown, drawn) << "the message is on the screen";
    box->accept();
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_EQ(list->rowCount(), 0) << "the card's recordings are gone from the list";
    EXPECT_TRUE(waitUntil([] { return VLCComponent::currentState == EngineState::Stopped
                                 || VLCComponent::currentState == EngineState::Initialised; },
                        10000))
        << "the engine stopped";
    expectCardGone();
    // No picture of the stopped recording stays in the floating area.
    EXPECT_FALSE(window->ui.subPlayerWindow1->isVisible());
    int left = 0;
    waitUntil([&] {
        ScreenShots::settle(50);
        return (left = ScreenShots::differingPixels(ScreenShots::onScreen(window->ui.subSceneBackWidget),
                                                    floatingBefore)) == 0;
    }, 5000);
    EXPECT_EQ(left, 0) << "pixels of the floating area unlike before playing";
    // The card's medium goes for good only once nothing holds a file on it.
    EXPECT_TRUE(waitUntil([] { return openRecordings().isEmpty(); }, 5000))
        << "still open: " << openRecordings().join(' ').toStdString();
    EXPECT_EQ(newPaths(before), std::string());
    expectAnswering(QStringLiteral("card-pulled-playing"));
}

TEST_F(CardPulledX11, PulledWithTheSettingsDialogOpenClosesItAndSaysSo)
{
    OPEN_CARD();
    const QStringList before = elsewhere();
    Answers answers;
    QPointer<SettingView> dialog;
    runSettingDialog([this, &dialog](SettingView* d) {
        dialog = d;
        d->ui.bDevice->click();
        pull();
    });
    ASSERT_TRUE(waitUntil([&answers] { return answers.texts.contains(kRemoved); }, 5000)) << answers.texts.join('|').toStdString();
    EXPECT_EQ(answers.texts, QStringList{kRemoved});
    EXPECT_TRUE(waitUntil([&dialog] { return dialog.isNull(); }, 2000)) << "closed and released";
    EXPECT_TRUE(window->eventsAllowed) << "the input is unblocked";
    expectCardGone();
    EXPECT_EQ(readFile(store + QStringLiteral("/CONFIG/config.bin")), configBefore);
    EXPECT_EQ(newPaths(before), std::string());
    expectAnswering(QStringLiteral("card-pulled-settings"));
}

// The print dialog works on pictures already taken, but what it shows is
// of a card that is gone: it closes like the card's other dialogs.
TEST_F(CardPulledX11, PulledWithThePrintDialogOpenClosesIt)
{
    OPEN_CARD();
    ASSERT_NO_FATAL_FAILURE(playFirst());
    const QStringList before = elsewhere();
    Answers answers;
    bool closedByTest = false;
    QTimer::singleShot(1000, window.get(), [this] { pull(); });
    // Should the window leave it open, the test must not hang.
    QTimer::singleShot(8000, window.get(), [this, &closedByTest] {
        if (window->printDlg) {
            closedByTest = true;
            window->printDlg->close();
        }
    });
    window->openPrintDlg();
    EXPECT_FALSE(closedByTest) << "the print dialog stayed open";
    EXPECT_FALSE(window->printDlg);
    ASSERT_TRUE(waitUntil([&answers] { return answers.texts.contains(kRemoved); }, 5000)) << answers.texts.join('|').toStdString();
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    expectCardGone();
    EXPECT_EQ(newPaths(before, {SettingInfo::appDataPath + QStringLiteral("/Snapshot")}), std::string());
    expectAnswering(QStringLiteral("card-pulled-print"));
}

// Pulled between the new file's bytes and its rename: the dialog tells the
// write failed, the card keeps its old file and no scratch file, and the
// watch then closes the dialog.
TEST_F(CardPulledX11, PulledWhileTheSettingsAreWrittenKeepsTheOldFile)
{
    OPEN_CARD();
    const QStringList before = elsewhere();
    bool pulled = false;
    SafeFileReplace::setStepHook([this, &pulled](SafeFileReplace::Step step) {
        if (step == SafeFileReplace::Step::Written && !pulled)
            pulled = volumes.pull(card);
    });
    Answers answers;
    runSettingDialog([](SettingView* d) {
        d->ui.bDevice->click();
        ScreenShots::settle(300);
        if (!pickChoice(d, d->cameraPage, QStringLiteral("Camera"), QStringLiteral("Front Resolution"))) {
            ADD_FAILURE() << "no other front resolution to choose";
            d->close();
            return;
        }
        d->ui.bOk->click();
    });
    ASSERT_TRUE(pulled);
    ASSERT_TRUE(waitUntil([&answers] { return answers.texts.contains(kRemoved); }, 5000)) << answers.texts.join('|').toStdString();
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join('|').toStdString();
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("The settings could not be written to the card.")));
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("the card was removed"))) << answers.texts[0].toStdString();
    EXPECT_EQ(answers.texts[1], kRemoved);
    expectCardGone();
    EXPECT_EQ(readFile(store + QStringLiteral("/CONFIG/config.bin")), configBefore);
    EXPECT_EQ(QDir(store + QStringLiteral("/CONFIG")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("config.bin")});
    EXPECT_EQ(newPaths(before), std::string());
    expectAnswering(QStringLiteral("card-pulled-writing"));
}

// Pulled after the wipe, before CONFIG went back: the copy stays in the
// application data under a name of its own, and the user is told where.
TEST_F(CardPulledX11, PulledDuringTheFormatKeepsTheCopyAndSaysWhere)
{
    OPEN_CARD();
    const QStringList before = elsewhere();
    // The settings are written before the wipe: the copy holds them.
    QMap<QString, QByteArray> config;
    Answers answers;
    QPointer<SettingView> dialog;
    QTimer watcher;
    bool pulled = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const bool running = dialog && dialog->cardConfig.formatWorker;
        // In the pause after the copy, before the wipe.
        if (running && config.isEmpty() && QFileInfo::exists(card + QStringLiteral("/DCIM")))
            config = listing(card + QStringLiteral("/CONFIG"));
        if (!pulled && running && !QFileInfo::exists(card + QStringLiteral("/DCIM"))) {
            pulled = volumes.pull(card);
            return;
        }
        closeAfterFailedFormat(dialog, answers);
    });
    watcher.start(10);
    runSettingDialog([&dialog](SettingView* d) {
        dialog = d;
        startFormat(d, {1000, 4000, 0});
    });
    watcher.stop();
    ASSERT_TRUE(pulled) << "the wipe ran and the card was pulled";
    ASSERT_FALSE(config.isEmpty());
    ASSERT_TRUE(answers.texts.contains(QStringLiteral("Fail to format SDCard!"))) << answers.texts.join('|').toStdString();
    const int at = answers.texts.indexOf(QStringLiteral("Fail to format SDCard!"));
    const QStringList kept = QDir(SettingInfo::appDataPath).entryList({QStringLiteral("CONFIG-unrestored-*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = SettingInfo::appDataPath + QLatin1Char('/') + kept.first();
    EXPECT_TRUE(answers.informative.value(at).contains(keptPath)) << answers.informative.value(at).toStdString();
    EXPECT_EQ(listing(keptPath), config) << "the whole CONFIG folder, byte for byte";
    EXPECT_TRUE(isEmptyFolder(card)) << "nothing put back where the card was";
    EXPECT_EQ(newPaths(before, {keptPath}), std::string());
    expectAnswering(QStringLiteral("card-pulled-format"));
}

// Another card that fails to open leaves this card's recordings in the
// list; the watch goes on, so pulling this card later clears them.
TEST_F(CardPulledX11, PulledAfterAFailedCardOpenIsNoticed)
{
    OPEN_CARD();
    QString why;
    const QString other = volumes.mountTmpfs(QStringLiteral("OTHER"), 1024 * 1024, &why);
    ASSERT_FALSE(other.isEmpty()) << why.toStdString();
    QByteArray broken = TestVolumes::fixture(QStringLiteral("KM47AV"));
    broken[300] = char(broken[300] ^ 0x55);
    ASSERT_TRUE(writeFile(other + QStringLiteral("/CONFIG/config.bin"), broken));
    const int rows = window->ui.fileList->rowCount();

    Answers answers;
    bool tried = false;
    QTimer::singleShot(500, window.get(), [this, &tried] {
        SDCardView* d = window->sdCardDlg;
        ASSERT_TRUE(d);
        QTableWidget* table = d->ui.listsdCard;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 1) && table->item(row, 1)->text() == QLatin1String("OTHER")) {
                table->setCurrentCell(row, 1);
                d->onClicked_Item();
                d->ui.bOpen->click();  // returns once its message is answered
                tried = true;
            }
        d->close();
    });
    window->openSDCardDlg();
    ASSERT_TRUE(tried) << "the other card was listed";
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("checksum is different!")});
    EXPECT_EQ(window->ui.fileList->rowCount(), rows) << "the card's recordings stay";
    EXPECT_EQ(SV::sdCardPath, card);
    expectPullNoticed(answers, QStringLiteral("card-pulled-after-failed-open"));
}

// A format that fails leaves the card open in the window; the watch goes on,
// so pulling it afterwards is noticed like any other pull.
TEST_F(CardPulledX11, PulledAfterAFailedFormatIsNoticed)
{
    OPEN_CARD();
    // A pipe in CONFIG cannot be copied: the format stops before the wipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(card + QStringLiteral("/CONFIG/pipe")).constData(), 0600), 0);
    Answers answers;
    QPointer<SettingView> dialog;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] { closeAfterFailedFormat(dialog, answers); });
    closer.start(10);
    runSettingDialog([&dialog](SettingView* d) {
        dialog = d;
        startFormat(d, {0, 0, 0});
    });
    closer.stop();
    ASSERT_TRUE(answers.texts.contains(QStringLiteral("Fail to format SDCard!"))) << answers.texts.join('|').toStdString();
    EXPECT_EQ(SV::sdCardPath, card) << "the card is still open";
    EXPECT_TRUE(QFileInfo::exists(card + QStringLiteral("/DCIM"))) << "nothing was wiped";
    expectPullNoticed(answers, QStringLiteral("card-pulled-after-failed-format"));
}

// Pulled while ffmpeg reads the first camera: the export ends with each
// channel's outcome, no partial file stays under a final name, and nothing
// lands where the card was.
TEST_F(CardPulledX11, PulledWhileExportingEndsWithEachChannelsOutcome)
{
    OPEN_CARD();
    const QString recording = card + QStringLiteral("/DCIM/20230415_093012_INF_1.mp4");
    // A first camera long enough to be pulled out from under ffmpeg.
    ASSERT_TRUE(QFile::remove(recording));
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"), QStringLiteral("testsrc2=size=640x360:rate=30"), QStringLiteral("-t"),
                                 QStringLiteral("120"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                 QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), recording}),
              0);
    PlayerInterface::playInfo.fileInfo = ControllerTestSupport::recordFor(recording);
    PlayerInterface::viewInfo.channelCount = 2;
    const QString folder = QDir::homePath() + QStringLiteral("/Videos/pulled");
    const QStringList before = elsewhere();

    SaveAsView dialog(window.get());
    dialog.show();
    const SaveAsViewForm& ui = dialog.form();
    ui.item[0]->setChecked(true);
    ui.item[1]->setChecked(true);
    ui.bSaveVideo->click();
    ui.rMp4->click();
    ui.editPath->setText(folder);
    Answers answers;
    ui.bSave->click();
    // Pulled from the same loop that would start the second job: it cannot
    // have opened its camera yet.
    // ffmpeg writes into a hidden file beside the target until it is whole.
    const auto written = [&folder](const QString& camera) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
        return std::any_of(files.begin(), files.end(), [&camera](const QFileInfo& file) {
            return file.fileName().contains(QStringLiteral("_INF_") + camera) && file.size() > 0;
        });
    };
    ASSERT_TRUE(waitUntil([&ui, &written] {
        return ui.strProgress->text().contains(QStringLiteral("(1 of 2)")) && written(QStringLiteral("1"));
    }, 30000)) << "ffmpeg writes the first channel";
    pull();
    ASSERT_TRUE(waitUntil([&answers] { return answers.texts.size() >= 2; }, 120000)) << answers.texts.join('|').toStdString();
    EXPECT_TRUE(answers.texts.contains(kRemoved));
    QString outcome;
    for (const QString& text : answers.texts)
        if (text != kRemoved)
            outcome = text;
    EXPECT_TRUE(outcome.contains(QStringLiteral("Channel 2: ffmpeg failed"))) << outcome.toStdString();
    EXPECT_FALSE(written(QStringLiteral("2"))) << "no partial second channel";
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".*.part-*")}, QDir::Files | QDir::Hidden), QStringList())
        << "no hidden part left";
    // The first either ended whole from its open file or went as a partial.
    const QString first = folder + QStringLiteral("/20230415_093012_INF_1.mp4");
    if (outcome.contains(QStringLiteral("Channel 1: saved")))
        EXPECT_GT(QFileInfo(first).size(), 0);
    else
        EXPECT_FALSE(QFileInfo::exists(first));
    expectCardGone();
    EXPECT_EQ(newPaths(before, {QDir::homePath() + QStringLiteral("/Videos")}), std::string());
    expectAnswering(QStringLiteral("card-pulled-export"));
}

}  // namespace
