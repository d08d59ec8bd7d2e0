#pragma once
// Assets from a small fixture folder where it has the file, otherwise from
// the shipped content: tests choose the master rows, pictures stay real.
#include <string>
#include <utility>

#include "engine/services/FolderAssetFiles.h"

namespace testsupport {

class LayeredAssetFiles : public engine::AssetFiles {
public:
    LayeredAssetFiles(std::string overlay, std::string base) : overlay_(std::move(overlay)), base_(std::move(base)) {}

    std::string readText(std::string_view path) override { return pick(path).readText(path); }
    std::vector<std::uint8_t> readBytes(std::string_view path) override { return pick(path).readBytes(path); }
    bool exists(std::string_view path) override { return overlay_.exists(path) || base_.exists(path); }
    std::string fullPath(std::string_view path) override { return pick(path).fullPath(path); }

private:
    engine::FolderAssetFiles& pick(std::string_view path) { return overlay_.exists(path) ? overlay_ : base_; }

    engine::FolderAssetFiles overlay_;
    engine::FolderAssetFiles base_;
};

}  // namespace testsupport
