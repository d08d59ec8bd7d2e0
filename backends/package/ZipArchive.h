#pragma once
// A zip file opened for reading, as an app package (APK) is one: its central
// directory read once, then any entry read by name, from any thread at once
// (reads are positioned, the directory never changes). Entries stored or
// deflated; each entry's CRC is checked. Zip64 and encrypted entries are not
// read (an app package's assets need neither).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class ZipArchive {
public:
    // Opens the file and reads its directory; on failure isOpen() is false
    // and error() says why.
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    std::size_t entryCount() const { return entries_.size(); }
    bool contains(std::string_view name) const;

    // The entry's bytes; nothing, with `why` set, when the entry is missing
    // or damaged (out of the file, a bad header, a bad deflate stream, the
    // wrong CRC or size).
    std::optional<std::vector<std::uint8_t>> read(std::string_view name, std::string& why) const;

private:
    struct Entry {
        std::uint16_t method = 0;
        std::uint16_t flags = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localHeaderOffset = 0;
    };
    bool readAt(std::uint64_t offset, void* out, std::size_t size) const;
    bool readDirectory();

    int fd_ = -1;
    std::uint64_t fileSize_ = 0;
    std::string error_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
