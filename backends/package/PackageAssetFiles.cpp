/*
 * Maps each asset path to an entry name and answers it from one archive, opened in the constructor
 * and kept for the object's life. Text reads go through the byte reads, so both fail with the same
 * log line.
 */
#include "backends/package/PackageAssetFiles.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::string_view kAssetFolder = "assets/";

std::string entryName(std::string_view path) {
    std::string name(kAssetFolder);
    name += path;
    return name;
}

}  // namespace

// The parameter is moved from first, so the archive must open the member; this relies on
// packagePath_ being declared before archive_.
PackageAssetFiles::PackageAssetFiles(std::string packagePath)
    : packagePath_(std::move(packagePath)), archive_(packagePath_) {
    if (archive_.isOpen())
        log("assets read from the package %s (%zu entries)", packagePath_.c_str(), archive_.entryCount());
    else
        log("asset package %s not read: %s; every asset is missing", packagePath_.c_str(), archive_.error().c_str());
}

std::string PackageAssetFiles::fullPath(std::string_view path) { return packagePath_ + "!/" + entryName(path); }

bool PackageAssetFiles::exists(std::string_view path) { return archive_.contains(entryName(path)); }

std::vector<std::uint8_t> PackageAssetFiles::readBytes(std::string_view path) {
    std::string why;
    auto bytes = archive_.read(entryName(path), why);
    if (bytes) return std::move(*bytes);
    if (archive_.contains(entryName(path)))
        log("asset damaged in the package: %.*s (%s)", static_cast<int>(path.size()), path.data(), why.c_str());
    else
        log("asset missing: %.*s", static_cast<int>(path.size()), path.data());
    // An entry of zero bytes gives the same empty result without a log line; exists() tells the
    // two apart.
    return {};
}

std::string PackageAssetFiles::readText(std::string_view path) {
    std::vector<std::uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine
