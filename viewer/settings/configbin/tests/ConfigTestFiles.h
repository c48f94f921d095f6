/*
 * Loads the layout description and the card fixtures for the tests, from paths given in
 * environment variables. Nothing here reports a failure: a missing variable or file ends as an
 * empty result, so the tests have to assert on what they get.
 */
#pragma once

#include "ConfigLayout.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The shipped layout description and the fixture folder, named by the
// test's environment.
namespace ConfigTestFiles {

inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string env(const char* name)
{
    // A std::string must not be built from the null that getenv returns for an unset variable.
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline configbin::LayoutFile shippedLayouts()
{
    configbin::LayoutFile file;
    const std::string text = readAll(env("HMX_CONFIG_LAYOUT"));
    configbin::parseLayoutFile(text.data(), text.size(), file, nullptr);
    return file;
}

inline std::vector<std::uint8_t> fixture(const std::string& model)
{
    const std::string bytes = readAll(env("HMX_CONFIG_FIXTURES") + "/" + model + ".bin");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace ConfigTestFiles
