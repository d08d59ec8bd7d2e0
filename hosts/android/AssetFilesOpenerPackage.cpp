#include <filesystem>

#include "backends/package/PackageAssetFiles.h"
#include "bridge/AssetFilesOpener.h"
#include "engine/services/FolderAssetFiles.h"

// A file is the app package; anything else is a folder of assets.
std::unique_ptr<engine::AssetFiles> AssetFilesOpener::open(const std::string& location) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(location, ec)) return std::make_unique<engine::PackageAssetFiles>(location);
    return std::make_unique<engine::FolderAssetFiles>(location);
}
