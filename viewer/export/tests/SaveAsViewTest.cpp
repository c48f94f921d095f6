// The export dialog: its form from the shipped and from damaged
// descriptions, its two pages, the mode and type choices, and whole exports
// with the real ffmpeg, checked with ffprobe, packet hashes and the pictures
// of the outputs.

#include "EngineFixtures.h"
#include "ExportFixtures.h"
#include "ExportFolder.h"
#include "PlayerInterface.h"
#include "SaveAsView.h"
#include "SaveAsViewForm.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using exporttest::MessageCatcher;

// Runs the event loop until the condition holds or the time is up. Video exports report back
// through events, so a plain sleep would never see them finish. The condition is asked once more
// at the end, so one that came true in the last round still counts.
bool waitFor(const std::function<bool()>& done, int ms = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Fills in the player's state as if the recording were open. The file itself is not touched, so
// tests that export no video may name a path that does not exist. The position 0.5 set here shows
// up in snapshot names as _5.
void openRecording(const QString& path, int channels)
{
    PlayInfo& play = PlayerInterface::playInfo;
    play.fileInfo.filePath = path;
    play.fileInfo.fileName = QFileInfo(path).fileName();
    play.isFileLoaded = true;
    play.position = 0.5;
    PlayerInterface::viewInfo.channelCount = channels;
}

// Returns an empty array when the file cannot be opened. Two unreadable files would therefore
// compare equal, so a test should check that its first hash is not empty.
QByteArray md5(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// The dialog takes its recording, channel pictures, start folders and language from static objects
// shared by the whole test program. SetUp gives each test a three-channel recording with no
// remembered folder and no pictures, and TearDown empties the player's data and the translator
// again.
class SaveAsViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A start folder can come from the stored settings or from the two statics, so both are
        // emptied. Otherwise the folder of an earlier export would be shown where a test expects
        // the default.
        SettingInfo::programSetting->remove(QStringLiteral("videoPath"));
        SettingInfo::programSetting->remove(QStringLiteral("snapshotPath"));
        SettingInfo::savePathMov.clear();
        SettingInfo::savePathPic.clear();
        // Pictures left by an earlier snapshot test would otherwise be exported as if they
        // belonged to this recording.
        for (QImage& picture : PlayerInterface::viewInfo.channelImage)
            picture = QImage();
        openRecording(QStringLiteral("/r/20230101_120000_INF.avi"), 3);
    }
    void TearDown() override
    {
        SettingInfo::translator->load(QString());
        PlayerInterface::playInfo = PlayInfo();
        PlayerInterface::viewInfo = ViewInfo();
    }

    // Sets the boxes to exactly the given channels, so a box that is not listed is unticked.
    // Channels count from 1 and boxes from 0: channel 3 is item[2].
    static void tick(SaveAsView& dialog, const QList<int>& channels)
    {
        for (int k = 0; k < SaveAsViewForm::kChannelBoxes; ++k)
            dialog.form().item[k]->setChecked(channels.contains(k + 1));
    }

    // Ticks the channels, chooses video mode and the type, types the folder
    // and saves; returns the message the run ends with.
    QString exportVideos(SaveAsView& dialog, const QString& folder, const char* type,
                         const QList<int>& channels)
    {
        // The catcher must exist before the first click, because a refusal can come as soon as a
        // mode is chosen.
        MessageCatcher catcher;
        dialog.show();
        tick(dialog, channels);
        dialog.form().bSaveVideo->click();
        (QLatin1String(type) == QLatin1String("mp4") ? dialog.form().rMp4 : dialog.form().rAvi)->click();
        // The folder is typed after the mode has been chosen, since choosing a mode writes that
        // mode's own folder into the field and would replace the typed one.
        dialog.form().editPath->setText(folder);
        // The spy is connected before saving, so it also sees a run that ends within the click.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.form().bSave->click();
        // The click only starts a video export; the message marks its end. By then the dialog must
        // have finished exactly once and have no job left.
        EXPECT_TRUE(waitFor([&] { return !catcher.messages.isEmpty(); }));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(dialog.exporting());
        return catcher.messages.value(0);
    }
};

// The widgets that can be found by object name. The four that carry no name, strChannel, strPath,
// editPath and strType, are reachable through form() alone.
const char* const kNamed[] = {"centralWidget", "topWidget", "DlgName", "context", "item1", "item2",
                              "item3", "item4", "item5", "bFindPath", "rAvi", "rMp4",
                              "bSaveSnapshot", "bSaveVideo", "bBack", "bSave", "bClose"};

// Checks what the constructor leaves behind: names, window flags, ticks, stacking and the first
// page. Nothing is shown or clicked, so visibility is read with isHidden, which tells a hidden
// widget from one whose dialog is not open.
TEST_F(SaveAsViewTest, FormOfTheShippedDescription)
{
    // The log is emptied first because the last check counts the dialog's entry line and wants
    // exactly one.
    ViewerTestEnv::clearLog();
    SaveAsView dialog(nullptr);
    const SaveAsViewForm& ui = dialog.form();
    EXPECT_EQ(static_cast<int>(dialog.windowFlags()), 0x803);
    EXPECT_EQ(dialog.objectName(), "SaveAsView");
    EXPECT_TRUE(dialog.size().width() > 0 && dialog.size().height() > 0);
    for (const char* name : kNamed)
        EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    for (QWidget* unnamed : {static_cast<QWidget*>(ui.strChannel), static_cast<QWidget*>(ui.strPath),
                             static_cast<QWidget*>(ui.editPath), static_cast<QWidget*>(ui.strType)})
        EXPECT_TRUE(unnamed->objectName().isEmpty());
    for (QCheckBox* box : ui.item)
        EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(ui.rAvi->isChecked());
    EXPECT_FALSE(ui.rMp4->isChecked());
    EXPECT_EQ(dialog.type(), "avi");
    EXPECT_EQ(dialog.mode(), 0);
    // The close button lies above the title and the page area, the text
    // buttons above the frame.
    const QObjectList top = ui.topWidget->children();
    // Qt keeps siblings in stacking order in the list of children, the last one on top, so a
    // higher index means drawn above and clicked first.
    EXPECT_GT(top.indexOf(ui.bClose), top.indexOf(ui.context));
    const QObjectList central = ui.centralWidget->children();
    EXPECT_GT(central.indexOf(ui.bSave), central.indexOf(ui.topWidget));
    // The description opens on the channel page.
    EXPECT_EQ(ui.DlgName->text(), "Choose Save Scene");
    EXPECT_FALSE(ui.bSaveVideo->isHidden());
    EXPECT_TRUE(ui.bSave->isHidden());
    EXPECT_TRUE(ui.editPath->isHidden());
    EXPECT_EQ(ViewerTestEnv::logLines().filter(":: [i] [SaveAsView]: Enter SaveAsView class.").size(), 1);
}

// The two type names and the captions below are checked in both languages. The translator is
// loaded before each dialog is built, so the form gets its texts in that language.
TEST_F(SaveAsViewTest, CaptionsFollowTheLanguageExceptTheTypesAndBrowse)
{
    for (const char* file : {"trans_ko.qm", "trans_he.qm"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(file)));
        SaveAsView dialog(nullptr);
        const SaveAsViewForm& ui = dialog.form();
        for (QWidget* w : {static_cast<QWidget*>(ui.DlgName), static_cast<QWidget*>(ui.strChannel),
                           static_cast<QWidget*>(ui.item[0]), static_cast<QWidget*>(ui.bSaveVideo),
                           static_cast<QWidget*>(ui.bSave), static_cast<QWidget*>(ui.strType)}) {
            // Labels and buttons have no common base class with a text(), so the widget's kind has
            // to be found first. An entry that is neither would end in a null pointer here.
            const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                          : qobject_cast<QAbstractButton*>(w)->text();
            EXPECT_FALSE(text.isEmpty());
            // An ASCII character takes one byte in UTF-8, a Hebrew letter two and a Korean
            // syllable three. More bytes than characters thus means that at least one character is
            // not ASCII.
            EXPECT_GT(text.toUtf8().size(), text.size()) << text.toStdString();  // not ASCII
        }
        EXPECT_EQ(ui.rAvi->text(), "AVI");
        EXPECT_EQ(ui.rMp4->text(), "MP4");
        // The dialog's own texts too.
        tick(dialog, {1});
        // The title of the second page is set by the dialog when the page changes, not by the
        // description, so it needs a check of its own.
        dialog.form().bSaveSnapshot->click();
        EXPECT_NE(ui.DlgName->text(), "File Setting");
        EXPECT_FALSE(ui.DlgName->text().isEmpty());
    }
}

// Damaged descriptions: the shipped one with one entry changed or gone.
TEST_F(SaveAsViewTest, WhatADamagedDescriptionLeaves)
{
    QFile shipped(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/SaveAsView.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QJsonObject good = QJsonDocument::fromJson(shipped.readAll()).object();
    ASSERT_TRUE(good.contains("topWidget"));

    // Both helpers work on a copy of the shipped object, so one block's damage does not carry over
    // into the next.
    auto without = [&good](const char* entry) {
        QJsonObject o = good;
        o.remove(QLatin1String(entry));
        return QJsonDocument(o).toJson();
    };
    auto changed = [&good](const char* entry, const char* key, const QJsonValue& value) {
        QJsonObject o = good;
        QJsonObject e = o.value(QLatin1String(entry)).toObject();
        e.insert(QLatin1String(key), value);
        // toObject gives a copy of the entry, so the altered one has to be put back under its name
        // to take effect.
        o.insert(QLatin1String(entry), e);
        return QJsonDocument(o).toJson();
    };

    // From here on the dialogs read their description from a folder of the test's own. It starts
    // without one, which is the first case; the shipped file had to be read before.
    TestResources resources;
    {
        SCOPED_TRACE("no description");
        SaveAsView dialog(nullptr);
        // With no description at all the widgets still exist, so the pointers in form() can be
        // used, but they are unnamed, hidden and disabled, and nothing is ticked.
        EXPECT_EQ(dialog.size(), QSize(0, 0));
        EXPECT_TRUE(dialog.form().centralWidget->isHidden());
        EXPECT_FALSE(dialog.form().centralWidget->isEnabled());
        EXPECT_TRUE(dialog.form().topWidget->objectName().isEmpty());
        EXPECT_FALSE(dialog.form().item[0]->isChecked());
        EXPECT_FALSE(dialog.form().rAvi->isChecked());
    }
    {
        SCOPED_TRACE("no centralWidget");
        // The dialog keeps its size without this entry, but what lies inside the central widget is
        // not set up: the save button has no name.
        resources.writeJson("SaveAsView", without("centralWidget"));
        SaveAsView dialog(nullptr);
        EXPECT_GT(dialog.size().width(), 0);
        EXPECT_FALSE(dialog.form().centralWidget->isEnabled());
        EXPECT_TRUE(dialog.form().bSave->objectName().isEmpty());
    }
    {
        SCOPED_TRACE("no topWidget");
        // Only the children of topWidget go with it, here the title and the close button. The text
        // buttons belong to the central widget and are still named, enabled and captioned.
        resources.writeJson("SaveAsView", without("topWidget"));
        SaveAsView dialog(nullptr);
        EXPECT_TRUE(dialog.form().topWidget->isHidden());
        EXPECT_FALSE(dialog.form().topWidget->isEnabled());
        EXPECT_TRUE(dialog.form().DlgName->objectName().isEmpty());
        EXPECT_TRUE(dialog.form().bClose->objectName().isEmpty());
        EXPECT_EQ(dialog.form().bSaveVideo->objectName(), "bSaveVideo");
        EXPECT_TRUE(dialog.form().bSaveVideo->isEnabled());
        EXPECT_EQ(dialog.form().bSaveVideo->text(), "Save Video");
    }
    {
        SCOPED_TRACE("no context");
        // Unlike the two entries before, context takes nothing with it: the channel boxes and the
        // channel label are set up although their area is hidden and disabled.
        resources.writeJson("SaveAsView", without("context"));
        SaveAsView dialog(nullptr);
        EXPECT_TRUE(dialog.form().context->isHidden());
        EXPECT_FALSE(dialog.form().context->isEnabled());
        EXPECT_EQ(dialog.form().item[0]->objectName(), "item1");
        EXPECT_FALSE(dialog.form().strChannel->styleSheet().isEmpty());
    }
    {
        SCOPED_TRACE("no item3");
        resources.writeJson("SaveAsView", without("item3"));
        SaveAsView dialog(nullptr);
        QCheckBox* box = dialog.form().item[2];
        EXPECT_FALSE(box->isHidden());  // three channels: shown all the same
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->text().isEmpty());
        // It cannot be ticked, so channels 1 and 2 are all there is to export.
        tick(dialog, {});
        MessageCatcher catcher;
        dialog.form().bSaveSnapshot->click();
        EXPECT_EQ(catcher.messages, QStringList({"There is no select channel"}));
    }
    {
        SCOPED_TRACE("no rAvi");
        resources.writeJson("SaveAsView", without("rAvi"));
        SaveAsView dialog(nullptr);
        EXPECT_FALSE(dialog.form().rAvi->isChecked());
        EXPECT_FALSE(dialog.form().rMp4->isChecked());
        // The type falls back to avi when neither type button is checked.
        EXPECT_EQ(dialog.type(), "avi");
    }
    {
        SCOPED_TRACE("topWidget not shown");
        // An entry that says not to show differs from a missing one: the widget is hidden but
        // stays enabled, and its children still get their texts.
        resources.writeJson("SaveAsView", changed("topWidget", "show", false));
        SaveAsView dialog(nullptr);
        EXPECT_TRUE(dialog.form().topWidget->isHidden());
        EXPECT_TRUE(dialog.form().topWidget->isEnabled());
        EXPECT_EQ(dialog.form().DlgName->text(), "Choose Save Scene");
        EXPECT_EQ(dialog.form().item[0]->text(), "Channel 1");
        EXPECT_FALSE(dialog.form().bSaveSnapshot->isHidden());
    }
    {
        SCOPED_TRACE("minimum above size");
        const QJsonObject big{{"width", 999}, {"height", 99}};
        // The helper returns bytes, so they are parsed again to change a second entry in the same
        // description.
        QJsonObject o = QJsonDocument::fromJson(changed("editPath", "minimum", big)).object();
        QJsonObject item = o.value("item1").toObject();
        item.insert("minimum", big);
        item.insert("maximum", QJsonObject{{"width", 2000}, {"height", 200}});
        o.insert("item1", item);
        resources.writeJson("SaveAsView", QJsonDocument(o).toJson());
        SaveAsView dialog(nullptr);
        const QJsonObject size = good.value("editPath").toObject().value("size").toObject();
        // Given the same minimum of 999 x 99, editPath keeps the size from its description, while
        // item1, whose maximum was raised to 2000 x 200, grows to the minimum.
        EXPECT_EQ(dialog.form().editPath->size(),
                  QSize(size.value("width").toInt(), size.value("height").toInt()));
        EXPECT_EQ(dialog.form().item[0]->size(), QSize(999, 99));
    }
}

// The boxes shown depend on the channel count. A count of 3 shows boxes 1 to 3 and hides 4 and 5;
// counts of 6 and 7 show the five there are. Going to the file page and back must bring up the
// same boxes again.
TEST_F(SaveAsViewTest, ChannelBoxesFollowTheChannelCountOnBothPages)
{
    for (int count = 0; count <= 7; ++count) {
        SCOPED_TRACE(count);
        PlayerInterface::viewInfo.channelCount = count;
        SaveAsView dialog(nullptr);
        const SaveAsViewForm& ui = dialog.form();
        // Used twice, for the page as opened and for the page after Back, so both are held to the
        // same rules.
        auto expectChannelPage = [&] {
            for (int k = 0; k < SaveAsViewForm::kChannelBoxes; ++k)
                EXPECT_EQ(ui.item[k]->isHidden(), count < k + 1) << "box " << k + 1;
            EXPECT_FALSE(ui.bSaveSnapshot->isHidden());
            EXPECT_TRUE(ui.bSave->isHidden());
        };
        expectChannelPage();
        MessageCatcher catcher;
        dialog.form().bSaveVideo->click();
        // With no channels the boxes are hidden and their ticks do not count, so the mode choice
        // is refused: the message appears, the mode stays 0 and there is no second page to check.
        if (count == 0) {
            EXPECT_EQ(catcher.messages, QStringList({"There is no select channel"}));
            EXPECT_EQ(dialog.mode(), 0);
            continue;
        }
        EXPECT_TRUE(catcher.messages.isEmpty());
        EXPECT_EQ(ui.DlgName->text(), "File Setting");
        for (QCheckBox* box : ui.item)
            EXPECT_TRUE(box->isHidden());
        for (QWidget* w : {static_cast<QWidget*>(ui.strPath), static_cast<QWidget*>(ui.editPath),
                           static_cast<QWidget*>(ui.bFindPath), static_cast<QWidget*>(ui.strType),
                           static_cast<QWidget*>(ui.rAvi), static_cast<QWidget*>(ui.bBack),
                           static_cast<QWidget*>(ui.bSave)})
            EXPECT_FALSE(w->isHidden());
        dialog.form().bBack->click();
        EXPECT_EQ(ui.DlgName->text(), "Choose Save Scene");
        expectChannelPage();
        EXPECT_EQ(dialog.mode(), 2);  // kept until the next mode choice
    }
}

// Walks one dialog back and forth between its pages and looks at what survives: the type does, a
// typed folder does not, and each mode brings its own folder. A second dialog then starts from
// stored folders.
TEST_F(SaveAsViewTest, ModesTypesAndFolders)
{
    SaveAsView dialog(nullptr);
    const SaveAsViewForm& ui = dialog.form();
    // One catcher spans the whole walk. The count near the end must still be 1, which shows that
    // no later step brought up a message.
    MessageCatcher catcher;

    // Only the first channel-count boxes count: a ticked fourth box of a
    // three-channel recording does not.
    tick(dialog, {4});
    ui.bSaveSnapshot->click();
    EXPECT_EQ(catcher.messages, QStringList({"There is no select channel"}));
    EXPECT_EQ(dialog.mode(), 0);
    EXPECT_TRUE(ui.bSave->isHidden());

    tick(dialog, {2});
    ui.bSaveSnapshot->click();
    EXPECT_EQ(dialog.mode(), 1);
    const QString pictures =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/NEVKO";
    EXPECT_EQ(ui.editPath->text(), pictures);
    // Showing the default folder also writes it to the static, unlike a stored folder further
    // down.
    EXPECT_EQ(SettingInfo::savePathPic, pictures);
    EXPECT_TRUE(ui.editPath->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(ui.strType->isHidden());
    EXPECT_TRUE(ui.rAvi->isHidden());
    EXPECT_TRUE(ui.rMp4->isHidden());
    EXPECT_FALSE(ui.bSave->isHidden());

    // The type buttons are hidden in snapshot mode, but click() works on a hidden button as long
    // as it is enabled, so the type can change here and is found again in video mode.
    ui.rMp4->click();
    EXPECT_FALSE(ui.rAvi->isChecked());
    EXPECT_EQ(dialog.type(), "mp4");
    // This text is typed to be lost: the next mode choice fills the field anew.
    ui.editPath->setText("/typed/and/lost");
    ui.bBack->click();
    ui.bSaveVideo->click();
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/NEVKO";
    EXPECT_EQ(dialog.mode(), 2);
    EXPECT_EQ(ui.editPath->text(), movies);
    EXPECT_EQ(SettingInfo::savePathMov, movies);
    EXPECT_FALSE(ui.strType->isHidden());
    EXPECT_TRUE(ui.rMp4->isChecked());
    EXPECT_EQ(dialog.type(), "mp4");
    ui.rAvi->click();
    EXPECT_FALSE(ui.rMp4->isChecked());
    EXPECT_EQ(dialog.type(), "avi");
    ui.bBack->click();
    ui.bSaveSnapshot->click();
    EXPECT_EQ(ui.editPath->text(), pictures);
    EXPECT_EQ(catcher.messages.size(), 1);

    // Stored folders are shown as stored and not copied to the statics.
    SettingInfo::savePathMov.clear();
    SettingInfo::programSetting->setValue("videoPath", "/stored/videos");
    // The first dialog left the default folder in savePathPic, and it is not cleared here; the
    // stored snapshot folder is shown all the same.
    SettingInfo::programSetting->setValue("snapshotPath", "/stored/pictures");
    SaveAsView stored(nullptr);
    stored.form().bSaveVideo->click();
    EXPECT_EQ(stored.form().editPath->text(), "/stored/videos");
    EXPECT_TRUE(SettingInfo::savePathMov.isEmpty());
    stored.form().bBack->click();
    stored.form().bSaveSnapshot->click();
    EXPECT_EQ(stored.form().editPath->text(), "/stored/pictures");

    // Each of the three slots writes its name to the log, so their lines show that the clicks
    // above went through them.
    const QStringList lines = ViewerTestEnv::logLines();
    for (const char* slot : {"SaveAsView::onChangeMode", "SaveAsView::onChangeView", "SaveAsView::onChangeType"})
        EXPECT_TRUE(lines.filter(QLatin1String(slot)).size() > 0) << slot;
}

// The folder given here does not exist, and its absence at the end is the proof that nothing was
// exported: a save creates the folder it writes to.
TEST_F(SaveAsViewTest, CloseAndSaveWithoutModeExportNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("never");
    MessageCatcher catcher;
    {
        SaveAsView dialog(nullptr);
        dialog.form().editPath->setText(folder);
        // Called directly with the mode still 0; it must neither bring up a message nor create the
        // folder.
        dialog.onShowChannelView();  // no mode chosen yet
        EXPECT_TRUE(catcher.messages.isEmpty());
        dialog.form().bSaveSnapshot->click();
        // Typed a second time because the mode choice just above replaced it with the default
        // folder.
        dialog.form().editPath->setText(folder);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.form().bClose->click();
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Lets events still queued by the closing run first, so that a late message or export would be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(catcher.messages.isEmpty());
}

// A folder is checked before any work starts: it must not be blank, must be a full path and must
// be possible to create. A refusal leaves the dialog open with its text, so the user can correct
// it.
TEST_F(SaveAsViewTest, BadFoldersAreRefusedBeforeAnyJob)
{
    QTemporaryDir dir;
    // A plain file where a folder is wanted: the path itself and a path below it can neither be
    // created nor used as a folder.
    QFile file(dir.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The messages are compared by their beginning, since the last kind goes on after the line
    // break with details. The text -rf counts as a relative path, not as an option.
    const struct
    {
        QString folder;
        const char* message;
    } cases[] = {
        {"", "Please enter the folder to save to."},
        {"  ", "Please enter the folder to save to."},
        {"relative/out", "Please enter the full path of the folder to save to."},
        {"-rf", "Please enter the full path of the folder to save to."},
        {dir.filePath("a-file"), "The folder cannot be created:\n"},
        {dir.filePath("a-file/below"), "The folder cannot be created:\n"},
    };
    for (const char* mode : {"bSaveSnapshot", "bSaveVideo"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << mode << " '" << c.folder.toStdString() << "'");
            SaveAsView dialog(nullptr);
            MessageCatcher catcher;
            QSignalSpy finished(&dialog, &QDialog::finished);
            // The dialog asks for fresh pictures through this signal when it takes snapshots, so a
            // count of zero shows that the refusal came earlier.
            QSignalSpy refresh(&dialog, &SaveAsView::onRefreshImage);
            dialog.findChild<QPushButton*>(QLatin1String(mode))->click();
            dialog.form().editPath->setText(c.folder);
            dialog.form().bSave->click();
            // An assertion, because the next line reads the first message and would fail on an
            // empty list.
            ASSERT_EQ(catcher.messages.size(), 1);
            EXPECT_TRUE(catcher.messages[0].startsWith(QLatin1String(c.message)))
                << catcher.messages[0].toStdString();
            EXPECT_EQ(finished.count(), 0);  // the user may type another
            EXPECT_EQ(refresh.count(), 0);
            EXPECT_FALSE(dialog.exporting());
        }
    }
    // A relative folder would have been created below the working directory.
    EXPECT_FALSE(QDir("relative").exists());
}

// Runs whole snapshot exports and reads the files back. Snapshots are done within the click on
// save, so unlike the video tests nothing has to be waited for.
TEST_F(SaveAsViewTest, SnapshotsOfTheTickedChannels)
{
    QTemporaryDir dir;
    // Each surface is marked twice, by colour and by width: channel 3 is blue and 320 + 16 * 2 =
    // 352 wide. A file that holds another channel's picture fails on both.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    int refreshes = 0;
    bool takeSecond = true;
    // Takes the player's part: when the dialog asks, it fills in the channel pictures. It runs
    // once per exported channel, which the count checks, and with takeSecond off it leaves channel
    // 2 without a picture.
    auto refresh = [&] {
        ++refreshes;
        for (int k = 0; k < ViewInfo::kSurfaces; ++k) {
            QImage picture(320 + 16 * k, 180, QImage::Format_RGB32);
            picture.fill(colours[k]);
            PlayerInterface::viewInfo.channelImage[k] = k == 1 && !takeSecond ? QImage() : picture;
        }
    };
    // The last part of the name comes from the position: 0.5 gives 5 and 0.25 gives 25, the digits
    // after the point, while 1 and 5e-05 have no point and are used whole.
    const struct
    {
        double position;
        int channels;
        QList<int> ticked;
        QStringList files;
    } cases[] = {
        {0.5, 2, {1, 2}, {"20230101_120000_INF_1_5.jpg", "20230101_120000_INF_2_5.jpg"}},
        {0.00005, 3, {3}, {"20230101_120000_INF_3_5e-05.jpg"}},
        {1, 1, {1, 2}, {"20230101_120000_INF_1_1.jpg"}},  // box 2 is not offered
        // More tracks than boxes: the five boxes, no more.
        {0.25, 7, {1, 2, 3, 4, 5}, {"20230101_120000_INF_1_25.jpg", "20230101_120000_INF_2_25.jpg",
                                    "20230101_120000_INF_3_25.jpg", "20230101_120000_INF_4_25.jpg",
                                    "20230101_120000_INF_5_25.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Two levels that do not exist yet, so the parent has to be created too. The position in
        // the path gives each case a folder of its own.
        const QString folder = dir.filePath(QString::number(c.position) + "/snap");
        openRecording(QStringLiteral("/r/20230101_120000_INF.avi"), c.channels);
        // Set after openRecording, which puts the position back to 0.5.
        PlayerInterface::playInfo.position = c.position;
        refreshes = 0;
        SaveAsView dialog(nullptr);
        QObject::connect(&dialog, &SaveAsView::onRefreshImage, refresh);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        MessageCatcher catcher;
        tick(dialog, c.ticked);
        dialog.form().bSaveSnapshot->click();
        dialog.form().editPath->setText(folder);
        dialog.form().bSave->click();
        EXPECT_EQ(catcher.messages, QStringList({"Complete to Save Snapshot!"}));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(refreshes, c.files.size());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), c.files);
        for (const QString& name : c.files) {
            QImageReader reader(folder + "/" + name);
            EXPECT_EQ(reader.format(), "jpeg") << name.toStdString();
            // In 20230101_120000_INF_3_5e-05.jpg field 3, counted from 0 between the underscores,
            // is the channel, here 3; less one it is the index of the surface.
            const int k = name.section('_', 3, 3).toInt() - 1;
            const QImage back = reader.read();
            EXPECT_EQ(back.size(), QSize(320 + 16 * k, 180));
            const QColor seen = back.pixelColor(back.width() / 2, back.height() / 2);
            // JPEG shifts colours slightly, so the hue is compared with a tolerance. Hue is a
            // circle: red read back as 358 is 358 away from 0 by subtraction but only 360 - 358 =
            // 2 the other way round.
            const int apart = std::abs(seen.hue() - QColor(colours[k]).hue());
            EXPECT_LT(std::min(apart, 360 - apart), 20) << name.toStdString();
        }
        // A finished export leaves its folder in the static, where the next opening of the dialog
        // finds it.
        EXPECT_EQ(SettingInfo::savePathPic, folder);
    }

    // A channel without a picture is reported, and the run is no success.
    takeSecond = false;
    openRecording(QStringLiteral("/r/20230101_120000_INF.avi"), 2);
    SaveAsView dialog(nullptr);
    QObject::connect(&dialog, &SaveAsView::onRefreshImage, refresh);
    MessageCatcher catcher;
    // No ticking is needed: the boxes start ticked, and the count of 2 offers channels 1 and 2.
    dialog.form().bSaveSnapshot->click();
    dialog.form().editPath->setText(dir.filePath("partial"));
    dialog.form().bSave->click();
    ASSERT_EQ(catcher.messages.size(), 1);
    // As soon as one channel fails, the message lists each exported channel, the saved one
    // included, in place of the single line of success.
    EXPECT_EQ(catcher.messages[0], "Channel 1: saved\nChannel 2: there is no picture of this channel");
    EXPECT_EQ(QDir(dir.filePath("partial")).entryList(QDir::Files).size(), 1);
}

// Each channel of a three-track MP4 and AVI, as each type: a copy of the
// right track, the MP4's sound as AAC.
TEST_F(SaveAsViewTest, VideoOfEachTrackOfAMultiTrackRecording)
{
    QString error;
    QTemporaryDir dir;
    for (const char* format : {"mp4", "avi"}) {
        const QString fixture = QLatin1String(format) == QLatin1String("mp4")
            ? enginetest::threeTrackMp4(4, &error)
            : enginetest::threeTrackAvi(4, &error);
        ASSERT_FALSE(fixture.isEmpty()) << error.toStdString();
        // The copy gets a recording's name because the names of the outputs are built from it.
        const QString source = dir.filePath(QStringLiteral("20230101_120000_EVT.") + format);
        ASSERT_TRUE(QFile::copy(fixture, source));
        const bool sound = QLatin1String(format) == QLatin1String("mp4");
        for (const char* type : {"avi", "mp4"}) {
            SCOPED_TRACE(testing::Message() << format << " as " << type);
            // One folder per pair of format and type, so the names are free and no output gets a
            // number added.
            const QString folder = dir.filePath(QStringLiteral("out-") + format + "-" + type);
            openRecording(source, 3);
            SaveAsView dialog(nullptr);
            EXPECT_EQ(exportVideos(dialog, folder, type, {1, 2, 3}), "Complete File Download!");
            QStringList expected;
            // Listed by rising channel, which is also the order by name in which entryList returns
            // the files.
            for (int k = 1; k <= 3; ++k)
                expected << QStringLiteral("20230101_120000_EVT_%1.%2").arg(k).arg(type);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), expected);
            for (int k = 0; k < 3; ++k) {
                const QString out = folder + "/" + expected[k];
                SCOPED_TRACE(out.toStdString());
                EXPECT_EQ(exporttest::codecs(out, "video"), QStringList({"h264"}));
                EXPECT_EQ(exporttest::codecs(out, "audio"),
                          sound ? QStringList({"aac"}) : QStringList());
                // Equal packet hashes show that the video was copied, not encoded again. The
                // output has one video track, 0, which must match track k of the source for
                // channel k + 1.
                EXPECT_EQ(exporttest::packetHashes(out, 0), exporttest::packetHashes(source, k));
                EXPECT_NEAR(exporttest::duration(out), 4.0, 0.2);
            }
            EXPECT_EQ(SettingInfo::savePathMov, folder);
        }
    }
    // Channels 1 and 3 only: two runs, two files.
    const QString source = dir.filePath("20230101_120000_EVT.mp4");
    openRecording(source, 3);
    SaveAsView dialog(nullptr);
    EXPECT_EQ(exportVideos(dialog, dir.filePath("two"), "avi", {1, 3}), "Complete File Download!");
    EXPECT_EQ(QDir(dir.filePath("two")).entryList(QDir::Files),
              QStringList({"20230101_120000_EVT_1.avi", "20230101_120000_EVT_3.avi"}));
    // Channel 3 is track 2 of the source. The second run of a partial choice must take this track
    // and not simply the next one after channel 1.
    EXPECT_EQ(exporttest::packetHashes(dir.filePath("two/20230101_120000_EVT_3.avi"), 0),
              exporttest::packetHashes(source, 2));
}

// The camera files X_1, X_2, X_3 beside the open X_2.mp4: each re-encoded,
// its sound as MP3 in AVI and AAC in MP4; the pictures name the camera.
TEST_F(SaveAsViewTest, VideoOfEachCameraFile)
{
    QString error;
    QTemporaryDir dir;
    // The camera files lie in a folder of their own, apart from the outputs, so the search for
    // siblings cannot pick up an exported file.
    const QStringList cameras =
        enginetest::linkSiblings(dir.filePath("card"), "20230101_120000_INF", {1, 2, 3}, 3, &error);
    ASSERT_EQ(cameras.size(), 3) << error.toStdString();
    for (const char* type : {"avi", "mp4"}) {
        SCOPED_TRACE(type);
        const QString folder = dir.filePath(QStringLiteral("out-") + type);
        // The middle file is the open one, so its siblings must be found on both sides of it.
        openRecording(cameras[1], 3);
        SaveAsView dialog(nullptr);
        EXPECT_EQ(exportVideos(dialog, folder, type, {1, 2, 3}), "Complete File Download!");
        EXPECT_EQ(dialog.sameFiles(), cameras);
        for (int k = 0; k < 3; ++k) {
            const QString out = folder + QStringLiteral("/20230101_120000_INF_%1.%2").arg(k + 1).arg(type);
            SCOPED_TRACE(out.toStdString());
            EXPECT_EQ(exporttest::codecs(out, "video"), QStringList({"h264"}));
            EXPECT_EQ(exporttest::codecs(out, "audio"),
                      QStringList({QLatin1String(type) == QLatin1String("avi") ? "mp3" : "aac"}));
            // The test clips carry their channel number in the picture, so the first picture of
            // the output tells which camera file it was made from.
            EXPECT_EQ(enginetest::readPicture(exporttest::firstPicture(out, 0)).channel, k + 1);
            EXPECT_NEAR(exporttest::duration(out), 3.0, 0.2);
        }
    }

    // Camera 2 gone: channel 1 is camera 3 and keeps its number.
    QFile::remove(cameras[1]);
    // Two camera files are left, 1 and 3, so the count is 2. Counted from one, box 2 now means
    // camera 3, and the output is named after the camera and not after the box.
    openRecording(cameras[0], 2);
    {
        SaveAsView dialog(nullptr);
        EXPECT_EQ(exportVideos(dialog, dir.filePath("gap"), "avi", {1, 2}), "Complete File Download!");
        EXPECT_EQ(QDir(dir.filePath("gap")).entryList(QDir::Files),
                  QStringList({"20230101_120000_INF_1.avi", "20230101_120000_INF_3.avi"}));
        EXPECT_EQ(enginetest::readPicture(exporttest::firstPicture(dir.filePath("gap/20230101_120000_INF_3.avi"), 0))
                      .channel,
                  3);
    }
    // Fewer camera files than the channel count the player had.
    openRecording(cameras[0], 3);
    SaveAsView dialog(nullptr);
    // The files of cameras 1 and 3 serve the first two channels; nothing is left for the third.
    // The two good exports are still made, and the message names the result of each.
    EXPECT_EQ(exportVideos(dialog, dir.filePath("short"), "avi", {1, 2, 3}),
              "Channel 1: saved\nChannel 2: saved\nChannel 3: its camera file is missing");
}

// Each block breaks the export in another way, or comes close to it. A failure must be told for
// the channel it belongs to, and neither the recording nor the target folder may be left changed
// by it.
TEST_F(SaveAsViewTest, VideoFailuresAreReportedPerChannel)
{
    QString error;
    QTemporaryDir dir;
    const QString multi = enginetest::threeTrackMp4(2, &error);
    ASSERT_FALSE(multi.isEmpty()) << error.toStdString();

    {
        SCOPED_TRACE("no ffmpeg");
        TestResources resources;  // a program folder without ffmpeg
        // The test's folder has no description of its own, and without one the dialog would have
        // neither ticks nor names.
        resources.copyBuiltJson("SaveAsView");
        const QByteArray path = qgetenv("PATH");
        // Points the search path at a folder that is never created. The old value is put back
        // right after the export, because the blocks that follow need ffmpeg; nothing between the
        // two lines may leave the test early.
        qputenv("PATH", QFile::encodeName(dir.filePath("empty-path")));
        openRecording(multi, 3);
        SaveAsView dialog(nullptr);
        const QString message = exportVideos(dialog, dir.filePath("noffmpeg"), "avi", {1, 2});
        qputenv("PATH", path);
        EXPECT_EQ(message, "Channel 1: ffmpeg was not found\nChannel 2: ffmpeg was not found");
        EXPECT_TRUE(QDir(dir.filePath("noffmpeg")).entryList(QDir::Files).isEmpty());
    }
    {
        SCOPED_TRACE("into the recording's own folder");
        // The camera files are named as an export names its outputs: channel 1 of X as mp4 would
        // be X_1.mp4, the very file it is read from.
        QDir().mkpath(dir.filePath("own"));
        QStringList cameras;
        for (int k = 1; k <= 3; ++k) {
            const QString clip = enginetest::channelClip(k, 2, &error);
            cameras << dir.filePath(QStringLiteral("own/X_%1.mp4").arg(k));
            ASSERT_TRUE(QFile::copy(clip, cameras.last()));
        }
        const QByteArray before = md5(cameras[1]);
        openRecording(cameras[1], 3);
        SaveAsView dialog(nullptr);
        const QString same = "the file to write is the recording itself";
        // The folder is typed with a superfluous ./ at its end, so comparing the two paths as
        // plain text would not notice that they name the same file.
        EXPECT_EQ(exportVideos(dialog, dir.filePath("own/./"), "mp4", {1, 2, 3}),
                  "Channel 1: " + same + "\nChannel 2: " + same + "\nChannel 3: " + same);
        EXPECT_EQ(md5(cameras[1]), before);
        // Still the three camera files and nothing else, so no part file or numbered copy was left
        // beside them.
        EXPECT_EQ(QDir(dir.filePath("own")).entryList(QDir::Files).size(), 3);
        // As AVI the targets are other files, and are made.
        SaveAsView avi(nullptr);
        EXPECT_EQ(exportVideos(avi, dir.filePath("own"), "avi", {2}), "Complete File Download!");
        EXPECT_EQ(md5(cameras[1]), before);
        EXPECT_TRUE(QFileInfo(dir.filePath("own/X_2.avi")).size() > 0);
    }
    {
        SCOPED_TRACE("full disk");
        exporttest::SmallDisk disk(256);
        // The block runs only when there is a disk to write to; with an empty path it is passed
        // over.
        if (!disk.path().isEmpty()) {
            const QString big = enginetest::threeTrackMp4(4, &error, true);
            ASSERT_FALSE(big.isEmpty()) << error.toStdString();
            const QString source = dir.filePath("20230101_120000_EVT.mp4");
            ASSERT_TRUE(QFile::copy(big, source));
            openRecording(source, 3);
            SaveAsView dialog(nullptr);
            const QString message = exportVideos(dialog, disk.path(), "avi", {1});
            // The exit code is ffmpeg's own and may differ, so only the words before it are
            // compared.
            EXPECT_TRUE(message.startsWith("Channel 1: ffmpeg failed (exit code ")) << message.toStdString();
            // Hidden files are listed too, as the unfinished output has a name that starts with a
            // dot.
            EXPECT_TRUE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }
    {
        SCOPED_TRACE("names that look like options");
        // A name that starts with a dash is read as an option by many programs. Here the
        // recording, the folder and the output all start with one and must still be taken as
        // files.
        const QString source = dir.filePath("-y.mp4");
        ASSERT_TRUE(QFile::copy(multi, source));
        openRecording(source, 3);
        SaveAsView dialog(nullptr);
        EXPECT_EQ(exportVideos(dialog, dir.filePath("-out"), "mp4", {2}), "Complete File Download!");
        EXPECT_EQ(exporttest::packetHashes(dir.filePath("-out/-y_2.mp4"), 0),
                  exporttest::packetHashes(source, 1));
    }
}

// An export of a channel that was exported before, into the same folder:
// the earlier file stays as it was, the new one takes the next free name,
// and the completion message says which.
TEST_F(SaveAsViewTest, ASecondExportTakesTheNextFreeName)
{
    QString error;
    QTemporaryDir dir;
    const QString multi = enginetest::threeTrackMp4(2, &error);
    ASSERT_FALSE(multi.isEmpty()) << error.toStdString();
    const QString source = dir.filePath("20230101_120000_USR.mp4");
    ASSERT_TRUE(QFile::copy(multi, source));
    const QString folder = dir.filePath("out");
    openRecording(source, 3);
    {
        SaveAsView dialog(nullptr);
        EXPECT_EQ(exportVideos(dialog, folder, "avi", {1}), "Complete File Download!");
    }
    const QString first = folder + "/20230101_120000_USR_1.avi";
    const QByteArray before = md5(first);
    // An unreadable file hashes to an empty array, and comparing two of those later would prove
    // nothing.
    ASSERT_FALSE(before.isEmpty());
    // Round 1 finds channel 1 taken and channel 2 free, so the numbers are (1) and none. Round 2
    // finds both taken: channel 1 goes on to (2), while channel 2 gets its first (1). Numbers are
    // counted per file, and only renamed channels are mentioned.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        SaveAsView dialog(nullptr);
        const QString name = QStringLiteral("20230101_120000_USR_1 (%1).avi").arg(n);
        EXPECT_EQ(exportVideos(dialog, folder, "avi", {1, 2}),
                  "Complete File Download!\nChannel 1: 20230101_120000_USR_1.avi already exists, saved as " + name
                      + (n == 1 ? QString()
                                : "\nChannel 2: 20230101_120000_USR_2.avi already exists, saved as "
                                      "20230101_120000_USR_2 (1).avi"));
        EXPECT_EQ(md5(first), before);
        EXPECT_EQ(exporttest::packetHashes(folder + "/" + name, 0), exporttest::packetHashes(source, 0));
    }
    // A blank sorts before a dot, so the numbered copies come before the plain name. Hidden files
    // are included to show that no part file is left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"20230101_120000_USR_1 (1).avi", "20230101_120000_USR_1 (2).avi",
                           "20230101_120000_USR_1.avi", "20230101_120000_USR_2 (1).avi",
                           "20230101_120000_USR_2.avi"}));

    // Snapshots of one place twice: the same.
    PlayerInterface::viewInfo.channelImage[0] = QImage(64, 36, QImage::Format_RGB32);
    // The picture is filled in by hand and nothing is connected to the refresh signal, so both
    // rounds save the same one.
    PlayerInterface::viewInfo.channelImage[0].fill(Qt::red);
    const QString pictures = dir.filePath("pictures");
    // The first round finds the name free, the second finds it taken. The position 0.5 from
    // openRecording gives the 5 at the end of the name.
    for (const char* expected :
         {"Complete to Save Snapshot!",
          "Complete to Save Snapshot!\nChannel 1: 20230101_120000_USR_1_5.jpg already exists, saved as "
          "20230101_120000_USR_1_5 (1).jpg"}) {
        SaveAsView dialog(nullptr);
        MessageCatcher catcher;
        tick(dialog, {1});
        dialog.form().bSaveSnapshot->click();
        dialog.form().editPath->setText(pictures);
        dialog.form().bSave->click();
        EXPECT_EQ(catcher.messages, QStringList(QString::fromUtf8(expected)));
    }
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden),
              QStringList({"20230101_120000_USR_1_5 (1).jpg", "20230101_120000_USR_1_5.jpg"}));
}

// The folder of an export is where the next opening of the dialog starts,
// in this run as in the next (the exit saves the statics).
TEST_F(SaveAsViewTest, TheFolderOfAnExportIsRemembered)
{
    QString error;
    QTemporaryDir dir;
    const QString multi = enginetest::threeTrackMp4(1, &error);
    ASSERT_FALSE(multi.isEmpty()) << error.toStdString();
    openRecording(multi, 3);
    {
        SaveAsView dialog(nullptr);
        EXPECT_EQ(exportVideos(dialog, dir.filePath("chosen"), "mp4", {1}), "Complete File Download!");
    }
    // A new dialog, so the folder cannot come from the old one's text field. SetUp removed the
    // stored setting, and the folder typed for the export must appear in place of the default.
    SaveAsView again(nullptr);
    MessageCatcher catcher;
    again.form().bSaveVideo->click();
    EXPECT_EQ(again.form().editPath->text(), dir.filePath("chosen"));
    EXPECT_EQ(SettingInfo::savePathMov, dir.filePath("chosen"));
    // The snapshot folder was not chosen: the default one.
    again.form().bBack->click();
    again.form().bSaveSnapshot->click();
    // The two folders are remembered apart: a video export must not change where snapshots go.
    EXPECT_EQ(again.form().editPath->text(), ExportFolder::defaultSnapshots());
}

// Closing the dialog while ffmpeg works does nothing; destroying it (its
// owner went) stops ffmpeg and leaves no hidden part file in the folder.
TEST_F(SaveAsViewTest, AnExportStoppedMidRunLeavesNoPartFile)
{
    QString error;
    QTemporaryDir dir;
    // Clips of 20 seconds from separate camera files, which are encoded again instead of copied,
    // keep ffmpeg busy long enough to be caught at work.
    const QStringList cameras =
        enginetest::linkSiblings(dir.filePath("card"), "20230101_120000_INF", {1, 2, 3}, 20, &error);
    ASSERT_EQ(cameras.size(), 3) << error.toStdString();
    openRecording(cameras[0], 3);
    const QString folder = dir.filePath("videos");
    // Matches the hidden files that hold an unfinished output; their names start with a dot, so
    // they are listed only with QDir::Hidden.
    auto partFiles = [&folder] {
        return QDir(folder).entryList(QStringList(QStringLiteral(".*.part-*")), QDir::Files | QDir::Hidden);
    };
    MessageCatcher catcher;
    // Created on the heap because the test destroys it in the middle of the export.
    auto* dialog = new SaveAsView(nullptr);
    dialog->show();
    dialog->form().bSaveVideo->click();
    dialog->form().editPath->setText(folder);
    dialog->form().bSave->click();
    // Waiting for a message as well ends the wait at once when the export fails or is already
    // done, instead of running into the time limit.
    ASSERT_TRUE(waitFor([&] { return !partFiles().isEmpty() || !catcher.messages.isEmpty(); }));
    ASSERT_TRUE(catcher.messages.isEmpty()) << "the export ended before ffmpeg was seen at work";
    ASSERT_TRUE(dialog->exporting());
    // Both ways to dismiss a dialog are tried, close() and reject(); during an export each must be
    // ignored, with the dialog visible and the job running on.
    dialog->close();
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->exporting());
    EXPECT_FALSE(partFiles().isEmpty());
    delete dialog;
    // Checked before any event is handled, so the destructor itself must have stopped ffmpeg and
    // removed the file.
    EXPECT_TRUE(partFiles().isEmpty()) << partFiles().join(' ').toStdString();
    // Gives late signals of the stopped run a chance to arrive; none of them may bring up a
    // message for a dialog that is gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.messages.isEmpty());
}

// Only a press above the lower edge of the title starts a move. The strip covers the rows 0 to
// strip - 1, so the two presses lie on the first row outside and on the last one inside.
TEST_F(SaveAsViewTest, TheTitleStripMovesTheDialog)
{
    ViewerTestEnv::clearLog();
    SaveAsView dialog(nullptr);
    dialog.move(100, 200);
    const QLabel* title = dialog.form().DlgName;
    const int strip = title->y() + title->height();
    // Events are sent straight to the dialog without a real mouse. The local point is worked out
    // from the dialog's position at that moment, so it stays right after a move. A move event has
    // no button of its own but the left one held, and a release has none held any more.
    auto send = [&dialog](QEvent::Type type, QPoint global) {
        QMouseEvent event(type, global - dialog.pos(), global - dialog.pos(), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    };
    send(QEvent::MouseButtonPress, {150, 200 + strip});  // on the strip's bottom
    send(QEvent::MouseMove, {180, 260});
    EXPECT_EQ(dialog.pos(), QPoint(100, 200));
    send(QEvent::MouseButtonRelease, {180, 260});
    send(QEvent::MouseButtonPress, {150, 200 + strip - 1});
    send(QEvent::MouseMove, {180, 260});
    // The press was at (50, strip - 1) within the dialog, and that point must stay under the
    // mouse: 180 - 50 = 130 and 260 - (strip - 1) = 261 - strip.
    EXPECT_EQ(dialog.pos(), QPoint(130, 261 - strip));
    send(QEvent::MouseButtonRelease, {180, 260});
    const QStringList lines = ViewerTestEnv::logLines();
    // The press below the strip leaves no line in the log, so one of the two presses is counted,
    // while both releases are.
    EXPECT_TRUE(lines.filter("SaveAsView::mousePressEvent").size() == 1);
    EXPECT_TRUE(lines.filter("SaveAsView::mouseReleaseEvent").size() == 2);
}

}  // namespace
