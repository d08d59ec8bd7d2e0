#pragma once
// Opens the app's assets where the host says they are. The build picks the
// implementation: a folder, or also the app package itself (a file laid out
// as an APK, whose assets/ folder holds them) when that backend is part of
// the library.
#include <memory>
#include <string>

#include "engine/services/AssetFiles.h"

class AssetFilesOpener {
public:
    static std::unique_ptr<engine::AssetFiles> open(const std::string& location);
};
