#pragma once
// Read-only access to the app's assets (a folder on desktop). A missing asset
// is one log line and an empty result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetFiles {
public:
    virtual ~AssetFiles() = default;

    virtual std::string readText(std::string_view path) = 0;
    virtual std::vector<std::uint8_t> readBytes(std::string_view path) = 0;
    virtual bool exists(std::string_view path) = 0;
    // The full path of an asset on disk (the asset root joined with path).
    virtual std::string fullPath(std::string_view path) = 0;
};

}  // namespace engine
