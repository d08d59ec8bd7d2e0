#include "hosts/desktop/DataDirectory.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

std::string DataDirectory::resolve(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    // The XDG rules: a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "velune-card").string();
    }
    if (const char* home = std::getenv("HOME"); home && home[0]) {
        return (std::filesystem::path(home) / ".local" / "share" / "velune-card").string();
    }
    // No home at all (a bare service account): the working directory.
    return "velune-card-data";
}

bool DataDirectory::ensureExists(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (std::filesystem::is_directory(path, ec)) return true;
    engine::log("data directory %s cannot be made: %s", path.c_str(), ec ? ec.message().c_str() : "not a folder");
    return false;
}
