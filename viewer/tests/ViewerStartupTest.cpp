// The start-up steps before the main window.

#include "DBG.h"
#include "ProgramIdentity.h"
#include "SettingInfo.h"
#include "ViewerStartup.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace WindowTestSupport;

// The start-up functions work on static members of SettingInfo, on the settings store and on the
// log, which outlive a single test. The fixture therefore resets the store and the log before a
// test and puts the static values back after it. Tests that loop over cases call TearDown and
// SetUp themselves to get the same fresh state for each case.
class ViewerStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown can tell a translator put in by the test from the one that
        // was there before.
        savedTranslator = SettingInfo::translator;
        resetStore();
        ViewerTestEnv::clearLog();
    }
    void TearDown() override
    {
        // Only a translator that the test put in place is removed and deleted. The saved one is
        // still in use by later tests, so deleting it here would leave them a dangling pointer.
        if (SettingInfo::translator != savedTranslator) {
            QApplication::removeTranslator(SettingInfo::translator);
            delete SettingInfo::translator;
            SettingInfo::translator = savedTranslator;
        }
        // These statics keep their values from one test to the next; without the reset, a language
        // of 3 from one case would carry over into whatever runs next.
        SettingInfo::SettingValue::language = 0;
        SettingInfo::SettingValue::programVersion = QStringLiteral("1.0.8");
        SettingInfo::SettingValue::programUuid.clear();
    }

    QTranslator* savedTranslator = nullptr;
};

// Each case fills the store, runs readStartKeys and checks the values in memory. It then finds out
// whether "version" was written by replacing the file on disk and syncing again.
TEST_F(ViewerStartupTest, StartKeysAreReadAndTheVersionSetTo108)
{
    struct Case
    {
        const char* name;
        // No value means that the key is left out of the store, which is not the same as storing
        // an empty one.
        std::optional<QVariant> language, id, version;
        int wantLanguage;
        const char* wantId;
        bool rewritten;  // "version" was written
    };
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, std::nullopt, 0, "", true},
        {"older version", 1, QStringLiteral("c0ffee"), QStringLiteral("1.0.7"), 1, "c0ffee", true},
        {"version with a blank", 2, std::nullopt, QStringLiteral("1.0.8 "), 2, "", true},
        {"same version", 0, std::nullopt, QStringLiteral("1.0.8"), 0, "", false},
        {"language no number", QStringLiteral("korean"), std::nullopt, QStringLiteral("1.0.8"), 0, "", false},
        {"language outside", 3, std::nullopt, QStringLiteral("1.0.8"), 3, "", false},
    };
    // The version is expected to be compared exactly: "1.0.8 " with its trailing blank counts as
    // different and is rewritten, while "1.0.8" is left alone. A language of 3 is kept as read,
    // and the text "korean" gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        QSettings* store = SettingInfo::programSetting;
        if (c.language)
            store->setValue(QStringLiteral("language"), *c.language);
        if (c.id)
            store->setValue(QStringLiteral("id"), *c.id);
        if (c.version)
            store->setValue(QStringLiteral("version"), *c.version);
        // Flushes the case's own keys before the call under test. If they were still pending, the
        // later sync would write them over the replaced file, and "version" would look rewritten
        // even when readStartKeys had left it alone.
        store->sync();
        ViewerStartup::readStartKeys();
        EXPECT_EQ(SettingInfo::SettingValue::language, c.wantLanguage);
        EXPECT_EQ(SettingInfo::SettingValue::programUuid, QString::fromLatin1(c.wantId));
        EXPECT_EQ(SettingInfo::SettingValue::programVersion, QStringLiteral("1.0.8"));
        ASSERT_NE(SettingInfo::translator, nullptr);
        // Another program changes the file behind the store; a key the store
        // did not write keeps the other program's value at the next sync.
        {
            // On a first start no key has been stored, so the folder of the settings file may not
            // exist yet and opening the file would fail.
            QDir().mkpath(QFileInfo(store->fileName()).path());
            QFile file(store->fileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[General]\nversion=from-elsewhere\n");
        }
        // QSettings merges here: keys changed since the last sync go to the file, others are taken
        // from it. So "older version" ends with "1.0.8" on disk and "same version" with
        // "from-elsewhere".
        store->sync();
        EXPECT_EQ(onDisk(QStringLiteral("version")).toString(),
                  c.rewritten ? QStringLiteral("1.0.8") : QStringLiteral("from-elsewhere"));
        // The framework runs this pair once per test, not once per case. Calling SetUp last also
        // leaves a matching state for the framework's own TearDown after the loop.
        TearDown();
        SetUp();
    }
}

// The export folders come from the store, so that a run without an export
// saves them back; one that is gone gives way to the default folder, in
// the store too (the export dialog reads the store).
TEST_F(ViewerStartupTest, ExportFoldersAreReadAndAGoneOneFallsBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a-file");
    // Opening for writing is enough to create the empty file. It gives a path that exists without
    // being a folder, which must fall back just like a missing one.
    QFile(file).open(QIODevice::WriteOnly);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/NEVKO";
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/NEVKO";
    struct Case
    {
        const char* name;
        // No value leaves both keys out of the store; an empty string stores them empty. Both
        // cases must give empty paths and no default folder.
        std::optional<QString> stored;
        QString wantPictures, wantMovies;
        bool rewritten;
    };
    const Case cases[] = {
        {"never chosen", std::nullopt, QString(), QString(), false},
        {"empty", QString(), QString(), QString(), false},
        {"an existing folder", dir.path(), dir.path(), dir.path(), false},
        {"a folder that is gone", dir.filePath("gone/NEVKO"), pictures, movies, true},
        {"a file, not a folder", file, pictures, movies, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        // Marks both paths with a value that no case expects, so a path that readExportFolders
        // failed to assign would show, also where the expected result is empty.
        SettingInfo::savePathPic = QStringLiteral("left over");
        SettingInfo::savePathMov = QStringLiteral("left over");
        QSettings* store = SettingInfo::programSetting;
        if (c.stored) {
            store->setValue(QStringLiteral("snapshotPath"), *c.stored);
            store->setValue(QStringLiteral("videoPath"), *c.stored);
        }
        store->sync();
        ViewerStartup::readExportFolders();
        EXPECT_EQ(SettingInfo::savePathPic, c.wantPictures);
        EXPECT_EQ(SettingInfo::savePathMov, c.wantMovies);
        store->sync();
        // An absent key and an empty one both read as an empty string here, so these two
        // comparisons cannot tell them apart. The check for the key itself does: "never chosen"
        // must not add the key, "empty" must keep it.
        EXPECT_EQ(onDisk(QStringLiteral("snapshotPath")).toString(),
                  c.rewritten ? pictures : c.stored.value_or(QString()));
        EXPECT_EQ(onDisk(QStringLiteral("videoPath")).toString(), c.rewritten ? movies : c.stored.value_or(QString()));
        EXPECT_EQ(onDiskContains(QStringLiteral("videoPath")), c.stored.has_value());
    }
    // TearDown does not reset these two paths, so the test clears them itself.
    SettingInfo::savePathPic.clear();
    SettingInfo::savePathMov.clear();
}

// Checks three things for each language: the path returned, whether the translator holds anything,
// and what a lookup in the running application gives.
TEST_F(ViewerStartupTest, TranslationOfTheStoredLanguage)
{
    const QString resources = ViewerTestEnv::builtResourcePath();
    struct Case
    {
        int language;
        const char* file;  // nullptr: none loaded
        const char* map;   // "Map" in the main window
    };
    const Case cases[] = {
        {0, "/translation/trans_en.qm", "Map"},
        {1, "/translation/trans_ko.qm", "지도"},
        {2, "/translation/trans_he.qm", "מפה"},
        {3, nullptr, "Map"},
        {-1, nullptr, "Map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A fresh translator for each case, because a loaded one would keep its texts. TearDown
        // sees that it differs from the saved one, removes it from the application and deletes it.
        SettingInfo::translator = new QTranslator;
        SettingInfo::SettingValue::language = c.language;
        const QString loaded = ViewerStartup::loadTranslation(resources);
        EXPECT_EQ(loaded, c.file ? resources + QLatin1String(c.file) : QString());
        // Needed beside the lookup below: English and a language without a file both give "Map",
        // since Qt returns the source text when it finds no translation. Only this and the path
        // tell the two apart.
        EXPECT_EQ(SettingInfo::translator->isEmpty(), c.file == nullptr);
        EXPECT_EQ(QCoreApplication::translate("ui_mainwindow", "Map"), QString::fromUtf8(c.map));
        TearDown();
        SetUp();
    }
}

// A missing picture must not stop the start: the splash is still created, shown and centred, only
// with a null pixmap, and the log lines are the same.
TEST_F(ViewerStartupTest, SplashIsCentredOnThePrimaryScreen)
{
    struct Case
    {
        const char* name;
        QString resources;
        bool picture;
    };
    const Case cases[] = {
        {"shipped picture", ViewerTestEnv::builtResourcePath(), true},
        {"picture missing", QStringLiteral("/nowhere/Resources"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of three below covers one call, so lines of the previous case have to go
        // first.
        ViewerTestEnv::clearLog();
        std::unique_ptr<QSplashScreen> splash(ViewerStartup::showSplash(c.resources));
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(splash->pixmap().isNull(), !c.picture);
        if (c.picture) {
            EXPECT_EQ(splash->size(), QSize(640, 360));
        }
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // pos() is the top left corner on the screen and rect() starts at 0, 0, so the sum is the
        // splash's centre in screen coordinates. For 640 by 360 the local centre is (319, 179), as
        // QRect rounds down.
        EXPECT_EQ(splash->pos() + splash->rect().center(), screen.center());
        const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log.at(0).message, QStringLiteral("[Main]: Set Splash image..."));
        EXPECT_EQ(log.at(1).tag, QStringLiteral("l"));
        EXPECT_EQ(log.at(1).message, QStringLiteral("Complete! "));
        EXPECT_EQ(log.at(2).message, QStringLiteral("[Main]: Set Translation file..."));
    }
}

// Records, when the splash goes, whether the window is on screen by then.
class SplashHideWatch : public QObject
{
public:
    explicit SplashHideWatch(QWidget* window)
        : window(window)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first hide counts; a later one, when the window is surely up, must not
        // overwrite the result.
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            // isVisible() is already true right after show(). The window handle exists only once
            // the native window has been created, and isExposed() tells whether the window system
            // is showing it, so all three are asked in this order.
            windowShown = window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
        }
        // The base class returns false, so the splash still receives its events and hides as
        // usual.
        return QObject::eventFilter(watched, event);
    }

    // Not owned; the window must outlive the watch.
    QWidget* window;
    bool hidden = false;
    bool windowShown = false;
};

TEST_F(ViewerStartupTest, SplashGoesOnlyOnceTheWindowIsOnScreen)
{
    QWidget window;
    window.resize(400, 300);
    // The guarded pointer turns null when the splash is deleted, which is how the test sees the
    // deletion without touching freed memory.
    QPointer<QSplashScreen> splash = ViewerStartup::showSplash(ViewerTestEnv::builtResourcePath());
    SplashHideWatch watch(&window);
    // Has to be in place before showMainWindow, since the hide happens during that call.
    splash->installEventFilter(&watch);

    ViewerStartup::showMainWindow(splash, &window);
    EXPECT_TRUE(window.isVisible());
    // No event loop runs between the call and this line, so the splash must be gone by the time
    // showMainWindow returns.
    EXPECT_TRUE(splash.isNull()) << "the splash was not deleted";
    EXPECT_TRUE(watch.hidden);
    // A splash that finishes on a window not yet shown waits out its whole
    // time-out and leaves a gap with nothing on screen.
    EXPECT_TRUE(watch.windowShown) << "the splash went before the window showed";
}

// A null splash is a valid argument, and the window must not depend on one to become visible.
TEST_F(ViewerStartupTest, WithoutASplashTheWindowStillShows)
{
    QWidget window;
    ViewerStartup::showMainWindow(nullptr, &window);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
