/*
 * Converts between the bytes of config.bin and lists of field values, with a Layout telling where
 * each field lies. decode pads a short file with zeros, reads the records through readField and
 * tests the checksum; encode lays values out through writeField and computes a new checksum. Both
 * advance their offset by the same rule, so a field is written back where it was read. The layout
 * should have passed validateLayout first. No state is kept between calls.
 */
#include "ConfigBin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace configbin {

bool validateLayout(const Layout& layout, std::string* error)
{
    for (const Group& group : layout) {
        int used = 0;
        for (const Field& field : group.fields) {
            if (field.size != 1 && field.size != 2 && field.size != 4) {
                if (error)
                    *error = "group \"" + group.name + "\": field \"" + field.name + "\" has size "
                        + std::to_string(field.size) + " (1, 2 or 4)";
                return false;
            }
            used += field.size;
            // Exactly 128 bytes still pass: 32 fields of 4 bytes fit, a 33rd makes 132 and fails.
            if (used > kRecordSize) {
                if (error)
                    *error = "group \"" + group.name + "\": fields take more than "
                        + std::to_string(kRecordSize) + " bytes";
                return false;
            }
        }
    }
    return true;
}

std::size_t imageSize(const Layout& layout)
{
    return kHeadSize + static_cast<std::size_t>(kRecordSize) * layout.size() + 1;
}

std::int32_t readField(const std::uint8_t* at, int size)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < size; ++i)
        raw |= std::uint32_t(at[i]) << (8 * i);
    // Only the highest byte carries the sign.
    const int unused = 32 - 8 * size;
    // Extends the sign of short fields: the single byte 0xFE has bit 7 set, so raw becomes
    // 0xFFFFFFFE, which is -2. With 4 bytes the shift by 32 would be undefined, hence the test of
    // unused first.
    if (unused > 0 && (raw & (std::uint32_t(1) << (8 * size - 1))))
        raw |= ~std::uint32_t(0) << (8 * size);
    std::int32_t value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void writeField(std::uint8_t* at, int size, std::int32_t value)
{
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    // Only the low bytes are kept, without an error: 300 in a 1-byte field is stored as 44.
    for (int i = 0; i < size; ++i)
        at[i] = std::uint8_t(raw >> (8 * i));
}

std::int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Both limits are tested before the cast, so the cast sees only values that fit; -3.9 becomes
    // -3.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);  // truncates towards zero
}

std::string blockText(const Head& head, int block)
{
    // block counts from 0 and must stay below 5; block 4 begins at byte 128.
    const auto* begin = head.data() + block * kBlockSize;
    const auto* end = std::find(begin, begin + kBlockSize, std::uint8_t(0));
    return std::string(begin, end);
}

std::uint8_t coveredSum(const Head& head, const std::uint8_t* records, std::size_t recordBytes)
{
    unsigned sum = 0;
    for (int i = kChecksumFrom; i < kHeadSize; ++i)
        sum += head[i];
    for (std::size_t i = 0; i < recordBytes; ++i)
        sum += records[i];
    // Keeps the low byte only. Even if the unsigned total wrapped, the result would hold, since
    // its range is a multiple of 256.
    return std::uint8_t(sum);
}

std::uint8_t checksumFor(std::uint8_t sum)
{
    // A sum of 48 gives 208, and together they make 256. A sum of 0 gives 256, which narrows to 0.
    return std::uint8_t(256 - unsigned(sum));
}

Head readHead(const std::uint8_t* data, std::size_t size)
{
    Head head{};
    std::memcpy(head.data(), data, std::min<std::size_t>(size, kHeadSize));
    return head;
}

Decoded decode(const std::uint8_t* data, std::size_t size, const Layout& layout)
{
    Decoded out;
    out.head = readHead(data, size);
    // The covered bytes as the file gives them, zero where it ends early.
    std::vector<std::uint8_t> records(static_cast<std::size_t>(kRecordSize) * layout.size() + 1, 0);
    if (size > kHeadSize)
        std::memcpy(records.data(), data + kHeadSize, std::min(size - kHeadSize, records.size()));
    out.values.reserve(layout.size());
    for (std::size_t g = 0; g < layout.size(); ++g) {
        const std::uint8_t* record = records.data() + g * kRecordSize;
        std::vector<std::int32_t> values;
        values.reserve(layout[g].fields.size());
        int offset = 0;
        for (const Field& field : layout[g].fields) {
            // A layout that skipped validation still never reads past its record.
            if (field.size <= 0 || field.size > 4 || offset + field.size > kRecordSize) {
                // The placeholder keeps one value per field, so indexes still match the layout.
                // The offset stays put, just as encode leaves it when it skips such a field.
                values.push_back(0);
                continue;
            }
            values.push_back(readField(record + offset, field.size));
            offset += field.size;
        }
        out.values.push_back(std::move(values));
    }
    // The extra last byte is the checksum's place, so it is left out of the sum and added
    // separately below.
    const std::size_t recordBytes = records.size() - 1;
    out.checksum = records[recordBytes];
    const std::uint8_t sum = coveredSum(out.head, records.data(), recordBytes);
    // The cast back to a byte does the modulo. An empty input is all zeros here, so it passes too.
    out.checksumOk = std::uint8_t(sum + out.checksum) == 0;
    return out;
}

std::vector<std::uint8_t> encode(const Head& head, const Layout& layout, const Values& values)
{
    std::vector<std::uint8_t> image(imageSize(layout), 0);
    std::memcpy(image.data(), head.data(), kHeadSize);
    for (std::size_t g = 0; g < layout.size(); ++g) {
        std::uint8_t* record = image.data() + kHeadSize + g * kRecordSize;
        int offset = 0;
        for (std::size_t f = 0; f < layout[g].fields.size(); ++f) {
            const int size = layout[g].fields[f].size;
            if (size <= 0 || size > 4 || offset + size > kRecordSize)
                continue;
            const std::int32_t v = g < values.size() && f < values[g].size() ? values[g][f] : 0;
            writeField(record + offset, size, v);
            offset += size;
        }
    }
    const std::size_t recordBytes = static_cast<std::size_t>(kRecordSize) * layout.size();
    // Must follow the loop, because it sums the finished records; the checksum byte itself lies
    // outside recordBytes.
    image.back() = checksumFor(coveredSum(head, image.data() + kHeadSize, recordBytes));
    return image;
}

}  // namespace configbin
