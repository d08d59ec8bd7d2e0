/*
 * Reads a zip from its end: the constructor opens the file and has readDirectory() find the end
 * record and fill the entry map, after which read() looks a name up, checks its record, fetches
 * the data, inflates it if needed and verifies the checksum. File contents are fetched through
 * readAt(), which holds each request to the size taken at opening. A failure while opening leaves
 * no descriptor and no entries.
 */
#include "backends/package/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kLongestComment = 0xffff;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncrypted = 1;
// No asset of ours comes near this; a damaged header claiming more is refused
// before anything is allocated.
constexpr std::uint64_t kLargestEntry = 256u << 20;

// Built byte by byte, so neither alignment nor the host's byte order matters: 0x50 0x4b gives
// 0x4b50.
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    // Each byte is widened before its shift; as a signed int, a top byte of 0x80 or more would not
    // fit after << 24.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool inflateRaw(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    z_stream z{};
    // Negative window bits make zlib expect a bare deflate stream, as zip entries carry no zlib
    // header or trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    // Both tests are needed: a stream that ends early has a smaller total_out, and one that would
    // produce more than `out` holds never reaches Z_STREAM_END.
    const bool whole = result == Z_STREAM_END && z.total_out == out.size();
    inflateEnd(&z);
    return whole;
}

}  // namespace

ZipArchive::ZipArchive(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("cannot open: ") + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = "not a regular file";
    } else {
        fileSize_ = static_cast<std::uint64_t>(info.st_size);
        // Success keeps the descriptor open for read(). Every other path falls through to the
        // cleanup, which also drops entries gathered before the damage was met.
        if (readDirectory()) return;
    }
    ::close(fd_);
    fd_ = -1;
    entries_.clear();
}

ZipArchive::~ZipArchive() {
    if (fd_ >= 0) ::close(fd_);
}

bool ZipArchive::readAt(std::uint64_t offset, void* out, std::size_t size) const {
    // Written as a subtraction because offset + size could wrap. With a file of 100 bytes, offset
    // 90 and size 20, 20 > 10 is refused.
    if (offset > fileSize_ || size > fileSize_ - offset) return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    while (size > 0) {
        const ssize_t got = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before the size recorded at opening, so it counts as a
        // failure, not a short read.
        if (got <= 0) return false;
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ZipArchive::readDirectory() {
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    if (fileSize_ < kEndOfDirectorySize) {
        error_ = "too short for a zip file";
        return false;
    }
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize_, kEndOfDirectorySize + kLongestComment);
    std::vector<std::uint8_t> tail(tailSize);
    if (!readAt(fileSize_ - tailSize, tail.data(), tail.size())) {
        error_ = "cannot read its end";
        return false;
    }
    const std::uint8_t* end = nullptr;
    // Searches backwards from the last place a whole record fits. The test comes before the
    // decrement, so index 0 is still tried: a 22-byte tail starts at 1 and checks only 0.
    for (std::size_t i = tail.size() - kEndOfDirectorySize + 1; i-- > 0;) {
        // The signature may also turn up inside the comment, so the record's comment length must
        // reach exactly to the end: in a tail of 100 bytes with a 10-byte comment, only 68 + 22 +
        // 10 fits.
        if (le32(&tail[i]) == kEndOfDirectory && i + kEndOfDirectorySize + le16(&tail[i + 20]) == tail.size()) {
            end = &tail[i];
            break;
        }
    }
    if (!end) {
        error_ = "no end of central directory (not a zip file)";
        return false;
    }
    const std::uint16_t count = le16(end + 10);
    const std::uint32_t directorySize = le32(end + 12);
    const std::uint32_t directoryOffset = le32(end + 16);
    // All ones in a field marks a value kept in the zip64 records instead.
    if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
        error_ = "a zip64 file, which is not read";
        return false;
    }
    std::vector<std::uint8_t> directory(directorySize);
    if (!readAt(directoryOffset, directory.data(), directory.size())) {
        error_ = "its central directory lies outside the file";
        return false;
    }
    std::size_t at = 0;
    for (std::uint16_t n = 0; n < count; ++n) {
        // The size test comes first, so the signature and the fixed fields are read inside the
        // buffer.
        if (at + kDirectoryEntrySize > directory.size() || le32(&directory[at]) != kDirectoryEntry) {
            error_ = "damaged central directory at entry " + std::to_string(n);
            return false;
        }
        const std::uint8_t* h = &directory[at];
        const std::size_t nameLength = le16(h + 28), extraLength = le16(h + 30), commentLength = le16(h + 32);
        // Records vary in length: one at 0 with a 10-byte name and 4 extra bytes puts the next at
        // 60.
        const std::size_t next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (next > directory.size()) {
            error_ = "damaged central directory at entry " + std::to_string(n);
            return false;
        }
        Entry entry;
        entry.flags = le16(h + 8);
        entry.method = le16(h + 10);
        entry.crc = le32(h + 16);
        entry.compressedSize = le32(h + 20);
        entry.size = le32(h + 24);
        entry.localHeaderOffset = le32(h + 42);
        // The name is not zero-terminated, hence the explicit length. For a duplicate name emplace
        // keeps the first record.
        entries_.emplace(std::string(reinterpret_cast<const char*>(h + kDirectoryEntrySize), nameLength), entry);
        at = next;
    }
    return true;
}

bool ZipArchive::contains(std::string_view name) const { return entries_.count(std::string(name)) != 0; }

std::optional<std::vector<std::uint8_t>> ZipArchive::read(std::string_view name, std::string& why) const {
    const auto found = entries_.find(std::string(name));
    if (found == entries_.end()) {
        why = "not in the package";
        return std::nullopt;
    }
    const Entry& e = found->second;
    if (e.flags & kEncrypted) {
        why = "encrypted";
        return std::nullopt;
    }
    if (e.method != kStored && e.method != kDeflated) {
        why = "compressed with method " + std::to_string(e.method);
        return std::nullopt;
    }
    // Stored data is handed out as it is, so its two sizes must agree.
    if (e.size > kLargestEntry || e.compressedSize > kLargestEntry ||
        (e.method == kStored && e.compressedSize != e.size)) {
        why = "sizes out of range";
        return std::nullopt;
    }
    std::uint8_t local[kLocalHeaderSize];
    if (!readAt(e.localHeaderOffset, local, sizeof local) || le32(local) != kLocalHeader) {
        why = "no local header";
        return std::nullopt;
    }
    // The local header's extra field may differ from the directory's (an
    // aligned package pads it).
    const std::uint64_t dataOffset = e.localHeaderOffset + kLocalHeaderSize + le16(local + 26) + le16(local + 28);
    std::vector<std::uint8_t> stored(e.compressedSize);
    if (!readAt(dataOffset, stored.data(), stored.size())) {
        why = "its data runs past the end of the package";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (e.method == kStored) {
        bytes = std::move(stored);
    } else if (e.size > 0) {
        bytes.resize(e.size);
        if (!inflateRaw(stored, bytes)) {
            why = "a damaged deflate stream";
            return std::nullopt;
        }
    }
    // The checksum covers the unpacked bytes and is compared with the directory's value. A
    // deflated entry of size 0 skips inflation and passes only if its recorded checksum is 0.
    const auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    if (crc != e.crc) {
        why = "the wrong checksum";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
