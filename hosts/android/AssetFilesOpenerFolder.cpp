/*
 * Opens any location as a folder of assets, without checking it.
 */
#include "bridge/AssetFilesOpener.h"
#include "engine/services/FolderAssetFiles.h"

std::unique_ptr<engine::AssetFiles> AssetFilesOpener::open(const std::string& location) {
    return std::make_unique<engine::FolderAssetFiles>(location);
}
