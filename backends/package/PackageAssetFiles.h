#pragma once
// Assets read out of the app package (an APK, or any zip laid out as one):
// the asset "Images/x.png" is the entry "assets/Images/x.png". A missing or
// damaged entry is one log line and an empty result, as a missing file is
// for a folder; a package that does not open is one line at the start and
// every asset missing.
#include <string>

#include "backends/package/ZipArchive.h"
#include "engine/services/AssetFiles.h"

namespace engine {

class PackageAssetFiles : public AssetFiles {
public:
    explicit PackageAssetFiles(std::string packagePath);

    std::string readText(std::string_view path) override;
    std::vector<std::uint8_t> readBytes(std::string_view path) override;
    bool exists(std::string_view path) override;
    // "package.apk!/assets/path": there is no file of that name on disk.
    std::string fullPath(std::string_view path) override;

    bool isOpen() const { return archive_.isOpen(); }

private:
    std::string packagePath_;
    ZipArchive archive_;
};

}  // namespace engine
