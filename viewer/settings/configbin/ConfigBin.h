#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte format of a camera card's CONFIG/config.bin, without Qt, so that
// the sanitizer build can fuzz it:
//
//   0    32  block 1: firmware text
//   32   32  block 2: opaque, carried unchanged
//   64   32  block 3: model text
//   96   32  block 4: opaque, carried unchanged
//   128  32  block 5: Wi-Fi password text
//   160  128 x n: one record per configuration group of the model's layout
//   160 + 128 n: checksum byte; bytes after it belong to nobody
//
// A record holds its group's fields back to back from offset 0, each a
// little-endian two's-complement integer of 1, 2 or 4 bytes.  The checksum
// makes blocks 3 to 5, every record and the checksum byte add up to 0
// modulo 256; blocks 1 and 2 are not covered.
namespace configbin {

constexpr int kBlockSize = 32;
constexpr int kHeadSize = 160;  // the five header blocks
constexpr int kRecordSize = 128;
constexpr int kFirmwareBlock = 0;
constexpr int kModelBlock = 2;
constexpr int kPasswordBlock = 4;
constexpr int kChecksumFrom = kModelBlock * kBlockSize;  // first covered header byte

using Head = std::array<std::uint8_t, kHeadSize>;

struct Field
{
    std::string name;
    int size = 0;  // bytes: 1, 2 or 4 in a valid layout
};

struct Group
{
    std::string name;
    std::vector<Field> fields;
};

// One model's groups, in record order.
using Layout = std::vector<Group>;

// Values of a layout's fields: one list per group, one value per field.
using Values = std::vector<std::vector<std::int32_t>>;

// Whether a layout fits the format: every field 1, 2 or 4 bytes, and each
// group's fields within its 128-byte record.  error gets the first fault.
bool validateLayout(const Layout& layout, std::string* error);

// Bytes the format gives a layout: the head, the records and the checksum.
std::size_t imageSize(const Layout& layout);

std::int32_t readField(const std::uint8_t* at, int size);
void writeField(std::uint8_t* at, int size, std::int32_t value);

// A stored value cut towards zero to 32 bits; out of range saturates and
// NaN gives 0 (a bare cast would be undefined).
std::int32_t toInt32(double value);

// The text of one header block: its bytes up to the first zero, or all 32.
// The bytes are Latin-1; the caller turns them into its own strings.
std::string blockText(const Head& head, int block);

// Sum of the covered bytes modulo 256: blocks 3 to 5 and the records.
std::uint8_t coveredSum(const Head& head, const std::uint8_t* records, std::size_t recordBytes);
std::uint8_t checksumFor(std::uint8_t coveredSum);

// The head of a file's bytes; bytes the file does not have read as zero.
Head readHead(const std::uint8_t* data, std::size_t size);

// A file's records and checksum read with a (valid) layout.  Bytes the file
// does not have read as zero, as the cameras' own tools do.
struct Decoded
{
    Head head{};
    Values values;
    std::uint8_t checksum = 0;  // the stored byte
    bool checksumOk = false;
};
Decoded decode(const std::uint8_t* data, std::size_t size, const Layout& layout);

// The first imageSize(layout) bytes of a file: the head as given, a record
// per group (zero behind its last field) and a fresh checksum.  values must
// have the layout's shape; missing values are written as zero.
std::vector<std::uint8_t> encode(const Head& head, const Layout& layout, const Values& values);

}  // namespace configbin
