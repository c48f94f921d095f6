// The recording list without a player: loading from paths and drops,
// sorting, the kind filter, the play order's next and previous, emptying,
// and the play-time worker, against folders of camera-named files and
// recordings made by ffmpeg at test time.

#include "ControllerTestSupport.h"
#include "MessageCatcher.h"
#include "KivFileListItem.h"
#include "PlayerInterface.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ControllerTestSupport::recording;
using ControllerTestSupport::waitUntil;

const QString kNoItem = QStringLiteral("There is no item.");
const QString kExists = QStringLiteral("Item is exist!");
const QString kUnsupported = QStringLiteral("Item format is different with our service supproted!");

class RecordingList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControllerTestSupport::resetShared();
        ViewerTestEnv::clearLog();
        ASSERT_TRUE(folder.isValid());
        list = std::make_unique<KivFileListItem>();
        list->resize(400, 500);
        // As the wiring does: the filter indicator answers a refresh with
        // the current mask.
        QObject::connect(list.get(), &KivFileListItem::onSendRefreshFilter, list.get(),
                         [this] { list->onSortFile(mask); });
        QObject::connect(list.get(), &KivFileListItem::onSendFinishReadFileTime, list.get(),
                         &KivFileListItem::onFinishReadFileTime);
    }

    void TearDown() override
    {
        list.reset();
        ControllerTestSupport::resetShared();
    }

    // An empty file of that name in the test's folder.
    QString file(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

    QStringList files(const QStringList& names)
    {
        QStringList out;
        for (const QString& name : names)
            out << file(name);
        return out;
    }

    QStringList rowNames() const
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << (list->item(r, 1) ? list->item(r, 1)->text() : QString());
        return out;
    }

    QStringList recordNames() const
    {
        QStringList out;
        for (const FileInfor& r : KivFileListItem::l_totalfileInfo)
            out << r.fileName;
        return out;
    }

    QString shownTime(int row) const { return list->item(row, 2) ? list->item(row, 2)->text() : QString(); }

    void drop(const QList<QUrl>& urls, bool taken = true)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), taken);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }

    QString current() const { return PlayerInterface::playInfo.fileInfo.fileName; }

    QTemporaryDir folder;
    std::unique_ptr<KivFileListItem> list;
    MessageCatcher messages;
    int mask = 15;
};

// ---------------------------------------------------------------- loading

TEST_F(RecordingList, BatchIsSortedAndReplacesTheRows)
{
    list->onLoadItem(files({"20230415_093012_INF_1.avi", "20230414_235959_PRK_2.mp4", "20230416_000000_EVT_1_2.avi"}));
    EXPECT_EQ(rowNames(), (QStringList{"20230414_235959_PRK_2.mp4", "20230415_093012_INF_1.avi",
                                       "20230416_000000_EVT_1_2.avi"}));
    EXPECT_EQ(recordNames(), rowNames());
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        const FileInfor& r = KivFileListItem::l_totalfileInfo.at(i);
        EXPECT_EQ(r.index, i);
        EXPECT_EQ(r.suffixCount, 1);
        EXPECT_EQ(r.filePath, folder.filePath(r.fileName));
        EXPECT_TRUE(list->item(i, 2) == nullptr || list->item(i, 2)->text().isEmpty());
    }
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(0).fileType, FileType::Parking);
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(2).suffixes[0], QStringLiteral("avi"));
    // The kind column carries the letter, which only the filter reads.
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("P"));
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("I"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(ViewerTestEnv::logLines().filter("[KivFileListItem]: Load File Complete.").size(), 1);

    // A second batch replaces the rows, also when it is smaller.
    list->onLoadItem(files({"20230101_000000_USR_1.mp4", "20221231_235959_INF_3.mp4"}));
    EXPECT_EQ(rowNames(), (QStringList{"20221231_235959_INF_3.mp4", "20230101_000000_USR_1.mp4"}));
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1}));
}

struct LoadCase
{
    const char* name;
    QStringList before;   // loaded first (one batch or one file)
    QStringList load;     // then loaded
    QStringList rows;     // file names of the rows after
    QStringList messages;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadCases : public RecordingList, public ::testing::WithParamInterface<LoadCase>
{
};

// Names stand for files in the test's folder; "-" is the empty list.
TEST_P(LoadCases, RowsAndMessages)
{
    const LoadCase& c = GetParam();
    const QStringList ten = {"20230401_000000_INF_1.mp4", "20230402_000000_INF_1.mp4", "20230403_000000_EVT_1.mp4",
                             "20230404_000000_INF_1.mp4", "20230405_000000_PRK_1.mp4", "20230406_000000_INF_1.mp4",
                             "20230407_000000_USR_1.mp4", "20230408_000000_INF_1.mp4", "20230409_000000_INF_1.mp4",
                             "20230410_000000_INF_1.mp4"};
    if (c.before == QStringList{"ten"})
        list->onLoadItem(files(ten));
    else if (!c.before.isEmpty())
        list->onLoadItem(files(c.before));
    messages.texts.clear();
    QStringList paths;
    for (const QString& name : c.load)
        paths << (name.contains('/') ? name : file(name));
    list->onLoadItem(paths);

    QStringList rows = c.rows;
    if (!rows.isEmpty() && rows.first() == QLatin1String("ten"))
        rows = ten + rows.mid(1);
    EXPECT_EQ(rowNames(), rows);
    EXPECT_EQ(recordNames(), rows);
    EXPECT_EQ(messages.texts, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoadCases,
    ::testing::Values(
        LoadCase{"nothing", {}, {}, {}, {kNoItem}},
        // One file goes to the end, not to its sorted place.
        LoadCase{"one_added_at_the_end",
                 {"ten"},
                 {"20230101_000000_EVT_1.avi"},
                 {"ten", "20230101_000000_EVT_1.avi"},
                 {}},
        LoadCase{"one_already_listed", {"20230101_000000_EVT_1.avi"}, {"20230101_000000_EVT_1.avi"},
                 {"20230101_000000_EVT_1.avi"}, {kExists}},
        LoadCase{"one_outside_the_grammar", {"ten"}, {"holiday.mp4"}, {"ten"}, {kUnsupported}},
        LoadCase{"one_with_an_upper_case_ending", {}, {"20230101_000000_EVT_1.AVI"}, {}, {kUnsupported}},
        // A batch replaces the list with what it accepts, and says so.
        LoadCase{"batch_of_one_accepted_one_refused",
                 {"ten"},
                 {"20230101_000000_EVT_1.avi", "notes.txt"},
                 {"20230101_000000_EVT_1.avi"},
                 {kUnsupported}},
        LoadCase{"batch_of_refused_only", {"ten"}, {"notes.txt", "IMG_0001.JPG"}, {}, {kUnsupported}},
        // A batch takes paths that are listed already like new ones.
        LoadCase{"batch_with_listed_paths",
                 {"20230103_000000_INF_1.mp4", "20230102_000000_INF_1.mp4"},
                 {"20230103_000000_INF_1.mp4", "20230101_000000_INF_1.mp4"},
                 {"20230101_000000_INF_1.mp4", "20230103_000000_INF_1.mp4"},
                 {}}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

// The same path again in a row makes one record with more suffixes, four
// at most; the same path later in the batch is a record of its own.
TEST_F(RecordingList, RepeatedPathsOfABatch)
{
    const QString a = file("20230415_093012_INF_1.avi");
    const QString b = file("20230415_093013_INF_1.avi");
    list->onLoadItem({a, a, a});
    ASSERT_EQ(KivFileListItem::l_totalfileInfo.size(), 1);
    const FileInfor& three = KivFileListItem::l_totalfileInfo.first();
    EXPECT_EQ(three.suffixCount, 3);
    EXPECT_EQ(three.suffixes[1], QStringLiteral("avi"));
    EXPECT_EQ(three.suffixes[2], QStringLiteral("avi"));

    list->onLoadItem({a, a, a, a, a, a, b, a});
    ASSERT_EQ(KivFileListItem::l_totalfileInfo.size(), 3);
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(0).suffixCount + KivFileListItem::l_totalfileInfo.at(1).suffixCount,
              4 + 1);
    EXPECT_EQ(rowNames(), (QStringList{QFileInfo(a).fileName(), QFileInfo(a).fileName(), QFileInfo(b).fileName()}));
}

// Drops are taken as local files; a URL of anything else is an item the
// list does not take.
TEST_F(RecordingList, DroppedFiles)
{
    list->onLoadItem(files({"20230402_000000_INF_1.mp4", "20230401_000000_INF_1.mp4"}));
    const QString one = file("20230101_000000_EVT_1.avi");

    drop({QUrl::fromLocalFile(one)});
    EXPECT_EQ(rowNames().last(), QStringLiteral("20230101_000000_EVT_1.avi"));
    EXPECT_EQ(list->rowCount(), 3);
    drop({QUrl::fromLocalFile(one)});
    EXPECT_EQ(messages.texts, QStringList{kExists});
    EXPECT_EQ(list->rowCount(), 3);

    // A name with a space and a "#" survives the URL form.
    const QString odd = file("trip #2 20230102_000000_EVT_1.mp4");
    drop({QUrl::fromLocalFile(odd)});
    EXPECT_EQ(rowNames().last(), QStringLiteral("trip #2 20230102_000000_EVT_1.mp4"));
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.last().filePath, odd);

    messages.texts.clear();
    drop({QUrl(QStringLiteral("http://example.com/20230103_000000_EVT_1.mp4"))});
    EXPECT_EQ(messages.texts, QStringList{kUnsupported});
    EXPECT_EQ(list->rowCount(), 4);

    // A batch of a local file and a remote one: the local one replaces the rows.
    messages.texts.clear();
    drop({QUrl::fromLocalFile(one), QUrl(QStringLiteral("ftp://cam/20230104_000000_EVT_1.mp4"))});
    EXPECT_EQ(rowNames(), QStringList{"20230101_000000_EVT_1.avi"});
    EXPECT_EQ(messages.texts, QStringList{kUnsupported});
    EXPECT_EQ(ViewerTestEnv::logLines().filter("[KivFileListItem]: not a local file").size(), 2);

    // Nothing happens while input is blocked.
    list->onBlockEvent(true);
    list->onDeleteAllFileAtList();
    drop({QUrl::fromLocalFile(one)}, false);
    EXPECT_EQ(list->rowCount(), 0);
    list->onBlockEvent(false);
    drop({QUrl::fromLocalFile(one)});
    EXPECT_EQ(list->rowCount(), 1);
}

// -------------------------------------------------------------- play times

TEST(PlayTimeText, MinutesAndSeconds)
{
    const struct
    {
        quint32 ms;
        const char* text;
    } cases[] = {{0, "00:00"},        {999, "00:00"},         {59999, "00:59"},       {65000, "01:05"},
                 {600000, "10:00"},   {6000000, "100:00"},    {4294967295u, "71582:47"}};
    for (const auto& c : cases)
        EXPECT_EQ(KivFileListItem::formatPlayTime(c.ms).toStdString(), c.text) << c.ms;
}

// Play times come from the recording's description; a file the library
// cannot open or describe has none, and is listed all the same.
TEST_F(RecordingList, PlayTimesOfRecordings)
{
    const QString camera = recording("camera.mp4");      // 5 s
    const QString avi = recording("camera3.avi");        // 5 s
    const QString undescribed = recording("noheader.avi");
    const QString garbage = recording("garbage.mp4");
    ASSERT_FALSE(camera.isEmpty() || avi.isEmpty() || undescribed.isEmpty() || garbage.isEmpty());
    EXPECT_EQ(KivFileListItem::getFileTime(camera), QStringLiteral("00:05"));
    EXPECT_EQ(KivFileListItem::getFileTime(avi), QStringLiteral("00:05"));
    EXPECT_EQ(KivFileListItem::getFileTime(undescribed), QString());
    EXPECT_EQ(KivFileListItem::getFileTime(garbage), QString());
    EXPECT_EQ(KivFileListItem::getFileTime(folder.filePath("missing.mp4")), QString());
    // An empty path names no recording (HMXData would open the current one).
    PlayerInterface::playInfo.fileInfo.filePath = camera;
    EXPECT_EQ(KivFileListItem::getFileTime(QString()), QString());

    // Camera names for them: one added alone has its time at once, left
    // aligned; a batch's come from the worker, right aligned.
    const QString named = folder.filePath("20230415_093012_INF_1.mp4");
    const QString namedAvi = folder.filePath("20230415_093013_EVT_1.avi");
    const QString namedBad = folder.filePath("20230415_093014_PRK_1.mp4");
    ASSERT_TRUE(QFile::copy(camera, named) && QFile::copy(avi, namedAvi) && QFile::copy(garbage, namedBad));
    list->onLoadItem({named});
    EXPECT_EQ(shownTime(0), QStringLiteral("00:05"));
    EXPECT_EQ(list->item(0, 2)->textAlignment(), 0);

    QSignalSpy finished(list.get(), &KivFileListItem::onSendFinishReadFileTime);
    list->onLoadItem({namedBad, namedAvi, named});
    EXPECT_EQ(shownTime(0), QString()) << "the rows show before the times";
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0 && !shownTime(0).isEmpty(); }, 10000));
    EXPECT_EQ(shownTime(0), QStringLiteral("00:05"));
    EXPECT_EQ(shownTime(1), QStringLiteral("00:05"));
    EXPECT_EQ(shownTime(2), QString());
    EXPECT_EQ(list->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(KivFileListItem::l_totalfileInfo.at(1).playTime, QStringLiteral("00:05"));
    EXPECT_EQ(ViewerTestEnv::logLines().filter(QRegularExpression("getFileTime elapsed time: \\d+ms")).size(), 1);
}

// Rows replaced or emptied while the worker reads: it is stopped and
// waited for, and what it read for the old rows never lands on new ones.
TEST_F(RecordingList, PlayTimesOfReplacedRowsAreDropped)
{
    const QString camera = recording("camera.mp4");
    ASSERT_FALSE(camera.isEmpty());
    QStringList many;
    for (int i = 0; i < 200; ++i) {
        const QString path = folder.filePath(QStringLiteral("20230415_09%1_INF_1.mp4").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(camera, path));
        many << path;
    }
    QSignalSpy finished(list.get(), &KivFileListItem::onSendFinishReadFileTime);
    list->onLoadItem(many);
    list->onLoadItem(files({"20230101_000000_EVT_1.avi", "20230102_000000_EVT_1.avi"}));
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, 10000));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(shownTime(0), QString());
    EXPECT_EQ(shownTime(1), QString());
    for (const FileInfor& r : KivFileListItem::l_totalfileInfo)
        EXPECT_TRUE(r.playTime.isEmpty());

    // The list goes away while its worker reads: the worker has ended (its
    // last log line written, stopped or done) when the list is gone.
    const QRegularExpression ended(QStringLiteral("getFileTime (stopped after|elapsed time)"));
    const int before = ViewerTestEnv::logLines().filter(ended).size();
    list->onLoadItem(many);
    list.reset();
    EXPECT_EQ(ViewerTestEnv::logLines().filter(ended).size(), before + 1);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(ViewerTestEnv::logLines().filter(ended).size(), before + 1);
}

// What a person sees in the kind column: the kind's icon, never its
// letter; the row without kind is hidden and shows nothing.
TEST_F(RecordingList, KindColumnShowsTheIcons)
{
    list->onLoadItem(files({"20230401_000000_INF_1.mp4", "20230402_000000_EVT_1.mp4", "20230403_000000_PRK_1.mp4",
                            "20230404_000000_USR_1.mp4", "20230405_000000_ENF_1.mp4"}));
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    const QImage shot = list->viewport()->grab().toImage();
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/recording-list-kinds.png"));
    // The icons' fills (resources/image/*.svg).
    const QRgb fills[] = {qRgb(0x2f, 0x80, 0xed), qRgb(0xeb, 0x57, 0x57), qRgb(0x27, 0xae, 0x60),
                          qRgb(0xf2, 0x99, 0x4a)};
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12
            && std::abs(qBlue(a) - qBlue(b)) < 12;
    };
    const qreal scale = shot.devicePixelRatio();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        int ofKind = 0, ofOthers = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb p = shot.pixel(int(x * scale), int(y * scale));
                for (int k = 0; k < 4; ++k) {
                    if (near(p, fills[k]))
                        ++(k == row ? ofKind : ofOthers);
                }
            }
        if (row < 4)
            EXPECT_GT(ofKind, 100) << "the icon of its kind";
        else
            EXPECT_EQ(ofKind, 0);
        EXPECT_EQ(ofOthers, 0) << "no icon of another kind";
    }
}

// ------------------------------------------------------------ kind filter

TEST_F(RecordingList, KindFilterMakesThePlayOrder)
{
    list->onLoadItem(files({"20230401_000000_INF_1.mp4", "20230402_000000_EVT_1.mp4", "20230403_000000_PRK_1.mp4",
                            "20230404_000000_USR_1.mp4", "20230405_000000_EVT_1.mp4",
                            // ENF fits the letter sets and has no kind.
                            "20230406_000000_ENF_1.mp4"}));
    const struct
    {
        int mask;
        QVector<int> order;
    } cases[] = {{15, {0, 1, 2, 3, 4}}, {2, {1, 4}}, {1, {0}}, {4, {2}}, {8, {3}}, {5, {0, 2}}, {0, {}},
                 {31, {0, 1, 2, 3, 4}}, {16, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        list->onSortFile(c.mask);
        EXPECT_EQ(KivFileListItem::l_fileInfo, c.order);
        for (int r = 0; r < list->rowCount(); ++r)
            EXPECT_EQ(list->isRowHidden(r), !c.order.contains(r)) << "row " << r;
    }
    EXPECT_TRUE(list->isRowHidden(5)) << "a row without kind is hidden under every mask";
}

// ------------------------------------------------------ next and previous

class PlayOrder : public RecordingList
{
protected:
    void SetUp() override
    {
        RecordingList::SetUp();
        // Rows 0..5: I E I P E I
        paths = files({"20230401_000000_INF_1.mp4", "20230402_000000_EVT_1.mp4", "20230403_000000_INF_1.mp4",
                       "20230404_000000_PRK_1.mp4", "20230405_000000_EVT_1.mp4", "20230406_000000_INF_1.mp4"});
        list->onLoadItem(paths);
    }

    // As a double click on the row does.
    void choose(int row)
    {
        list->selectRow(row);
        list->onPlayItemSet();
    }

    QString nameOf(int row) const { return KivFileListItem::l_totalfileInfo.at(row).fileName; }

    QStringList paths;
};

TEST_F(PlayOrder, NextAndPreviousAtBothEnds)
{
    choose(0);
    EXPECT_EQ(list->currentPlayPos, 0);
    EXPECT_EQ(current(), nameOf(0));
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.filePath, paths.at(0));
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.index, 0);

    EXPECT_EQ(list->onChangePlayItem(-1), 0);
    EXPECT_EQ(current(), nameOf(0)) << "clamped at the start";
    EXPECT_EQ(list->onChangePlayItem(2), 0);
    EXPECT_EQ(current(), nameOf(2));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(list->onChangePlayItem(-5), 0);
    EXPECT_EQ(list->currentPlayPos, 0);
    EXPECT_EQ(list->onChangePlayItem(+50), 0);
    EXPECT_EQ(list->currentPlayPos, 5) << "clamped at the end";
    EXPECT_EQ(list->onChangePlayItem(0), 0);
    EXPECT_EQ(current(), nameOf(5)) << "0 reopens the current one";

    choose(4);
    PlayerInterface::playInfo.state = PlayState::Playing;
    QSignalSpy logo(list.get(), &KivFileListItem::onSendLogoSet);
    QSignalSpy unblock(list.get(), &KivFileListItem::onSetBlockEvent);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), nameOf(5));
    EXPECT_FALSE(list->onForwardItemSet()) << "the play order ran out";
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);
    EXPECT_TRUE(PlayerInterface::playInfo.fileInfo.filePath.isEmpty());
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.fileType, FileType::None);
    EXPECT_EQ(PlayerInterface::playInfo.fileInfo.suffixCount, 0);
    ASSERT_EQ(logo.count(), 1);
    EXPECT_TRUE(logo.at(0).at(0).toBool());
    ASSERT_EQ(unblock.count(), 1);
    EXPECT_FALSE(unblock.at(0).at(0).toBool());
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Next and previous follow the kind filter: with only events shown they
// move from event to event, and a current recording hidden by the filter
// makes the first shown one next.
TEST_F(PlayOrder, AcrossKinds)
{
    choose(1);
    list->onSortFile(FileTypeMask::Event);
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{1, 4}));
    EXPECT_EQ(list->currentPlayPos, 0);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), nameOf(4));
    EXPECT_EQ(list->onChangePlayItem(-1), 0);
    EXPECT_EQ(current(), nameOf(1));

    choose(0);  // hidden now: its row is not in the play order
    list->onSortFile(FileTypeMask::Event | FileTypeMask::Parking);
    EXPECT_EQ(list->currentPlayPos, -1);
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), nameOf(1)) << "the first of the play order";
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), nameOf(3));

    list->onSortFile(0);
    EXPECT_EQ(list->onChangePlayItem(1), -1);
    EXPECT_EQ(messages.texts, QStringList{kNoItem});
    EXPECT_FALSE(list->onForwardItemSet());
}

// A recording whose file is gone, or which the player could not play, is
// passed by with a log line; when nothing is left, nothing is chosen.
TEST_F(PlayOrder, OverUnplayableRecordings)
{
    choose(0);
    ASSERT_TRUE(QFile::remove(paths.at(1)));
    list->onSetUnplayable(paths.at(2));
    EXPECT_TRUE(list->onForwardItemSet());
    EXPECT_EQ(current(), nameOf(3));
    const QStringList log = ViewerTestEnv::logLines();
    EXPECT_EQ(log.filter("skipped " + nameOf(1) + ": its file is gone").size(), 1);
    EXPECT_EQ(log.filter("skipped " + nameOf(2) + ": it could not be played").size(), 1);

    EXPECT_EQ(list->onChangePlayItem(-1), 0);
    EXPECT_EQ(current(), nameOf(0)) << "back past both";
    EXPECT_EQ(list->onChangePlayItem(+2), 0);
    EXPECT_EQ(current(), nameOf(3)) << "two on lands on an unplayable one, and goes on";

    // At the start with the first one gone: the nearest playable one after it.
    ASSERT_TRUE(QFile::remove(paths.at(0)));
    EXPECT_EQ(list->onChangePlayItem(-3), 0);
    EXPECT_EQ(current(), nameOf(3));

    // The last one unplayable: next ends the play order.
    choose(4);
    list->onSetUnplayable(paths.at(5));
    EXPECT_FALSE(list->onForwardItemSet());
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Idle);

    // Nothing playable at all: -1, input released, no message.
    for (int r : {3, 4})
        list->onSetUnplayable(paths.at(r));
    choose(3);
    QSignalSpy unblock(list.get(), &KivFileListItem::onSetBlockEvent);
    EXPECT_EQ(list->onChangePlayItem(1), -1);
    ASSERT_EQ(unblock.count(), 1);
    EXPECT_FALSE(unblock.at(0).at(0).toBool());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(ViewerTestEnv::logLines().filter("no recording of the play order can be played").size(), 1);

    // Loaded again, every recording gets its chance again.
    list->onLoadItem(paths.mid(2));
    choose(0);
    EXPECT_TRUE(list->onForwardItemSet());
}

// Emptying forgets rows, play order and the current recording, but not
// the play state; the logo comes back and input is released.
TEST_F(PlayOrder, EmptyingTheList)
{
    choose(2);
    PlayerInterface::playInfo.state = PlayState::Ready;
    QSignalSpy logo(list.get(), &KivFileListItem::onSendLogoSet);
    list->onDeleteAllFileAtList();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(KivFileListItem::l_fileInfo.isEmpty());
    EXPECT_TRUE(KivFileListItem::l_totalfileInfo.isEmpty());
    EXPECT_EQ(list->currentPlayPos, 0);
    EXPECT_TRUE(PlayerInterface::playInfo.fileInfo.filePath.isEmpty());
    EXPECT_EQ(PlayerInterface::playInfo.state, PlayState::Ready);
    EXPECT_EQ(logo.count(), 1);
    for (const QString& p : paths)
        EXPECT_TRUE(QFileInfo::exists(p)) << "no file is deleted";

    // A card's list empties the list first; an empty card says so.
    list->onReceiveFileList(paths.mid(0, 2));
    EXPECT_EQ(list->rowCount(), 2);
    list->onReceiveFileList({});
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(messages.texts, QStringList{kNoItem});
}

// A double click with the left button over a name or play time stops what
// plays (reason 1), makes the row current and asks for it to be opened.
TEST_F(PlayOrder, DoubleClick)
{
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QSignalSpy stop(list.get(), &KivFileListItem::onSendStop);
    QSignalSpy open(list.get(), &KivFileListItem::doubleClickedItem);
    const auto at = [this](int row, int column) { return list->visualRect(list->model()->index(row, column)).center(); };
    // As a window system delivers one: QTest's double click alone has no
    // press, and the press is what makes the row current.
    const auto dclick = [this](Qt::MouseButton button, QPoint pos) {
        QTest::mousePress(list->viewport(), button, Qt::NoModifier, pos);
        QTest::mouseRelease(list->viewport(), button, Qt::NoModifier, pos);
        QTest::mouseDClick(list->viewport(), button, Qt::NoModifier, pos);
        QTest::mouseRelease(list->viewport(), button, Qt::NoModifier, pos);
    };

    dclick(Qt::RightButton, at(3, 1));
    list->onBlockEvent(true);
    dclick(Qt::LeftButton, at(3, 1));
    list->onBlockEvent(false);
    dclick(Qt::LeftButton, at(3, 0));
    EXPECT_EQ(open.count(), 0) << "right button, blocked input, icon column";

    dclick(Qt::LeftButton, at(3, 1));
    ASSERT_EQ(open.count(), 1);
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).toInt(), 1);
    EXPECT_EQ(current(), nameOf(3));
    EXPECT_EQ(list->currentPlayPos, 3);

    // While the engine has a file bound but shows no picture yet: ignored.
    const int engine = VLCComponent::currentState;
    VLCComponent::currentState = EngineState::MediaSet;
    dclick(Qt::LeftButton, at(5, 2));
    VLCComponent::currentState = engine;
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(current(), nameOf(3));
}

}  // namespace
