// Reads every input as a card's config.bin with each model's layout of the
// shipped configStr.json, writes it back and reads that again: the rewrite
// must carry a valid checksum, the same head and the same values.  The
// read's own checksum verdict is checked against the bytes themselves, and
// a file that passes it with its records as the layout fills them must
// come back byte for byte.
#include "ConfigBin.h"
#include "ConfigLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

configbin::LayoutFile layouts;

// Whether every record's bytes behind its last field are zero, as a
// rewrite leaves them.
bool fillsRecords(const std::uint8_t* data, const configbin::Layout& layout)
{
    for (std::size_t g = 0; g < layout.size(); ++g) {
        int used = 0;
        for (const configbin::Field& f : layout[g].fields)
            used += f.size;
        const std::uint8_t* record = data + configbin::kHeadSize + g * configbin::kRecordSize;
        for (int i = used; i < configbin::kRecordSize; ++i)
            if (record[i] != 0)
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::ifstream in(HMX_CONFIG_LAYOUT, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!configbin::parseLayoutFile(text.data(), text.size(), layouts, &error) || layouts.models.empty()) {
        std::fprintf(stderr, "fuzz_config: %s: %s\n", HMX_CONFIG_LAYOUT, error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const configbin::ModelLayout& model : layouts.models) {
        const configbin::Decoded read = configbin::decode(data, size, model.layout);
        // Blocks 3 to 5, the records and the checksum byte add up to 0;
        // bytes the file lacks count as 0.
        const std::size_t covered = configbin::imageSize(model.layout);
        unsigned sum = 0;
        for (std::size_t i = configbin::kChecksumFrom; i < covered && i < size; ++i)
            sum += data[i];
        if (read.checksumOk != (std::uint8_t(sum) == 0))
            std::abort();
        for (int block : {configbin::kFirmwareBlock, configbin::kModelBlock, configbin::kPasswordBlock})
            if (configbin::blockText(read.head, block).size() > configbin::kBlockSize)
                std::abort();
        const std::vector<std::uint8_t> image = configbin::encode(read.head, model.layout, read.values);
        if (image.size() != configbin::imageSize(model.layout))
            std::abort();
        const configbin::Decoded again = configbin::decode(image.data(), image.size(), model.layout);
        if (!again.checksumOk || again.head != read.head || again.values != read.values)
            std::abort();
        if (read.checksumOk && size >= image.size()
            && std::equal(image.begin(), image.end(), data) != fillsRecords(data, model.layout))
            std::abort();
    }
    return 0;
}
