// The recording-name grammar as a table of names: what the recording list
// takes, of which kind, and which names the card browser's channel-one
// pattern keeps for the per-camera file models.

#include "FileExpression.h"
#include "FileInfor.h"
#include "FileType.h"
#include "KivFileListItem.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Puts a table of file names to three separate questions: whether the list takes the name, which
// kind it has, and whether the channel-one pattern is found in it. Each row states all three
// answers, because they can differ: a name the list refuses may still have a kind. This helper
// searches, so a hit anywhere in the text counts unless the pattern itself is anchored. Further
// tests cover single patterns, very short names, and the file record with its sort order.
bool search(const QString& pattern, const QString& name)
{
    return QRegularExpression(pattern).match(name).hasMatch();
}

struct NameCase
{
    // Also becomes the test's name, so two rows must still differ once their punctuation has
    // turned into underscores.
    const char* why;
    // UTF-8, with or without folders in front.
    const char* path;
    bool listed;      // KivFileListItem::checkFileExpression
    int kind;         // KivFileListItem::getFileType of the name
    bool channelOne;  // mp4ChannelOnePattern found in the name
};

// The kind is the third field between underscores. In "a_b20230415_093012_INF_1.avi" that field is
// "093012", so the kind is None although the date pattern is found further in. The list checks the
// code letter by letter: ENF takes E from EVT and NF from INF and passes, but is no known kind.
// The ending is tested as well as the pattern, which is why "INF_1.avi.part" is refused.
const NameCase kNames[] = {
    {"continuous avi", "20230415_093012_INF_1.avi", true, FileType::Infinity, false},
    {"parking mp4", "20230415_093012_PRK_1.mp4", true, FileType::Parking, true},
    {"event, channel 5", "20230415_093012_EVT_5.avi", true, FileType::Event, false},
    {"user mp4", "20231231_235959_USR_3.mp4", true, FileType::User, false},
    {"year 19xx", "19991231_000000_INF_2.avi", true, FileType::Infinity, false},
    {"two numbers avi", "20230415_093012_EVT_1_2.avi", true, FileType::Event, false},
    {"two numbers, second 6", "20230415_093012_EVT_1_6.avi", false, FileType::Event, false},
    {"two numbers mp4 (mp4 has one number only)", "20230415_093012_EVT_1_2.mp4", false, FileType::Event, false},
    {"sibling 1 of a per-camera set", "20230415_093012_INF_1.mp4", true, FileType::Infinity, true},
    {"sibling 2 of a per-camera set", "20230415_093012_INF_2.mp4", true, FileType::Infinity, false},
    {"sibling 3 of a per-camera set", "20230415_093012_INF_3.mp4", true, FileType::Infinity, false},
    {"upper-case ending", "20230415_093012_INF_1.AVI", false, FileType::Infinity, false},
    {"mixed-case ending", "20230415_093012_INF_1.Mp4", false, FileType::Infinity, false},
    {"lower-case code", "20230415_093012_inf_1.avi", false, FileType::None, false},
    {"channel 6", "20230415_093012_INF_6.avi", false, FileType::Infinity, false},
    {"channel 0", "20230415_093012_INF_0.mp4", false, FileType::Infinity, false},
    {"month 13", "20231315_093012_INF_1.avi", false, FileType::Infinity, false},
    {"month 00", "20230015_093012_INF_1.avi", false, FileType::Infinity, false},
    {"day 00", "20230400_093012_INF_1.avi", false, FileType::Infinity, false},
    {"day 32", "20230432_093012_INF_1.avi", false, FileType::Infinity, false},
    {"31 February (no calendar check)", "20230231_093012_INF_1.avi", true, FileType::Infinity, false},
    {"hour 24", "20230415_243012_INF_1.avi", false, FileType::Infinity, false},
    {"minute 60", "20230415_096012_INF_1.avi", false, FileType::Infinity, false},
    {"second 60", "20230415_093060_INF_1.avi", false, FileType::Infinity, false},
    {"year 18xx", "18991231_000000_INF_1.avi", false, FileType::Infinity, false},
    {"year 21xx", "21000101_000000_INF_1.avi", false, FileType::Infinity, false},
    {"full-width digit is no digit", "20\uFF123" "0415_093012_INF_1.avi", false, FileType::Infinity, false},
    {"no _ between date and time", "20230415093012_INF_1.avi", false, FileType::None, false},
    {"unescaped dot takes the _", "20230415_093012_INF_1_avi.avi", true, FileType::Infinity, false},
    {"unescaped dot takes any character", "20230415_093012_INF_1xmp4.mp4", true, FileType::Infinity, true},
    {"text before the date", "copy of 20230415_093012_USR_2.avi", true, FileType::User, false},
    {"prefix with _ shifts the fields", "a_b20230415_093012_INF_1.avi", true, FileType::None, false},
    {"code ENF fits the letter sets", "20230415_093012_ENF_1.avi", true, FileType::None, false},
    {"code INV: V is no third letter", "20230415_093012_INV_1.avi", false, FileType::None, false},
    {"code XNF: X is no first letter", "20230415_093012_XNF_1.mp4", false, FileType::None, false},
    {"other extension", "20230415_093012_INF_1.mov", false, FileType::Infinity, false},
    {"partial download", "20230415_093012_INF_1.avi.part", false, FileType::Infinity, false},
    {"folder with _ does not count", "/media/REC_2023_04/20230415_093012_EVT_2.avi", true, FileType::Event, false},
    {"folder only gives the fields", "/media/a_b_c_d/INF.avi", false, FileType::None, false},
    {"empty", "", false, FileType::None, false},
};

class FileNameGrammar : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(FileNameGrammar, ListKindAndChannelOne)
{
    const NameCase& c = GetParam();
    SCOPED_TRACE(c.path);
    // Decoding as UTF-8 keeps the full-width digit of one row a single character.
    const QString path = QString::fromUtf8(c.path);
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Gets the full path, unlike the two checks below, and so has to leave the folders out by
    // itself: the underscores in "/media/a_b_c_d/INF.avi" must not count as fields.
    EXPECT_EQ(KivFileListItem::checkFileExpression(path), c.listed);
    EXPECT_EQ(KivFileListItem::getFileType(name), c.kind);
    EXPECT_EQ(search(FileExpression().mp4ChannelOnePattern, name), c.channelOne);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameGrammar, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // Test names may hold only letters, digits and underscores: "event,
                             // channel 5" becomes "event__channel_5". The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string id;
                             for (const char* p = info.param.why; *p; ++p)
                                 id += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return id;
                         });

TEST(FileNameGrammarPatterns, TwoNumberNameFailsTheOneNumberPatternFirst)
{
    const FileExpression p;
    const QString name = QStringLiteral("20230415_093012_EVT_1_2.avi");
    // After "EVT_1" the unescaped dot can take the second underscore, but then "2.a" stands where
    // "avi" is wanted. Such names therefore need the two-number pattern.
    EXPECT_FALSE(search(p.aviPattern, name));
    EXPECT_TRUE(search(p.aviTwoNumberPattern, name));
    // The patterns are searched, so each also matches inside a longer text.
    EXPECT_TRUE(search(p.mp4Pattern, QStringLiteral("x20230415_093012_INF_1.mp4y")));
}

TEST(FileNameGrammarPatterns, KindOfShortNames)
{
    // Only two fields: a missing third one must give None and not be read past the end.
    EXPECT_EQ(KivFileListItem::getFileType(QStringLiteral("a_b")), FileType::None);
    // The empty field between the two underscores counts, which makes EVT the third; a split that
    // drops empty parts would lose it.
    EXPECT_EQ(KivFileListItem::getFileType(QStringLiteral("a__EVT")), FileType::Event);
    EXPECT_EQ(KivFileListItem::getFileType(QStringLiteral("a_b_PRK_")), FileType::Parking);
}

TEST(FileInforRecord, DefaultsCopyAndLargeSizes)
{
    const FileInfor fresh;
    // A new record starts as Infinity, not None, so a kind that was never set cannot be told from
    // a continuous recording.
    EXPECT_EQ(fresh.fileType, FileType::Infinity);
    EXPECT_EQ(fresh.suffixCount, 0);
    EXPECT_EQ(fresh.index, 0);
    EXPECT_TRUE(fresh.playTime.isEmpty());

    FileInfor big;
    big.fileName = QStringLiteral("20230415_093012_INF_1.avi");
    // The LL makes the product 64 bits wide from the first factor on; 5368709120 does not fit an
    // int.
    big.fileSize = 5LL * 1024 * 1024 * 1024;  // past 4 GiB: no wrap
    big.suffixes[0] = QStringLiteral("avi");
    big.suffixCount = 1;
    const FileInfor copy = big;
    EXPECT_EQ(copy.fileSize, 5LL * 1024 * 1024 * 1024);
    EXPECT_EQ(copy.suffixes[0], QStringLiteral("avi"));
    EXPECT_EQ(copy.fileName, big.fileName);
}

TEST(FileInforRecord, SortsByNameWhateverTheKind)
{
    auto record = [](const char* name, int kind) {
        FileInfor r;
        r.fileName = QString::fromLatin1(name);
        r.fileType = kind;
        return r;
    };
    // Each record has another kind, and the input is out of order, so sorting by kind would show.
    std::vector<FileInfor> list = {record("20230415_080000_INF_1.avi", FileType::Infinity),
                                   record("20230414_235959_PRK_2.mp4", FileType::Parking),
                                   record("20230415_075959_EVT_1.avi", FileType::Event),
                                   record("20220501_000000_USR_1.avi", FileType::User)};
    // Names start with date and time in fixed width, so text order is time order: 075959 comes
    // before 080000 on the same day.
    std::sort(list.begin(), list.end(), compareData);
    QStringList names;
    for (const FileInfor& r : list)
        names << r.fileName;
    EXPECT_EQ(names, (QStringList{"20220501_000000_USR_1.avi", "20230414_235959_PRK_2.mp4",
                                  "20230415_075959_EVT_1.avi", "20230415_080000_INF_1.avi"}));
    // std::sort needs a strict order; a comparison that called a record less than itself would
    // make the sort undefined.
    EXPECT_FALSE(compareData(list[0], list[0]));
}

}  // namespace
