#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TraceCapture.h"
#include "hmx_hash.h"

namespace {

// binascii.crc_hqx(bytes([b]), 0) for b = 0..255 (python3): over one byte
// the CRC-16 is the CCITT table entry itself.
const uint16_t kHqx[256] = {
#include "crc_hqx_table.inc"
};

TEST(Crc16, OneByteIsTheCcittTableEntry)
{
    for (int b = 0; b < 256; b++) {
        uint8_t byte = static_cast<uint8_t>(b);
        ASSERT_EQ(HMX_Hash_crc16(&byte, 1), kHqx[b]) << b;
    }
}

struct CrcCase {
    const char *name;
    std::string data;
    uint16_t crc16; // the table with the reflected update (python3 reference)
    uint32_t crc32; // zlib.crc32
};

std::string all_bytes()
{
    std::string s;
    for (int i = 0; i < 256; i++)
        s.push_back(static_cast<char>(i));
    return s;
}

TEST(Crc, MatchesTheReferenceValues)
{
    const CrcCase cases[] = {
        {"empty", "", 0x0000, 0x00000000},
        {"a", "a", 0x7C87, 0xE8B7BE43},
        {"abc", "abc", 0xC390, 0x352441C2},
        {"digits", "123456789", 0xB955, 0xCBF43926},
        {"fox", "The quick brown fox jumps over the lazy dog", 0x9961, 0x414FA339},
        {"all bytes", all_bytes(), 0x3A41, 0x29058C73},
        {"zeros", std::string(1000, '\0'), 0x0000, 0x060B1780},
        {"segment name", "hmxshm_video0", 0x2A22, 0xBA937549},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto len = static_cast<uint32_t>(c.data.size());
        EXPECT_EQ(HMX_Hash_crc16(c.data.data(), len), c.crc16);
        EXPECT_EQ(HMX_Hash_crc32(c.data.data(), len), c.crc32);
    }
}

TEST(HashIndex, IsTheMixedCrc32ModuloCapacity)
{
    EXPECT_EQ(HMX_Hashmap_string("abc", 256), 69u);
    EXPECT_LT(HMX_Hashmap_string(nullptr, 7), 7u);
    EXPECT_EQ(HMX_Hashmap_string("abc", 0), 0u);
}

TEST(Hashmap, StoresFindsAndDeletes)
{
    HMXHashmap *m = HMX_Hashmap_Create(0, 0);
    ASSERT_NE(m, nullptr);
    int one = 1, two = 2;
    char key[8] = "abc";
    EXPECT_EQ(HMX_Hashmap_Hash(m, key, &one), 69);
    strcpy(key, "xyz"); // the map keeps its own copy
    EXPECT_EQ(HMX_Hashmap_Hash(m, "other", &two) >= 0, true);
    EXPECT_EQ(HMX_Hashmap_size(m), 2);
    void *v = nullptr;
    EXPECT_EQ(HMX_Hashmap_Get(m, "abc", &v), 0);
    EXPECT_EQ(v, &one);
    TraceCapture trace("hmxhash:2");
    v = &two;
    EXPECT_EQ(HMX_Hashmap_Get(m, "xyz", &v), -1);
    EXPECT_EQ(v, nullptr);
    EXPECT_TRUE(trace.saw("can not find key(xyz)\n"));
    EXPECT_EQ(HMX_Hashmap_Del(m, "abc"), 0);
    EXPECT_EQ(HMX_Hashmap_Del(m, "abc"), -1);
    EXPECT_EQ(HMX_Hashmap_size(m), 1);
    HMX_Hashmap_reset(m);
    EXPECT_EQ(HMX_Hashmap_size(m), 0);
    EXPECT_TRUE(trace.saw("remain size(0) tblsize(256)\n"));
    HMX_Hashmap_Destroy(m);
}

TEST(Hashmap, GrowsOnlyWhenExpandable)
{
    int v[3];
    HMXHashmap *fixed = HMX_Hashmap_Create(4, 0);
    ASSERT_NE(fixed, nullptr);
    EXPECT_GE(HMX_Hashmap_Hash(fixed, "k0", &v[0]), 0);
    EXPECT_GE(HMX_Hashmap_Hash(fixed, "k1", &v[1]), 0);
    TraceCapture trace("hmxhash:1");
    EXPECT_EQ(HMX_Hashmap_Hash(fixed, "k2", &v[2]), -1);
    EXPECT_TRUE(trace.saw("resizing is not allowed! (expandable FALSE)\n"));
    HMX_Hashmap_DestroyFull(fixed, nullptr);

    HMXHashmap *grows = HMX_Hashmap_Create(4, 1);
    EXPECT_GE(HMX_Hashmap_Hash(grows, "k0", &v[0]), 0);
    EXPECT_GE(HMX_Hashmap_Hash(grows, "k1", &v[1]), 0);
    int third = HMX_Hashmap_Hash(grows, "k2", &v[2]);
    EXPECT_GE(third, 0);
    EXPECT_LT(third, 8);
    testing::internal::CaptureStdout();
    EXPECT_EQ(HMX_Hashmap_dump(grows), 8);
    testing::internal::GetCapturedStdout();
    HMX_Hashmap_DestroyFull(grows, nullptr);
}

// Many keys through many growths: every entry is still found afterwards.
TEST(Hashmap, GrowthNeverLosesAnEntry)
{
    HMXHashmap *m = HMX_Hashmap_Create(2, 1);
    ASSERT_NE(m, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; i++)
        keys.push_back("recording_" + std::to_string(i * 7919));
    for (size_t i = 0; i < keys.size(); i++)
        ASSERT_GE(HMX_Hashmap_Hash(m, keys[i].c_str(), &keys[i]), 0) << keys[i];
    EXPECT_EQ(HMX_Hashmap_size(m), 5000);
    for (auto &k : keys) {
        void *v = nullptr;
        ASSERT_EQ(HMX_Hashmap_Get(m, k.c_str(), &v), 0) << k;
        ASSERT_EQ(v, &k);
    }
    HMX_Hashmap_DestroyFull(m, nullptr);
}

TEST(Hashmap, DeletingKeepsKeysThatProbedPastTheSlot)
{
    HMXHashmap *m = HMX_Hashmap_Create(64, 0);
    // Find keys that share a start index.
    std::vector<std::string> same;
    uint32_t target = HMX_Hashmap_string("seed", 64);
    for (int i = 0; same.size() < 3; i++) {
        std::string k = "k" + std::to_string(i);
        if (HMX_Hashmap_string(k.c_str(), 64) == target)
            same.push_back(k);
    }
    int v[3];
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(HMX_Hashmap_Hash(m, same[i].c_str(), &v[i]), static_cast<int>((target + i) % 64));
    EXPECT_EQ(HMX_Hashmap_Del(m, same[0].c_str()), 0);
    void *got = nullptr;
    EXPECT_EQ(HMX_Hashmap_Get(m, same[2].c_str(), &got), 0);
    EXPECT_EQ(got, &v[2]);
    HMX_Hashmap_DestroyFull(m, nullptr);
}

int released = 0;
int releasedEmpty = 0;
void count_release(void *value)
{
    released += value != nullptr;
    releasedEmpty += value == nullptr;
}

TEST(Hashmap, DumpAndFullDestroy)
{
    HMXHashmap *m = HMX_Hashmap_Create(4, 0);
    int a = 0;
    int at = HMX_Hashmap_Hash(m, "abc", &a);
    testing::internal::CaptureStdout();
    EXPECT_EQ(HMX_Hashmap_dump(m), 4);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("(null)"), std::string::npos);
    EXPECT_EQ(out.rfind("index\t used \t key \n", 0), 0u);
    char line[64];
    snprintf(line, sizeof(line), "%d \t 1 \t abc \n", at);
    EXPECT_NE(out.find(line), std::string::npos);
    snprintf(line, sizeof(line), "%d \t 0 \t  \n", (at + 1) % 4);
    EXPECT_NE(out.find(line), std::string::npos);
    released = releasedEmpty = 0;
    // Every slot goes to the release function: the empty ones with NULL.
    HMX_Hashmap_DestroyFull(m, count_release);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(releasedEmpty, 3);
    HMX_Hashmap_Destroy(nullptr);
}

} // namespace
