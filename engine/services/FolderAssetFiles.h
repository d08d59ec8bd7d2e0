/*
 * Joins a fixed root with each requested path and reads from disk on every call; nothing is
 * cached, so a changed file is seen at the next read.
 */
#pragma once
// Assets read from a folder on disk.
#include <string>

#include "engine/services/AssetFiles.h"

namespace engine {

class FolderAssetFiles : public AssetFiles {
public:
    explicit FolderAssetFiles(std::string root);

    std::string readText(std::string_view path) override;
    std::vector<std::uint8_t> readBytes(std::string_view path) override;
    bool exists(std::string_view path) override;
    std::string fullPath(std::string_view path) override;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

}  // namespace engine
