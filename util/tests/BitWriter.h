// Builds bit strings for hand-made parameter sets and headers in tests.
#ifndef HMX_TEST_BIT_WRITER_H
#define HMX_TEST_BIT_WRITER_H

#include <cstdint>
#include <vector>

// Appends values most significant bit first to a growing byte vector. Fixed-width fields and
// Exp-Golomb codes all go through bit(), which opens a zeroed byte whenever the bit count reaches
// a multiple of eight, so unwritten low bits stay 0. The writers return the object so that calls
// chain.
class BitWriter {
public:
    BitWriter &bits(int n, uint64_t value)
    {
        for (int i = n - 1; i >= 0; i--)
            bit((value >> i) & 1);
        return *this;
    }
    BitWriter &bit(uint32_t b)
    {
        if (m_used % 8 == 0)
            m_bytes.push_back(0);
        if (b)
            m_bytes.back() |= static_cast<uint8_t>(0x80 >> (m_used % 8));
        m_used++;
        return *this;
    }
    BitWriter &ue(uint32_t value)
    {
        // Widened so that 0xFFFFFFFF + 1 does not wrap. Value 3 gives v = 4 and n = 2: two zeros,
        // then 100.
        uint64_t v = static_cast<uint64_t>(value) + 1;
        int n = 0;
        while ((v >> n) > 1)
            n++;
        bits(n, 0);
        return bits(n + 1, v);
    }
    BitWriter &se(int32_t value)
    {
        return ue(value > 0 ? static_cast<uint32_t>(2 * value - 1) : static_cast<uint32_t>(-2 * value));
    }
    // rbsp_trailing_bits: a 1, then zeros to the byte boundary.
    BitWriter &trailing()
    {
        bit(1);
        while (m_used % 8)
            bit(0);
        return *this;
    }
    const std::vector<uint8_t> &bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_used = 0;
};

// Inserts emulation-prevention bytes as an encoder does.
inline std::vector<uint8_t> AddEmulationPrevention(const std::vector<uint8_t> &rbsp, int *added)
{
    std::vector<uint8_t> out;
    int zeros = 0;
    *added = 0;
    for (uint8_t b : rbsp) {
        // After two zeros, 00 to 03 needs a 3 before it: 00 00 01 becomes 00 00 03 01.
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            (*added)++;
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    return out;
}

#endif
