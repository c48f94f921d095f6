#pragma once

// The key and vector the map page is stored under, as hex text.  They
// protect nothing (the page is our own and holds no secret); they are
// settings ("mapPageKey", "mapPageIv") with these values unless the store
// says otherwise, and the build enciphers the page with the same values.
namespace MapPageKey {

constexpr const char* kKeySetting = "mapPageKey";
constexpr const char* kIvSetting = "mapPageIv";
constexpr const char* kDefaultKey = "e7d0914f54649a19f99775cf654947b0";
constexpr const char* kDefaultIv = "b9b975f9b95812fe53347e2c6a475057";

}  // namespace MapPageKey
