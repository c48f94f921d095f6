// Reads every input as the model layout description configStr.json.  A
// file that is taken must hold only layouts that fit the format, each named
// once, and every one of them must carry a card's bytes through a read and
// a rewrite unchanged.
#include "ConfigBin.h"
#include "ConfigLayout.h"

#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    configbin::LayoutFile file;
    std::string error;
    if (!configbin::parseLayoutFile(reinterpret_cast<const char*>(data), size, file, &error)) {
        if (error.empty() || !file.models.empty())
            std::abort();
        return 0;
    }
    std::set<std::string> names;
    for (const configbin::ModelLayout& model : file.models) {
        if (!names.insert(model.model).second || file.find(model.model) != &model.layout)
            std::abort();
        if (!configbin::validateLayout(model.layout, &error))
            std::abort();
        // A card of this model filled with a running byte pattern.
        std::vector<std::uint8_t> card(configbin::imageSize(model.layout));
        for (std::size_t i = 0; i < card.size(); ++i)
            card[i] = std::uint8_t(i * 37 + 11);
        const configbin::Decoded read = configbin::decode(card.data(), card.size(), model.layout);
        const std::vector<std::uint8_t> image = configbin::encode(read.head, model.layout, read.values);
        const configbin::Decoded again = configbin::decode(image.data(), image.size(), model.layout);
        if (image.size() != card.size() || !again.checksumOk || again.values != read.values)
            std::abort();
    }
    return 0;
}
