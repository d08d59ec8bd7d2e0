/*
 * Maps asset paths to files under a root folder and reads them whole. Both readers go through
 * fullPath() and openAsset(), and log the path as it was asked for when the file cannot be opened.
 * An empty file gives the same empty result without the log line, so exists() is the way to tell
 * the two apart.
 */
#include "engine/services/FolderAssetFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Opens a regular file only: a folder opens as a stream too, and reads as empty.
bool openAsset(const std::string& fullPath, std::ifstream& in) {
    // With an error code the check reports a failure as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) return false;
    in.open(fullPath, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

FolderAssetFiles::FolderAssetFiles(std::string root) : root_(std::move(root)) {}

std::string FolderAssetFiles::fullPath(std::string_view path) {
    // Root "data" and path "a.png" give "data/a.png"; "data/" gives the same. Returning early for
    // an empty root also keeps back() below valid.
    if (root_.empty()) return std::string(path);
    if (!path.empty() && path.front() == '/') return std::string(path);
    std::string full = root_;
    if (full.back() != '/') full += '/';
    full += path;
    return full;
}

bool FolderAssetFiles::exists(std::string_view path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath(path), ec);
}

std::vector<std::uint8_t> FolderAssetFiles::readBytes(std::string_view path) {
    std::ifstream in;
    if (!openAsset(fullPath(path), in)) {
        log("asset missing: %.*s", static_cast<int>(path.size()), path.data());
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FolderAssetFiles::readText(std::string_view path) {
    std::ifstream in;
    if (!openAsset(fullPath(path), in)) {
        log("asset missing: %.*s", static_cast<int>(path.size()), path.data());
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine
