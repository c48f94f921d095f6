// INI files: parsing, search, writes as round trips through the file, fixed
// sizes, the advisory lock, and write-backs that fail (read-only folder, full
// volume) without touching the file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmxutil_ini.h"

namespace {

using hmxtest::ScratchDir;

// Returns the raw bytes, so carriage returns and padding zeros take part in the comparisons. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// so the text is flushed and the file closed before the caller opens or stats it. The folder must
// exist already, and a failure goes unreported.
void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The fields are, in order, writable, fixed size and advisory lock. A size of 0 leaves the file as
// long as its text.
const HMXIniOptions kWritable = {1, 0, 0};

// Writes text to path and opens it (read only without options).
HMXIni *OpenWith(const std::string &path, const std::string &text,
                 const HMXIniOptions *options = nullptr)
{
    // The text has to be on disk before the open, which reads the file. The caller owns the
    // returned handle and closes it; it may be null, so tests check it first.
    WriteFile(path, text);
    return HMXUtil_INIOpenEx(path.c_str(), options);
}

// One HMXUtil_INIParseLine result: its return value, the key flag, and the two buffers as strings.
struct Entry {
    int more;
    int isKey;
    std::string key;
    std::string value;
    // EXPECT_EQ on vectors of entries needs this.
    bool operator==(const Entry &o) const
    {
        return more == o.more && isKey == o.isKey && key == o.key && value == o.value;
    }
};

// gtest picks this up by argument-dependent lookup when it prints a mismatch, so it has to stay in
// the namespace of Entry. The quotes make trailing blanks visible, as in 'x y  '.
std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.more << "," << e.isKey << ",'" << e.key << "','" << e.value << "'}";
}

// Every ParseLine result until it reports the end.
std::vector<Entry> ParseAll(HMXIni *ini, uint32_t keySize = 256, uint32_t valueSize = 256)
{
    std::vector<Entry> out;
    // The buffers are shared by the calls, not renewed for each line. Text left over from an
    // earlier key would therefore show up in the entry of a following comment line, where the
    // tests expect empty strings.
    std::vector<char> key(keySize), value(valueSize);
    // Bounds the loop, so a parser that never reports the end fails the comparison instead of
    // hanging the test.
    for (int guard = 0; guard < 1000; guard++) {
        // 9 is neither of the two valid flags, so a call that leaves the flag unset shows up as a
        // mismatch.
        uint8_t isKey = 9;
        int more = HMXUtil_INIParseLine(ini, key.data(), keySize, value.data(), valueSize, &isKey);
        // Stored before the end check, so the closing {0, 0, "", ""} is part of the result.
        out.push_back({more, isKey, key.data(), value.data()});
        if (!more)
            break;
    }
    return out;
}

// Nine source lines give eight results and the end: the blank line before "b" yields no result of
// its own, while the section, the comment and "not a key" each yield one without a key. Blanks
// around the key and in front of the value go, as does the carriage return after "2", but the
// blanks after "x y" stay.
TEST(IniParse, LinesAsTheParserSeesThem)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    WriteFile(path, "[section]\n; comment\n  a = 1\n\n b=2\r\nnot a key\nc =\t x y  \n"
                    "url = http://host/#frag\nd = last");
    HMXIni *ini = HMXUtil_INIOpen(path.c_str());
    ASSERT_NE(ini, nullptr);
    const std::vector<Entry> expected = {
        {1, 0, "", ""},           {1, 0, "", ""},        {1, 1, "a", "1"},
        {1, 1, "b", "2"},         {1, 0, "", ""},        {1, 1, "c", "x y  "},
        {1, 0, "", ""}, // a "#" makes a comment line, even inside a value
        {1, 1, "d", "last"},      {0, 0, "", ""},
    };
    EXPECT_EQ(ParseAll(ini), expected);
    // at the end it stays at the end; a reset starts again
    EXPECT_EQ(ParseAll(ini), std::vector<Entry>({{0, 0, "", ""}}));
    EXPECT_EQ(HMXUtil_INIReset(ini), ini);
    EXPECT_EQ(ParseAll(ini).size(), expected.size());
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
}

// When nothing but lines without a key remain, the parser reports the end at once: "a = 1\n# end"
// gives two results, not three. A last line with a key still returns 1, even with an empty value,
// and the end comes with the next call.
TEST(IniParse, EndsAtATrailingLineWithoutKey)
{
    struct Case {
        const char *name;
        const char *text;
        std::vector<Entry> expected;
    } cases[] = {
        {"comment last", "a = 1\n# end", {{1, 1, "a", "1"}, {0, 0, "", ""}}},
        {"text last", "a = 1\nno key", {{1, 1, "a", "1"}, {0, 0, "", ""}}},
        {"only blanks", "   \n\n", {{0, 0, "", ""}}},
        {"key without value", "a =", {{1, 1, "a", ""}, {0, 0, "", ""}}},
    };
    ScratchDir dir("ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HMXIni *ini = OpenWith(dir.file("a.ini"), c.text);
        ASSERT_NE(ini, nullptr);
        EXPECT_EQ(ParseAll(ini), c.expected);
        HMXUtil_INIClose(ini);
    }
}

TEST(IniParse, CopiesAreCutToTheBuffers)
{
    ScratchDir dir("ini");
    HMXIni *ini = OpenWith(dir.file("a.ini"), "longkeyname = longvalue\n");
    ASSERT_NE(ini, nullptr);
    // Room for four and two characters plus the terminator, so "longkeyname" becomes "long" and
    // "longvalue" becomes "lo". The cut is not reported: the call still returns 1.
    char key[5] = "xxxx", value[3] = "xx";
    uint8_t isKey = 0;
    EXPECT_EQ(HMXUtil_INIParseLine(ini, key, sizeof(key), value, sizeof(value), &isKey), 1);
    EXPECT_STREQ(key, "long");
    EXPECT_STREQ(value, "lo");
    EXPECT_EQ(isKey, 1);
    // bad arguments
    EXPECT_EQ(HMXUtil_INIParseLine(nullptr, key, 5, value, 3, &isKey), 0);
    // A refused call returns 0, the same value as the end of the text, so the return value alone
    // does not tell a caller which of the two happened.
    EXPECT_EQ(HMXUtil_INIParseLine(ini, nullptr, 5, value, 3, &isKey), 0);
    EXPECT_EQ(HMXUtil_INIParseLine(ini, key, 0, value, 3, &isKey), 0);
    EXPECT_EQ(HMXUtil_INIParseLine(ini, key, 5, value, 3, nullptr), 0);
    HMXUtil_INIClose(ini);
}

TEST(IniSearch, WholeKeysCaseSensitiveAndPositionReset)
{
    ScratchDir dir("ini");
    HMXIni *ini =
        OpenWith(dir.file("a.ini"), "# size = 0\nfilesize = 1\nSize = 2\nsize = 3\nsize = 4\n");
    ASSERT_NE(ini, nullptr);
    char value[16];
    // Passes over the comment, "filesize" and "Size", then takes the first of the two equal keys,
    // giving 3 and not 4.
    EXPECT_EQ(HMXUtil_INISearch(ini, "size", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "3");
    EXPECT_EQ(HMXUtil_INISearch(ini, "Size", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "2");
    // The start of a longer key is no match. A failed search also empties the value buffer, so the
    // "2" found before does not linger.
    EXPECT_EQ(HMXUtil_INISearch(ini, "file", value, sizeof(value)), 0);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(HMXUtil_INISearch(ini, "SIZE", value, sizeof(value)), 0);
    // a key longer than the 64 bytes a fixed buffer would hold is still whole
    const std::string longKey(100, 'k');
    // The first key shares its first 100 characters with the one searched for and differs in the
    // 101st. A comparison cut at a fixed length would return 1 instead of 2.
    HMXIni *ini2 = OpenWith(dir.file("b.ini"), longKey + "x = 1\n" + longKey + " = 2\n");
    EXPECT_EQ(HMXUtil_INISearch(ini2, longKey.c_str(), value, sizeof(value)), 1);
    EXPECT_STREQ(value, "2");
    HMXUtil_INIClose(ini2);
    // the search starts at the parse position and leaves it at the start
    char key[16];
    uint8_t isKey;
    // The failed search above left the position at the start, so these three calls consume the
    // comment, "filesize" and "Size". The next search begins at "size = 3", misses "filesize" and
    // resets the position, which is why the same search then succeeds.
    for (int i = 0; i < 3; i++)
        HMXUtil_INIParseLine(ini, key, sizeof(key), value, sizeof(value), &isKey);
    EXPECT_EQ(HMXUtil_INISearch(ini, "filesize", value, sizeof(value)), 0);
    EXPECT_EQ(HMXUtil_INISearch(ini, "filesize", value, sizeof(value)), 1);
    EXPECT_EQ(HMXUtil_INISearch(ini, nullptr, value, sizeof(value)), 0);
    HMXUtil_INIClose(ini);
}

// One write: the file's text before it, the key and value written, and the exact bytes expected
// after the close.
struct WriteCase {
    const char *name;
    const char *before;
    const char *key;
    const char *value;
    const char *after;
};

// The rules behind the table: the first line with exactly this key gets the new value in place,
// with the spacing, line ends and other lines around it kept. Without such a line, "key = value"
// goes to the end of the file, after a line feed if the last line lacks one. Sections play no part
// in the match: "b" is not found in "[b]\nx = 1\n" and is appended as "b = 9".
const WriteCase kWriteCases[] = {
    {"empty file", "", "b", "9", "b = 9\n"},
    {"middle key", "a = 1\nb = 2\nk = 3\n", "b", "9", "a = 1\nb = 9\nk = 3\n"},
    {"new key appended", "a = 1\nb = 2\nk = 3\n", "d", "9", "a = 1\nb = 2\nk = 3\nd = 9\n"},
    {"last key without line feed", "a = 1\nb = 2\nk = 3", "k", "9", "a = 1\nb = 2\nk = 9\n"},
    {"last key", "a = 1\nk = 3\n", "k", "9", "a = 1\nk = 9\n"},
    {"appended after a line without line feed", "a = 1", "b", "2", "a = 1\nb = 2\n"},
    {"key that ends a longer name", "filesize = 1\nsize = 2\n", "size", "9",
     "filesize = 1\nsize = 9\n"},
    {"only a longer name", "filesize = 1\n", "size", "9", "filesize = 1\nsize = 9\n"},
    {"key that starts a longer name", "sizes = 1\n", "size", "9", "sizes = 1\nsize = 9\n"},
    {"key named in a comment above another key", "# b is the speed\nspeed = 5\n", "b", "9",
     "# b is the speed\nspeed = 5\nb = 9\n"},
    {"commented-out key above the key", "# b = old\nb = 2\n", "b", "9", "# b = old\nb = 9\n"},
    {"section named like the key", "[b]\nx = 1\n", "b", "9", "[b]\nx = 1\nb = 9\n"},
    {"lines after the last key kept", "[main]\na = 1\n; comment\n[other]\n\n", "a", "9",
     "[main]\na = 9\n; comment\n[other]\n\n"},
    {"blank lines and indentation kept", "a = 1\n\n  b = 2\n\n# end\n", "b", "9",
     "a = 1\n\n  b = 9\n\n# end\n"},
    {"first of two sections", "[s1]\nb = 1\n[s2]\nb = 2\n", "b", "9",
     "[s1]\nb = 9\n[s2]\nb = 2\n"},
    {"CRLF lines kept", "a = 1\r\nb = 2\r\n", "a", "9", "a = 9\r\nb = 2\r\n"},
    {"tabs around the sign", "a\t=\t1\n", "a", "22", "a\t=\t22\n"},
    {"empty old value", "a = \nb = 2\n", "a", "9", "a = 9\nb = 2\n"},
    {"empty new value", "a = 1\n", "a", "", "a = \n"},
    {"value holding a sign", "a = x=y\n", "a", "p=q", "a = p=q\n"},
    {"different case is another key", "Key = 1\n", "key", "9", "Key = 1\nkey = 9\n"},
    {"longer value", "a = 1\nb = 2\n", "a", "a much longer value", "a = a much longer value\nb = 2\n"},
};

// gtest calls this to describe the parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, RoundTripThroughTheFile)
{
    const WriteCase &c = GetParam();
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    HMXIni *ini = OpenWith(path, c.before, &kWritable);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(HMXUtil_INIWrite(ini, c.key, c.value), 1);
    char value[64];
    // The open handle already returns the new value, although the file is written back only at the
    // close. The file is therefore compared after HMXUtil_INIClose, and then read through a fresh
    // handle.
    EXPECT_EQ(HMXUtil_INISearch(ini, c.key, value, sizeof(value)), 1);
    EXPECT_STREQ(value, c.value);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    EXPECT_EQ(ReadFile(path), c.after);

    ini = HMXUtil_INIOpen(path.c_str());
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(HMXUtil_INISearch(ini, c.key, value, sizeof(value)), 1);
    EXPECT_STREQ(value, c.value);
    HMXUtil_INIClose(ini);
    // no temporary file stays behind
    size_t files = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase> &info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "CRLF lines kept" becomes "CRLF_lines_kept". The names must also
                             // stay distinct after this: two cases that differ in punctuation
                             // alone would clash.
                             std::string n;
                             for (const char *p = info.param.name; *p; p++)
                                 n += isalnum((unsigned char)*p) ? *p : '_';
                             return n;
                         });

// A key or value that would not read back as written is refused with 0. "1\nb = 2" would add a
// second line, for example, and "x;y" would turn the line into a comment. A refusal changes
// neither the text in memory nor the file.
TEST(IniWriteRefused, LeavesTextAndFileAlone)
{
    struct Case {
        const char *name;
        const char *key;
        const char *value;
    } cases[] = {
        {"null key", nullptr, "1"},      {"null value", "a", nullptr},
        {"empty key", "", "1"},          {"blank in key", "a b", "1"},
        {"sign in key", "a=b", "1"},     {"comment sign in key", "#a", "1"},
        {"section sign in key", "[a", "1"}, {"line feed in value", "a", "1\nb = 2"},
        {"carriage return in value", "a", "1\r"}, {"comment sign in value", "a", "x;y"},
    };
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    const std::string text = "a = 1\nb = 2\n";
    HMXIni *ini = OpenWith(path, text, &kWritable);
    ASSERT_NE(ini, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HMXUtil_INIWrite(ini, c.key, c.value), 0);
    }
    EXPECT_EQ(HMXUtil_INIWrite(nullptr, "a", "1"), 0);
    char value[16];
    EXPECT_EQ(HMXUtil_INISearch(ini, "b", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    EXPECT_EQ(ReadFile(path), text);

    // opened read-only: no writes at all
    ini = HMXUtil_INIOpen(path.c_str());
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(HMXUtil_INIWrite(ini, "a", "9"), 0);
    // A fixed size and the lock do not make a handle writable; the first field alone decides.
    const HMXIniOptions notWritable = {0, 4096, 1};
    HMXIni *ini2 = HMXUtil_INIOpenEx(path.c_str(), &notWritable);
    EXPECT_EQ(HMXUtil_INIWrite(ini2, "a", "9"), 0);
    HMXUtil_INIClose(ini2);
    HMXUtil_INIClose(ini);
    EXPECT_EQ(ReadFile(path), text);
}

TEST(IniWrite, SameContentAgainWritesNothing)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    WriteFile(path, "a = 1\nb = 2\n");
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    HMXIni *ini = HMXUtil_INIOpenEx(path.c_str(), &kWritable);
    ASSERT_NE(ini, nullptr);
    // The second write restores the original text, so the close finds nothing to save. A
    // write-back puts a new file in place of the old one, which would show as a different inode
    // number.
    EXPECT_EQ(HMXUtil_INIWrite(ini, "a", "5"), 1);
    EXPECT_EQ(HMXUtil_INIWrite(ini, "a", "1"), 1);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced
}

TEST(IniWrite, KeepsModeAndWritesThroughALink)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("real.ini"), link = dir.file("link.ini");
    WriteFile(path, "a = 1\n");
    // Set explicitly, because the mode of a newly created file depends on the umask. The
    // replacement file has to take over this mode.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The relative target resolves against the folder of the link.
    ASSERT_EQ(symlink("real.ini", link.c_str()), 0);
    HMXIni *ini = HMXUtil_INIOpenEx(link.c_str(), &kWritable);
    ASSERT_NE(ini, nullptr);
    HMXUtil_INIWrite(ini, "a", "2");
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    struct stat st;
    // lstat looks at the link itself. Had the write-back replaced the path it was given, link.ini
    // would now be a regular file and real.ini would still hold the old value.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(path), "a = 2\n");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(IniOpen, SizeLimitAndZeroPaddedText)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    // 1048575 bytes is the largest size that opens; one byte more is refused. The text need not
    // contain a key.
    HMXIni *ini = OpenWith(path, std::string(1048575, 'x'));
    EXPECT_NE(ini, nullptr);
    HMXUtil_INIClose(ini);
    WriteFile(path, std::string(1048576, 'x'));
    EXPECT_EQ(HMXUtil_INIOpen(path.c_str()), nullptr);

    WriteFile(path, std::string("a = 1\n") + std::string(100, '\0') + "b = 2\n");
    ini = HMXUtil_INIOpen(path.c_str());
    ASSERT_NE(ini, nullptr);
    char value[16];
    // The first zero byte ends the text, so "b", which lies behind the padding, is not found.
    EXPECT_EQ(HMXUtil_INISearch(ini, "a", value, sizeof(value)), 1);
    EXPECT_EQ(HMXUtil_INISearch(ini, "b", value, sizeof(value)), 0);
    HMXUtil_INIClose(ini);

    EXPECT_EQ(HMXUtil_INIOpen(dir.file("missing.ini").c_str()), nullptr);
    EXPECT_EQ(HMXUtil_INIOpen(nullptr), nullptr);
    EXPECT_EQ(HMXUtil_INIClose(nullptr), 0);
}

TEST(IniOpen, TextCannotGrowPastWhatOpenTakes)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    HMXIni *ini = OpenWith(path, "a = 1\n", &kWritable);
    ASSERT_NE(ini, nullptr);
    const std::string big(600000, 'v');
    // The first write brings the text to 6 + 600005 = 600011 bytes. The second would make it
    // 1200016, beyond the 1048575 that an open accepts, so it is refused and the close saves the
    // first one alone.
    EXPECT_EQ(HMXUtil_INIWrite(ini, "b", big.c_str()), 1);
    EXPECT_EQ(HMXUtil_INIWrite(ini, "c", big.c_str()), 0);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    ini = HMXUtil_INIOpen(path.c_str());
    EXPECT_NE(ini, nullptr);
    HMXUtil_INIClose(ini);
}

TEST(IniOpenEx, WritableCreatesTheFileAndItsFolder)
{
    ScratchDir dir("ini");
    // The folder conf does not exist yet either.
    const std::string path = dir.file("conf/new.ini");
    HMXIni *ini = HMXUtil_INIOpenEx(path.c_str(), &kWritable);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(HMXUtil_INIWrite(ini, "mode", "3"), 1);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    EXPECT_EQ(ReadFile(path), "mode = 3\n");
    // without writable nothing is created
    const HMXIniOptions readOnly = {0, 0, 0};
    EXPECT_EQ(HMXUtil_INIOpenEx(dir.file("other.ini").c_str(), &readOnly), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.ini")));
}

TEST(IniOpenEx, FixedSizeIsRoundedAndPaddedWithZeros)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    const std::string text = "a = 1\n" + std::string(94, '#') + "\n"; // 101 bytes
    WriteFile(path, text);
    // 3000 is rounded up to 4096. The 101 bytes of text are then followed by 3995 zeros.
    const HMXIniOptions fixed = {1, 3000, 1};
    HMXIni *ini = HMXUtil_INIOpenEx(path.c_str(), &fixed);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(HMXUtil_INIWrite(ini, "a", "2"), 1);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 4096u);
    const std::string newText = "a = 2\n" + std::string(94, '#') + "\n";
    EXPECT_EQ(file.substr(0, newText.size()), newText);
    EXPECT_EQ(file.substr(newText.size()), std::string(4096 - newText.size(), '\0'));

    // the padded file reads as its text and keeps its size
    ini = HMXUtil_INIOpenEx(path.c_str(), &fixed);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(HMXUtil_INIWrite(ini, "b", "3"), 1);
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    file = ReadFile(path);
    EXPECT_EQ(file.size(), 4096u);
    // The new line of 6 bytes goes right behind the text, not behind the padding, and uses up
    // zeros instead of making the file longer.
    EXPECT_EQ(file.substr(0, newText.size() + 6), newText + "b = 3\n");

    // a size at least the file's: 5000 bytes and fixed 2048 give 6144
    WriteFile(path, "a = 1\n" + std::string(4994, ';'));
    // 5000 bytes do not fit in 2048 or 4096, so the file grows to the next multiple, 3 * 2048 =
    // 6144.
    const HMXIniOptions small = {1, 2048, 0};
    ini = HMXUtil_INIOpenEx(path.c_str(), &small);
    HMXUtil_INIWrite(ini, "a", "2");
    EXPECT_EQ(HMXUtil_INIClose(ini), 0);
    EXPECT_EQ(ReadFile(path).size(), 6144u);

    // a size the file could not be opened with again is refused
    const HMXIniOptions huge = {1, 1048000, 0};
    EXPECT_EQ(HMXUtil_INIOpenEx(path.c_str(), &huge), nullptr);
}

TEST(IniClose, WaitsForTheAdvisoryLock)
{
    ScratchDir dir("ini");
    const std::string path = dir.file("a.ini");
    WriteFile(path, "a = 1\n");
    // flock locks belong to the open file description, not to the process, so this descriptor
    // blocks the library's own one although both are in the same process.
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const HMXIniOptions locked = {1, 0, 1};
    // Returns while the lock is held elsewhere; the waiting happens in the close.
    HMXIni *ini = HMXUtil_INIOpenEx(path.c_str(), &locked);
    ASSERT_NE(ini, nullptr);
    HMXUtil_INIWrite(ini, "a", "2");
    std::atomic<bool> closed{false};
    // The close blocks until the unlock below, so it needs a thread of its own. The lambda refers
    // to locals of the test, which therefore must join it before returning.
    std::thread closer([&] {
        HMXUtil_INIClose(ini);
        closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // An EXPECT, not an ASSERT: returning early would destroy a thread that is still joinable, and
    // that ends the whole program.
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadFile(path), "a = 1\n");
    flock(fd, LOCK_UN);
    closer.join();
    close(fd);
    EXPECT_EQ(ReadFile(path), "a = 2\n");
}

// A tmpfs of our own under the scratch folder; we run as root, so a
// read-only folder is a read-only mount, not a mode chmod would make.
class TmpfsMount {
public:
    // The folder must exist. A failed mount is only recorded, so that the test can ask mounted()
    // and skip.
    TmpfsMount(const std::string &dir, const char *options) : m_dir(dir)
    {
        m_mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsMount()
    {
        // Detaching works even if something in the mount is still open. The tests declare the
        // mount after the ScratchDir, so it is destroyed first and the scratch folder is no mount
        // point when its own cleanup runs.
        if (m_mounted)
            umount2(m_dir.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool remountReadOnly()
    {
        return mount("tmpfs", m_dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string m_dir;
    bool m_mounted = false;
};

TEST(IniClose, ReportsAWriteBackToAReadOnlyFolder)
{
    ScratchDir dir("ini");
    TmpfsMount volume(dir.path(), "size=64k");
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string path = dir.file("a.ini");
    // Has to come before the remount, after which no file can be made here.
    WriteFile(path, "a = 1\nb = 2\n");
    ASSERT_TRUE(volume.remountReadOnly());
    for (uint8_t lock : {0, 1}) {
        SCOPED_TRACE(lock);
        const HMXIniOptions options = {1, 0, lock};
        HMXIni *ini = HMXUtil_INIOpenEx(path.c_str(), &options);
        ASSERT_NE(ini, nullptr);
        // Succeeds because it changes the text in memory only. The failure appears at the close,
        // which cannot create its temporary file in this folder; the return value of the close is
        // thus the one that tells whether the data was saved.
        EXPECT_EQ(HMXUtil_INIWrite(ini, "a", "9"), 1);
        EXPECT_EQ(HMXUtil_INIClose(ini), HMX_ERR_CREATE);
        EXPECT_EQ(ReadFile(path), "a = 1\nb = 2\n");
    }
}

TEST(IniClose, ReportsAWriteBackToAFullVolume)
{
    ScratchDir dir("ini");
    TmpfsMount volume(dir.path(), "size=4k"); // one page: the old file fills it
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string path = dir.file("a.ini");
    HMXIni *ini = OpenWith(path, "a = 1\nb = 2\n", &kWritable);
    ASSERT_NE(ini, nullptr);
    // 3000 bytes would fit in the page by themselves, but the old file stays in place until the
    // new one is complete and keeps the page occupied. The temporary file can be created but not
    // filled, hence HMX_ERR_WRITE and not HMX_ERR_CREATE.
    EXPECT_EQ(HMXUtil_INIWrite(ini, "c", std::string(3000, 'v').c_str()), 1);
    EXPECT_EQ(HMXUtil_INIClose(ini), HMX_ERR_WRITE);
    EXPECT_EQ(ReadFile(path), "a = 1\nb = 2\n");
    size_t files = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u); // the temporary file is gone
}

} // namespace
