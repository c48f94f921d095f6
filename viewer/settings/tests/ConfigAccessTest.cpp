// Reading and writing a card's config.bin through ConfigAccess: the shared
// state a read fills (and leaves alone when it fails), and writes to real
// mounted media that may have gone read-only, full, removed or replaced.

#include "ConfigAccess.h"
#include "ConfigBin.h"
#include "DBG.h"
#include "JsonToConfig.h"
#include "SafeFileReplace.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "TestVolumes.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using SV = SettingInfo::SettingValue;

// These names have to match the keys of fixtures.json, in number too:
// EveryModelReadsIntoTheSharedState compares the two sizes, so a model added to the manifest has
// to be added here as well.
const QStringList kModels = {QStringLiteral("KM47AV"), QStringLiteral("KM53AV"), QStringLiteral("KM391AV"),
                             QStringLiteral("KMR6AV"), QStringLiteral("KR74AV")};

// The result of open is not checked. With no readable manifest the parse yields an empty object,
// and the size check in the calling test then fails instead of its loop running against nothing.
QJsonObject manifest()
{
    QFile file(qEnvironmentVariable("HMX_CONFIG_FIXTURES") + QStringLiteral("/fixtures.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A missing or unreadable file gives the same empty array as an empty file, so a comparison of two
// results means something only where the file is known to exist.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString configPath(const QString& card)
{
    return card + QStringLiteral("/CONFIG/config.bin");
}

// Everything a read may change, to compare before and after.
struct SharedState
{
    // Holds its own copy of the raw head bytes, so a later read that overwrites strct_cfg cannot
    // change the snapshot along with it.
    QByteArray head;
    QList<ConfigStruct> groups;
    QStringList texts;
    int variant;
    QString openedRoot;

    static SharedState now()
    {
        // The initialisers follow the order of the members. The texts are compared as one list, so
        // a further text that a read may change needs to be added only to this line.
        return {QByteArray(reinterpret_cast<const char*>(SettingInfo::strct_cfg), SettingInfo::kConfigHeadSize),
                SettingInfo::configStructure,
                {SV::configHeader, SV::firmwareVersion, SV::modelName, SV::wifiPassword, SV::sdCardPath},
                SV::modelVariant,
                ConfigAccess::openedCard.root};
    }
    // Compares names and values, not the type or count of the groups and fields. The group sizes
    // come first because the loop indexes both lists with the same g.
    bool operator==(const SharedState& o) const
    {
        if (groups.size() != o.groups.size())
            return false;
        for (int g = 0; g < groups.size(); ++g) {
            // The field counts have to agree before the inner loop, which would otherwise index
            // past the end of the shorter list.
            if (groups[g].name != o.groups[g].name || groups[g].fields.size() != o.groups[g].fields.size())
                return false;
            for (int f = 0; f < groups[g].fields.size(); ++f)
                if (groups[g].fields[f].name != o.groups[g].fields[f].name
                    || groups[g].fields[f].value != o.groups[g].fields[f].value)
                    return false;
        }
        return head == o.head && texts == o.texts && variant == o.variant && openedRoot == o.openedRoot;
    }
};

// Base for the tests that work on plain folders; ConfigWriteTest extends it with mounted media.
// What a read produces lives in static members, so the fixture resets them around the tests and
// the helpers need not hand a ConfigAccess object on.
class ConfigAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The card, the layout, the head bytes and the log are static and outlive a test in the
        // same process. Without this reset a test could pass on what its predecessor had read.
        ConfigAccess::closeCard();
        SettingInfo::configStructure.clear();
        std::memset(SettingInfo::strct_cfg, 0, sizeof SettingInfo::strct_cfg);
        SV::modelVariant = 0;
        ViewerTestEnv::clearLog();
    }
    void TearDown() override { ConfigAccess::closeCard(); }

    // A plain folder holding CONFIG/config.bin with the given bytes.
    QString card(const QByteArray& bytes)
    {
        // QTemporaryDir deletes its folder when it is destroyed. Moving it into folders keeps the
        // card on disk until the test object goes, and the path is copied out before the move.
        auto dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->path();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(TestVolumes::writeFile(configPath(path), bytes));
        folders.push_back(std::move(dir));
        return path;
    }

    int read(const QString& path)
    {
        // The object ends with this call. The tests look at the result afterwards through
        // SettingInfo and ConfigAccess::openedCard, which are static.
        ConfigAccess access;
        return access.readConfig(QDir(path));
    }

    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

TEST_F(ConfigAccessTest, EveryModelReadsIntoTheSharedState)
{
    const QJsonObject table = manifest();
    ASSERT_EQ(table.size(), kModels.size());
    for (const QString& model : kModels) {
        SCOPED_TRACE(model.toStdString());
        // 7 is a marker, set again for each model: KR74AV has to replace it with 115 and the other
        // four have to leave it alone. Set once before the loop, it could not tell a value left by
        // an earlier model from one just read.
        SV::modelVariant = 7;
        const QByteArray bytes = TestVolumes::fixture(model);
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_EQ(read(card(bytes)), ConfigAccess::ReadOk);
        const QJsonObject entry = table.value(model).toObject();
        EXPECT_EQ(SV::modelName, model);
        EXPECT_EQ(SV::configHeader, entry.value(QStringLiteral("firmware")).toString());
        EXPECT_EQ(SV::firmwareVersion, QStringLiteral("1.07"));
        EXPECT_EQ(SV::wifiPassword, entry.value(QStringLiteral("password")).toString());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(SettingInfo::strct_cfg), 160), bytes.left(160));
        // The fixtures end with their checksum, so back() is that byte. In memory it sits directly
        // behind the 160 head bytes, while in the file the records lie between the two.
        EXPECT_EQ(SettingInfo::strct_cfg[160], quint8(bytes.back())) << "the checksum byte";
        const QJsonArray groups = entry.value(QStringLiteral("values")).toArray();
        ASSERT_EQ(SettingInfo::configStructure.size(), groups.size());
        for (int g = 0; g < groups.size(); ++g) {
            const QJsonArray values = groups.at(g).toArray();
            // Compared before the inner loop, which uses the number of expected values to index
            // the fields.
            ASSERT_EQ(SettingInfo::configStructure[g].count, values.size());
            for (int f = 0; f < values.size(); ++f)
                EXPECT_EQ(SettingInfo::configStructure[g].fields[f].value, values.at(f).toDouble())
                    << "group " << g << " field " << f;
        }
        // Only the R74 model carries a product variant.
        EXPECT_EQ(SV::modelVariant, model == QLatin1String("KR74AV") ? 115 : 7);
        EXPECT_TRUE(ConfigAccess::openedCard.open);
    }
}

TEST_F(ConfigAccessTest, FailedReadsLeaveThePreviousCardAsItWas)
{
    // The good card is a KR74AV and the damaged ones start from a KM53AV, so anything that leaks
    // from a failed read shows up as another model name, another layout or a lost variant.
    const QByteArray good = TestVolumes::fixture(QStringLiteral("KR74AV"));
    struct Case
    {
        const char* name;
        // Called inside the loop, after the good card has been read, so a case builds its folder
        // at the moment it is needed.
        std::function<QString()> make;
        int result;
    };
    // Works on a fresh copy of the fixture and leaves the checksum as it was, so a changed byte
    // that the sum covers makes the card fail.
    auto patched = [&](int at, char value) {
        QByteArray bytes = TestVolumes::fixture(QStringLiteral("KM53AV"));
        bytes[at] = value;
        return bytes;
    };
    // The model name starts at byte 64. KM53AV fills bytes 64 to 69, so a blank at 70 makes it
    // "KM53AV ", which matches no model. A file cut to its 160 head bytes still names its model
    // and fails at the checksum, whereas an empty file already fails at the model. Offset 672 is
    // the last byte of a 673-byte fixture, the checksum itself.
    const Case cases[] = {
        {"no config.bin", [&] { return QTemporaryDir().path() + QStringLiteral("-gone"); }, ConfigAccess::FileMissing},
        {"checksum byte wrong", [&] { return card(patched(673 - 1, 0x11)); }, ConfigAccess::ChecksumWrong},
        {"record byte changed", [&] { return card(patched(300, 0x7E)); }, ConfigAccess::ChecksumWrong},
        {"password changed", [&] { return card(patched(130, 'Z')); }, ConfigAccess::ChecksumWrong},
        {"model in lower case", [&] { return card(patched(64, 'k')); }, ConfigAccess::ModelUnknown},
        {"model with a trailing blank", [&] { return card(patched(70, ' ')); }, ConfigAccess::ModelUnknown},
        {"short file: head only", [&] { return card(TestVolumes::fixture(QStringLiteral("KM53AV")).left(160)); },
         ConfigAccess::ChecksumWrong},
        {"empty file", [&] { return card(QByteArray()); }, ConfigAccess::ModelUnknown},
        {"config.bin is a folder",
         [&] {
             // card() is used here to get the CONFIG folder made. Its config.bin is then replaced
             // by a folder of the same name, so the path exists but cannot be read as a file:
             // ReadFailed, not FileMissing.
             const QString path = card(QByteArray());
             QFile::remove(configPath(path));
             QDir().mkpath(configPath(path));
             return path;
         },
         ConfigAccess::ReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, so that a case that did change the state cannot spoil the
        // starting point of the next.
        ASSERT_EQ(read(card(good)), ConfigAccess::ReadOk);
        // Set by hand before the snapshot, so that a failed read that cleared or replaced the path
        // would be noticed.
        SV::sdCardPath = QStringLiteral("/media/u/OPEN");
        const SharedState before = SharedState::now();
        EXPECT_EQ(read(c.make()), c.result);
        EXPECT_TRUE(SharedState::now() == before) << "the failed read changed the shared state";
    }
}

// A block 1 or 2 change is not covered by the checksum.
TEST_F(ConfigAccessTest, HeaderTextsFollowTheirBlocks)
{
    QByteArray bytes = TestVolumes::fixture(QStringLiteral("KM47AV"));
    // Block 1 is bytes 0 to 31. The zeros after "V12" end the text, so the header reads as three
    // characters and not as 32.
    bytes.replace(0, 32, QByteArray("V12").leftJustified(32, '\0'));
    // Byte 40 lies in block 2. The checksum is not recomputed for either change, and the read
    // still has to succeed.
    bytes[40] = char(0x99);
    ASSERT_EQ(read(card(bytes)), ConfigAccess::ReadOk);
    EXPECT_EQ(SV::configHeader, QStringLiteral("V12"));
    EXPECT_EQ(SV::firmwareVersion, QStringLiteral("V12")) << "shorter than four: the whole text";
    // Fills the block to its last byte, leaving no terminator. A reader that looked for a zero
    // beyond the block would run on into block 2.
    bytes.replace(0, 32, QByteArray(32, 'F'));
    ASSERT_EQ(read(card(bytes)), ConfigAccess::ReadOk);
    EXPECT_EQ(SV::configHeader, QString(32, QLatin1Char('F'))) << "no zero in the block: all 32 bytes";
}

TEST_F(ConfigAccessTest, BrokenLayoutDescriptionRefusesTheCardWithAMessage)
{
    // A field's type is its size in bytes, so 3 is refused. The last case sums to 32 x 4 + 1 = 129
    // bytes, one more than a group may hold.
    const struct
    {
        const char* name;
        QByteArray json;  // empty: no file
    } cases[] = {
        {"missing", QByteArray()},
        {"not JSON", "{\"KM47AV\": "},
        {"field of 3 bytes", R"({"KM47AV": {"camera": [{"name": "a", "type": 3}]}})"},
        {"group over 128 bytes",
         "{\"KM47AV\": {\"camera\": [" + QByteArray("{\"type\": 4},").repeated(32) + "{\"type\": 1}]}}"},
    };
    // The card itself is intact and the same in all four cases, so a refusal can come only from
    // the layout description.
    const QString path = card(TestVolumes::fixture(QStringLiteral("KM47AV")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the description written for one case does not carry over to
        // the next. The "missing" case skips writeJson.
        TestResources resources;
        if (!c.json.isEmpty())
            resources.writeJson(QStringLiteral("configStr"), c.json);
        // Has to exist before the read: the message comes up during that call, and the driver is
        // what answers it and records its text.
        WindowTestSupport::ModalDriver driver(WindowTestSupport::ModalDriver::Agreement::Agree);
        EXPECT_EQ(read(path), ConfigAccess::ModelUnknown);
        EXPECT_EQ(driver.messages, QStringList{QStringLiteral("This model is not support!")});
        EXPECT_FALSE(ConfigAccess::openedCard.open);
    }
}

TEST_F(ConfigAccessTest, JsonToConfigSelectsByExactNameInFileOrder)
{
    JsonToConfig reader;
    // The name has to match in case and length. After these two refusals getItem has to be empty,
    // so a failed selection cannot pass for a usable layout.
    EXPECT_FALSE(reader.setModel(QStringLiteral("km47av")));
    EXPECT_FALSE(reader.setModel(QStringLiteral("KM47AV ")));
    EXPECT_TRUE(reader.getItem().isEmpty());
    ASSERT_TRUE(reader.setModel(QStringLiteral("KMR6AV")));
    const QList<ConfigStruct> groups = reader.getItem();
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[0].name, QStringLiteral("camera"));
    EXPECT_EQ(groups[0].fields[0].name, QStringLiteral("frontResolution"));
    EXPECT_EQ(groups[4].count, 0) << "an empty group is kept";
    EXPECT_EQ(groups[1].fields[5].type, 2);
}

// --- writing to mounted cards ------------------------------------------------------

class ConfigWriteTest : public ConfigAccessTest
{
protected:
    // A mounted card holding a model's fixture (plus bytes after the checksum).
    QString mountCard(qint64 bytes = 1024 * 1024, const QString& model = QStringLiteral("KM47AV"))
    {
        // GTEST_SKIP returns from the function it stands in, so it cannot be used here. The helper
        // returns an empty path, leaves the cause in skipReason, and the test does the skipping.
        QString why;
        const QString path = volumes.mountTmpfs(QStringLiteral("CARD"), bytes, &why);
        if (path.isEmpty())
            skipReason = why;
        else
            EXPECT_TRUE(TestVolumes::writeFile(configPath(path), TestVolumes::fixture(model) + kTrailer));
        return path;
    }

    // Whether the card's folder holds nothing but config.bin.
    static QStringList configFolder(const QString& card)
    {
        // Hidden entries are listed too, so a leftover scratch file whose name starts with a dot
        // would be seen.
        return QDir(card + QStringLiteral("/CONFIG")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Changes the values in memory; the card sees them at the next writeMemory. A name that occurs
    // in no group changes nothing and reports nothing, so a misspelt name shows only in a later
    // check.
    static void setField(const QString& name, double value)
    {
        for (ConfigStruct& group : SettingInfo::configStructure)
            for (ConfigField& field : group.fields)
                if (field.name == name)
                    field.value = value;
    }

    // With this tail the checksum is no longer the last byte of the file, which is why the write
    // test looks for it at offset 672 and not with back().
    const QByteArray kTrailer = QByteArray("bytes after the checksum");
    TestVolumes volumes;
    QString skipReason;
};

TEST_F(ConfigWriteTest, WriteKeepsTheHeadAndTheTailAndChecksTheNewValues)
{
    const QString path = mountCard();
    if (path.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    const QByteArray before = readAll(configPath(path));
    ASSERT_EQ(read(path), ConfigAccess::ReadOk);
    // One field of each size, values at their edges and cut towards zero.
    setField(QStringLiteral("hdr"), -1);                  // 1 byte
    // 300 is 0x12C. One byte keeps 0x2C, so the value read back below is 44.
    setField(QStringLiteral("speedStamp"), 300);          // 1 byte: low byte only
    setField(QStringLiteral("cutOffVoltage"), 400);       // 2 bytes
    // Cut towards zero this gives -2; rounding down would give -3. The same rule turns 2.9 into 2
    // for recordCount.
    setField(QStringLiteral("gSensorOffsetX"), -2.9);     // 2 bytes
    setField(QStringLiteral("odometer"), std::numeric_limits<std::int32_t>::min());  // 4 bytes
    setField(QStringLiteral("recordCount"), 2.9);         // 4 bytes
    ConfigAccess access;
    ASSERT_TRUE(access.writeMemory()) << access.lastError.toStdString();
    const QByteArray after = readAll(configPath(path));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(160), before.left(160)) << "header blocks as read";
    EXPECT_TRUE(after.endsWith(kTrailer)) << "bytes after the checksum untouched";
    // The write has to update the checksum in memory together with the one in the file, or the two
    // would disagree until the next read.
    EXPECT_EQ(quint8(after[672]), SettingInfo::strct_cfg[160]);
    EXPECT_EQ(configFolder(path), QStringList{QStringLiteral("config.bin")}) << "no scratch file left";

    // Replaces the values set above with those stored in the file. Without this read the checks
    // below could be looking at numbers that had never left memory.
    ASSERT_EQ(read(path), ConfigAccess::ReadOk) << "the new checksum holds";
    auto value = [](const QString& name) {
        for (const ConfigStruct& group : SettingInfo::configStructure)
            for (const ConfigField& field : group.fields)
                if (field.name == name)
                    return field.value;
        // Stands for a field that was not found and equals none of the expected values. It is
        // written as a double so that both returns of the lambda have the same type.
        return -999.0;
    };
    EXPECT_EQ(value(QStringLiteral("hdr")), -1);
    EXPECT_EQ(value(QStringLiteral("speedStamp")), 0x2C);
    EXPECT_EQ(value(QStringLiteral("cutOffVoltage")), 400);
    EXPECT_EQ(value(QStringLiteral("gSensorOffsetX")), -2);
    EXPECT_EQ(value(QStringLiteral("odometer")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(value(QStringLiteral("recordCount")), 2);
    // A rewrite of unchanged values gives the same bytes.
    ASSERT_TRUE(access.writeMemory());
    const QByteArray again = readAll(configPath(path));
    // The values now come from the file and are already cut to their sizes, so a second write has
    // nothing left to round or truncate.
    EXPECT_EQ(again, after);
}

TEST_F(ConfigWriteTest, FailedWritesReportAndLeaveTheOldFile)
{
    struct Case
    {
        const char* name;
        qint64 size;
        // Damages the card after the read; returns false when it cannot.
        std::function<bool(TestVolumes&, const QString&)> damage;
        bool fileStays;  // the old file is still there to compare
    };
    const Case cases[] = {
        {"read-only remount", 1024 * 1024,
         [](TestVolumes& v, const QString& card) { return v.remountReadOnly(card); }, true},
        {"card removed", 1024 * 1024, [](TestVolumes& v, const QString& card) { return v.unmount(card); }, false},
        // Another camera of the same model: its firmware differs.
        {"another card at the same path", 1024 * 1024,
         [](TestVolumes& v, const QString& card) {
             // The new mount has to end up at the very path that was read, or the case would test
             // a removed card instead.
             if (!v.unmount(card))
                 return false;
             QString why;
             const QString again = v.mountTmpfs(QStringLiteral("CARD"), 1024 * 1024, &why);
             QByteArray other = TestVolumes::fixture(QStringLiteral("KM47AV"));
             // Byte 20 is in block 1, which the checksum does not cover. The other card is
             // therefore valid in itself, and only a comparison with the head that was read can
             // tell the two apart.
             other[20] = '9';
             return again == card && TestVolumes::writeFile(configPath(card), other);
         },
         true},
        {"header rewritten by someone else", 1024 * 1024,
         [](TestVolumes&, const QString& card) {
             QByteArray bytes = readAll(configPath(card));
             // Again a byte in block 1, so the checksum of the altered file still holds and cannot
             // be what stops the write.
             bytes[3] = 'X';
             return TestVolumes::writeFile(configPath(card), bytes);
         },
         true},
        {"card full", 8192, [](TestVolumes&, const QString&) { return true; }, true},
        {"card closed", 1024 * 1024, [](TestVolumes&, const QString&) { ConfigAccess::closeCard(); return true; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = mountCard(c.size);
        if (path.isEmpty())
            GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
        // Only the "card full" case is this small. It is filled before the read, so its damage
        // function has nothing to do and just returns true.
        if (c.size < 1024 * 1024) {
            // Fill the card so that no second copy of the file fits.
            QFile filler(path + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            // QFile buffers what it is given, so a full card may show up only in flush. The loop
            // ends at the first short write or failed flush.
            while (filler.write(QByteArray(512, 'f')) == 512 && filler.flush()) {
            }
        }
        ASSERT_EQ(read(path), ConfigAccess::ReadOk);
        setField(QStringLiteral("hdr"), 0);
        setField(QStringLiteral("odometer"), 12345);
        ASSERT_TRUE(c.damage(volumes, path));
        // Taken after the damage, because two of the cases put other bytes into config.bin. The
        // failed write has to leave those bytes alone, not the ones read earlier.
        const QByteArray before = readAll(configPath(path));
        ConfigAccess access;
        EXPECT_FALSE(access.writeMemory());
        EXPECT_FALSE(access.lastError.isEmpty());
        if (c.fileStays) {
            EXPECT_EQ(readAll(configPath(path)), before);
            EXPECT_EQ(configFolder(path), QStringList{QStringLiteral("config.bin")});
        } else {
            // With the card gone the path is an ordinary folder on the host. A write that created
            // its missing folders would appear to succeed there.
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/CONFIG"))) << "wrote into the empty mount point";
        }
        const QStringList log = ViewerTestEnv::logLines();
        EXPECT_FALSE(log.filter(QStringLiteral("config.bin not written")).isEmpty());
        EXPECT_TRUE(log.filter(QStringLiteral("write memory complete!")).isEmpty());
        // Frees the name CARD for the next round. In the "card removed" case nothing is mounted
        // any more, and the result is ignored.
        volumes.unmount(path);
        // Otherwise the "not written" line of this case would satisfy the log check of the next.
        ViewerTestEnv::clearLog();
    }
}

// A card pulled out at each step of the write (a lazy unmount: the open
// folder and file stay usable, the path leads to the empty folder beneath):
// the card keeps the old file or the new one, whole, with no scratch file
// beside it; the write counts only when the rename reached the card; and
// nothing lands in the empty mount point.
TEST_F(ConfigWriteTest, ACardPulledDuringTheWriteKeepsOneWholeFileAndNothingLandsElsewhere)
{
    using Step = SafeFileReplace::Step;
    struct Case
    {
        const char* name;
        Step pulledAfter;
        bool written;  // the card holds the new file and the write says so
    };
    // The rename is the dividing line: before it the card still has the old file under the name
    // config.bin, after it the new one.
    const Case cases[] = {
        {"after the scratch file is made", Step::Created, false},
        {"after its bytes are written", Step::Written, false},
        {"after it is synced", Step::Synced, false},
        {"after it is read back", Step::Checked, false},
        {"after the rename", Step::Renamed, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString store;
        QString why;
        // Each round gets its own name, PULLED0 to PULLED4. store is a second way to the card's
        // contents, needed because the path in card leads nowhere useful once the card is pulled.
        const QString card = volumes.mountPullable(QStringLiteral("PULLED%1").arg(n++), 1024 * 1024, &store, &why);
        if (card.isEmpty())
            GTEST_SKIP() << "cannot mount a card: " << why.toStdString();
        ASSERT_TRUE(TestVolumes::writeFile(configPath(card), TestVolumes::fixture(QStringLiteral("KM47AV")) + kTrailer));
        const QByteArray before = readAll(configPath(card));
        ASSERT_EQ(read(card), ConfigAccess::ReadOk);
        setField(QStringLiteral("odometer"), 12345);

        bool pulled = false;
        // The hook is shared by the whole process and refers to locals of this round. The pulled
        // flag keeps it from pulling a second time should the step come up again.
        SafeFileReplace::setStepHook([&](Step step) {
            if (step == c.pulledAfter && !pulled)
                pulled = volumes.pull(card);
        });
        ConfigAccess access;
        const bool ok = access.writeMemory();
        // Removed before the checks: an ASSERT that leaves the test early would otherwise leave a
        // hook pointing at variables that no longer exist.
        SafeFileReplace::setStepHook(nullptr);
        // If the step was not reached or the pull failed, the card stayed in place and the rest of
        // the round would prove nothing.
        ASSERT_TRUE(pulled);
        EXPECT_EQ(ok, c.written) << access.lastError.toStdString();
        if (!c.written)
            EXPECT_TRUE(access.lastError.contains(QStringLiteral("removed"))) << access.lastError.toStdString();

        EXPECT_TRUE(QDir(card).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << "wrote into the empty mount point";
        EXPECT_EQ(configFolder(store).join(QLatin1Char(' ')).toStdString(), "config.bin") << "no scratch file left on the card";
        if (c.written) {
            // This read fills the shared state from the file on the card, so the 12345 checked
            // below comes from there and not from setField.
            ASSERT_EQ(read(store), ConfigAccess::ReadOk) << "whole, with its checksum";
            EXPECT_NE(readAll(configPath(store)), before);
            for (const ConfigStruct& group : SettingInfo::configStructure)
                for (const ConfigField& field : group.fields)
                    if (field.name == QLatin1String("odometer"))
                        EXPECT_EQ(field.value, 12345);
        } else {
            EXPECT_EQ(readAll(configPath(store)), before);
        }
        ConfigAccess::closeCard();
    }
}

TEST_F(ConfigWriteTest, FatCardThroughFuseTakesTheWrite)
{
    QString why;
    const QString path = volumes.mountFat(QStringLiteral("FATCARD"), &why);
    if (path.isEmpty())
        GTEST_SKIP() << "cannot mount a FAT image: " << why.toStdString();
    ASSERT_TRUE(TestVolumes::writeFile(configPath(path), TestVolumes::fixture(QStringLiteral("KM391AV"))));
    ASSERT_EQ(read(path), ConfigAccess::ReadOk);
    setField(QStringLiteral("timeZone"), 540);
    ConfigAccess access;
    ASSERT_TRUE(access.writeMemory()) << access.lastError.toStdString();
    // The second read checks the new checksum on the FAT medium; a true result from writeMemory
    // alone would not show that the file can be read back.
    ASSERT_EQ(read(path), ConfigAccess::ReadOk);
    EXPECT_EQ(configFolder(path), QStringList{QStringLiteral("config.bin")});
}

TEST_F(ConfigWriteTest, WifiPasswordIsNeverLoggedAndGoesWithTheCard)
{
    const QString path = mountCard();
    if (path.isEmpty())
        GTEST_SKIP() << "cannot mount a tmpfs: " << skipReason.toStdString();
    DBG::state = 5;
    ASSERT_EQ(read(path), ConfigAccess::ReadOk);
    const QString password = SV::wifiPassword;
    // An empty text is contained in every line, so the log filter below would say nothing about
    // the password.
    ASSERT_FALSE(password.isEmpty());
    SV::sdCardPath = path;
    ConfigAccess access;
    ASSERT_TRUE(access.writeMemory());
    // A successful write and a failed one log different lines, so both are run before the log is
    // searched.
    volumes.remountReadOnly(path);
    EXPECT_FALSE(access.writeMemory());
    EXPECT_TRUE(ViewerTestEnv::logLines().filter(password).isEmpty());

    // The local copy in password survives this call, which clears the shared one; the search of
    // the settings file below depends on it.
    ConfigAccess::closeCard();
    EXPECT_TRUE(SV::wifiPassword.isEmpty());
    EXPECT_TRUE(SV::configHeader.isEmpty());
    EXPECT_TRUE(SV::modelName.isEmpty());
    EXPECT_TRUE(SV::firmwareVersion.isEmpty());
    EXPECT_TRUE(SV::sdCardPath.isEmpty());
    EXPECT_FALSE(ConfigAccess::openedCard.open);
    if (SettingInfo::programSetting) {
        // Brings pending settings to disk first, since the check reads the file itself and not the
        // values in memory.
        SettingInfo::syncStore();
        EXPECT_FALSE(readAll(SettingInfo::programSetting->fileName()).contains(password.toUtf8()));
    }
}

}  // namespace
