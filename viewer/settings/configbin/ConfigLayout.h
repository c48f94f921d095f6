#pragma once

#include "ConfigBin.h"

#include <cstddef>
#include <string>
#include <vector>

// The model layout description configStr.json, without Qt:
//
//   { "<model text of header block 3>": { "<group>": [ {"name": "...", "type": 1|2|4}, ... ], ... }, ... }
//
// The whole file is checked when it is read: a model that is not an
// object, a group that is not an array, a field that is not an object, a
// "name" that is not a string, a "type" that is not 1, 2 or 4, a group whose
// fields take more than 128 bytes or a model named twice makes the file
// broken, and no card is read with it.
namespace configbin {

struct ModelLayout
{
    std::string model;  // exact key: same bytes, case matters
    Layout layout;
};

struct LayoutFile
{
    std::vector<ModelLayout> models;  // file order

    // The layout of a model, or null when the file does not name it.
    const Layout* find(const std::string& model) const;
};

// Larger files are refused as broken: the description is a few kilobytes.
constexpr std::size_t kMaxLayoutFileSize = 4 * 1024 * 1024;

// Parses and checks the file's bytes; on failure out is left as it was and
// error says what is wrong and where.
bool parseLayoutFile(const char* text, std::size_t size, LayoutFile& out, std::string* error);

}  // namespace configbin
