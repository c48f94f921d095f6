// Reads every input as a card's config.bin with each model's layout of the
// shipped configStr.json, writes it back and reads that again: the rewrite
// must carry a valid checksum, the same head and the same values.
#include "ConfigBin.h"
#include "ConfigLayout.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

configbin::LayoutFile layouts;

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
        for (int block : {configbin::kFirmwareBlock, configbin::kModelBlock, configbin::kPasswordBlock})
            if (configbin::blockText(read.head, block).size() > configbin::kBlockSize)
                std::abort();
        const std::vector<std::uint8_t> image = configbin::encode(read.head, model.layout, read.values);
        if (image.size() != configbin::imageSize(model.layout))
            std::abort();
        const configbin::Decoded again = configbin::decode(image.data(), image.size(), model.layout);
        if (!again.checksumOk || again.head != read.head || again.values != read.values)
            std::abort();
    }
    return 0;
}
