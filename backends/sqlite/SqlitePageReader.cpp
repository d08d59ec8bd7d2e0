/*
 * Recovers two-column rows from a SQLite database file by scanning its raw bytes page by page,
 * without walking the trees, so a broken parent page does not hide the rows of a leaf. read()
 * loads the file, chooses the page sizes to try and keeps the best result; for each size
 * readWithPageSize() finds the cells, PageFile gathers their payloads and twoColumns() decodes
 * them. A malformed cell is skipped and the scan goes on. Rows are checked against the index
 * entries last, once both have been gathered from the whole file.
 */
#include "backends/sqlite/SqlitePageReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace engine {
namespace {

constexpr std::uint8_t kTableLeaf = 13;
constexpr std::uint8_t kIndexLeaf = 10;
constexpr std::uint8_t kIndexInterior = 2;  // its cells hold index entries too
constexpr char kMagic[] = "SQLite format 3";
// Page sizes tried, ours first, when the header's cannot be trusted.
constexpr int kPageSizes[] = {1024, 4096, 512, 2048, 8192, 16384, 32768, 65536};

// Checks no bounds: the caller must know that `bytes` bytes (at most 4) lie inside `b` from `at`.
std::uint32_t bigEndian(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | std::uint8_t(b[at + std::size_t(i)]);
    return v;
}

// A varint at `at` that must end before `end`; nothing when it runs past.
std::optional<std::uint64_t> varint(const std::string& b, std::size_t& at, std::size_t end) {
    std::uint64_t v = 0;
    // Eight bytes give 7 bits each, high bits first, and a ninth gives all 8, which makes 64. The
    // bytes 0x81 0x01 read as 1 << 7 | 1 = 129.
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const std::uint8_t byte = std::uint8_t(b[at++]);
        if (i == 8) return v << 8 | byte;
        v = v << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) return v;
    }
    return v;
}

// The bytes of a column of serial type `type`, or nothing for a type no
// record uses.
std::optional<std::size_t> columnBytes(std::uint64_t type) {
    // Types 8 and 9 stand for the constants 0 and 1, so like null (0) they take no bytes in the
    // record body.
    static constexpr std::size_t kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type <= 9) return kIntegerBytes[type];
    if (type == 10 || type == 11) return std::nullopt;
    // From 12 up, even types are blobs and odd ones texts, with the length folded in: 17 is a text
    // of (17 - 13) / 2 = 2 bytes, 16 a blob of 2.
    return std::size_t((type - (type % 2 ? 13 : 12)) / 2);
}

// Reads without checking bounds; twoColumns() has already made sure that `bytes` bytes remain at
// `at`.
SqlitePageReader::Value columnValue(const std::string& b, std::size_t at, std::uint64_t type, std::size_t bytes) {
    if (type == 0) return std::monostate{};
    if (type == 8) return std::int64_t(0);
    if (type == 9) return std::int64_t(1);
    if (type == 7) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 8; ++i) bits = bits << 8 | std::uint8_t(b[at + i]);
        double real;
        std::memcpy(&real, &bits, sizeof real);
        return real;
    }
    if (type <= 6) {
        std::uint64_t raw = 0;
        for (std::size_t i = 0; i < bytes; ++i) raw = raw << 8 | std::uint8_t(b[at + i]);
        const int unused = 64 - int(bytes) * 8;  // sign-extend from the top stored bit
        // A single byte 0xFF gives raw 255 and unused 56; shifted up and back down it becomes -1.
        // With 8 bytes nothing is unused and the value is taken as it is.
        return unused > 0 ? std::int64_t(raw << unused) >> unused : std::int64_t(raw);
    }
    std::string data = b.substr(at, bytes);
    if (type % 2) return data;
    return SqlitePageReader::Blob{std::move(data)};
}

// The two columns of a record, or nothing unless it is exactly two of which
// the first is a text.
struct Record {
    SqlitePageReader::Value first;
    SqlitePageReader::Value second;
};

std::optional<Record> twoColumns(const std::string& payload) {
    std::size_t at = 0;
    auto headerSize = varint(payload, at, payload.size());
    // The stored header size counts its own varint, so a size smaller than what was just read is
    // damage.
    if (!headerSize || *headerSize > payload.size() || *headerSize < at) return std::nullopt;
    const std::size_t headerEnd = std::size_t(*headerSize);
    std::uint64_t types[2];
    for (std::uint64_t& type : types) {
        auto t = varint(payload, at, headerEnd);
        if (!t) return std::nullopt;
        type = *t;
    }
    // The header must end right after the second type, which rejects records of one or three
    // columns. A header of 3, 17, 1 describes a 2-byte text and a 1-byte integer, so that payload
    // must be 3 + 2 + 1 = 6 bytes long.
    if (at != headerEnd || types[0] < 13 || types[0] % 2 == 0) return std::nullopt;
    std::size_t data = headerEnd;
    Record record;
    SqlitePageReader::Value* values[2] = {&record.first, &record.second};
    for (int i = 0; i < 2; ++i) {
        auto bytes = columnBytes(types[i]);
        // `data` never passes the payload's end, so the subtraction cannot wrap, even for a huge
        // length from a damaged type.
        if (!bytes || *bytes > payload.size() - data) return std::nullopt;
        *values[i] = columnValue(payload, data, types[i], *bytes);
        data += *bytes;
    }
    // Bytes left over mean the header does not describe this payload.
    if (data != payload.size()) return std::nullopt;
    return record;
}

// Page arithmetic over the file's bytes. It keeps a reference, so the string must outlive it.
// Pages count from 1, and a partial page at the end of the file is not counted.
class PageFile {
public:
    PageFile(const std::string& bytes, int pageSize, int reserved)
        : b_(bytes), pageSize_(std::size_t(pageSize)), usable_(std::size_t(pageSize - reserved)),
          pages_(bytes.size() / std::size_t(pageSize)) {}

    std::size_t pages() const { return pages_; }
    std::size_t start(std::size_t page) const { return (page - 1) * pageSize_; }
    // Page 1 starts with the 100-byte file header, so its own page header comes after that; cell
    // offsets still count from the start of the page.
    std::size_t headerAt(std::size_t page) const { return start(page) + (page == 1 ? 100 : 0); }

    // The payload of a cell whose local part begins at `at` (in its page),
    // following overflow pages; nothing when anything runs out of bounds.
    std::optional<std::string> payload(std::size_t page, std::size_t at, std::uint64_t size, bool indexLeaf) const {
        const std::size_t u = usable_;
        // With 1024 usable bytes a table leaf keeps up to 989 payload bytes locally and an index
        // page up to 230; `indexLeaf` is also true for interior index pages, which share that
        // limit.
        const std::size_t maxLocal = indexLeaf ? (u - 12) * 64 / 255 - 23 : u - 35;
        const std::size_t minLocal = (u - 12) * 32 / 255 - 23;
        const std::size_t pageEnd = start(page) + usable_;
        // No payload can be larger than the file, so a damaged size is refused before anything is
        // allocated for it.
        if (size > std::uint64_t(pages_) * u + u) return std::nullopt;
        std::size_t local = std::size_t(size);
        if (size > maxLocal) {
            // Chooses the local part so that the overflow pages fill up exactly, if it fits. With
            // 1024 usable bytes in a table leaf, size 2000 gives 103 + 1897 % 1020 = 980 local and
            // one full overflow page of 1020; size 1100 gives 1100, over 989, so only 103 stay
            // local.
            const std::size_t k = minLocal + (std::size_t(size) - minLocal) % (u - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at > pageEnd || local > pageEnd - at) return std::nullopt;
        std::string out = b_.substr(at, local);
        if (local == size) return out;
        if (4 > pageEnd - at - local) return std::nullopt;
        std::size_t next = bigEndian(b_, at + local, 4);
        for (std::size_t hops = 0; out.size() < size; ++hops) {
            // The hop limit ends a chain that damage has bent into a circle.
            if (next < 1 || next > pages_ || hops > pages_) return std::nullopt;
            // An overflow page begins with the 4-byte number of the next one, which leaves u - 4
            // bytes for data.
            const std::size_t from = start(next);
            const std::size_t take = std::min<std::size_t>(u - 4, std::size_t(size) - out.size());
            out.append(b_, from + 4, take);
            next = bigEndian(b_, from, 4);
        }
        return out;
    }

    // Pages the header's free list names (empty when the header is damaged).
    std::set<std::size_t> freePages() const {
        std::set<std::size_t> free;
        if (b_.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) return free;
        std::size_t trunk = bigEndian(b_, 32, 4);
        for (std::size_t hops = 0; trunk >= 1 && trunk <= pages_ && hops <= pages_; ++hops) {
            // A trunk page seen before means the list loops.
            if (!free.insert(trunk).second) break;
            const std::size_t at = start(trunk);
            // A trunk page holds the next trunk's number, a leaf count and then the leaf numbers;
            // the count is capped at what fits in the page, so a damaged one cannot lead the loop
            // past it.
            const std::size_t leaves = std::min<std::size_t>(bigEndian(b_, at + 4, 4), (usable_ - 8) / 4);
            for (std::size_t i = 0; i < leaves; ++i) free.insert(bigEndian(b_, at + 8 + 4 * i, 4));
            trunk = bigEndian(b_, at, 4);
        }
        return free;
    }

private:
    const std::string& b_;
    std::size_t pageSize_;
    std::size_t usable_;
    std::size_t pages_;
};

}  // namespace

SqlitePageReader SqlitePageReader::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SqlitePageReader best;
    // A file that is missing or shorter than the smallest page size gives an empty result.
    if (bytes.size() < 512) return best;
    const bool headerSound = bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) == 0;
    int written = int(bigEndian(bytes, 16, 2));
    // The two-byte field cannot hold 65536, so the format stores 1 for it.
    if (written == 1) written = 65536;
    const int reserved = headerSound ? std::uint8_t(bytes[20]) : 0;
    const bool writtenSound = written >= 512 && written <= 65536 && (written & (written - 1)) == 0;
    for (int size : kPageSizes) {
        if (headerSound && writtenSound && size != written) continue;  // the header's own size
        // Keeps more than 480 usable bytes per page, so the local size formulas in payload()
        // cannot go below zero.
        if (reserved >= size - 480) continue;
        SqlitePageReader candidate;
        candidate.readWithPageSize(bytes, size, reserved);
        // Strictly more rows are needed to win, so on a tie the size earlier in kPageSizes stays.
        // A candidate with index keys but no rows is taken only while best.pageSize_ is still 0.
        if (candidate.rows_.size() > best.rows_.size() ||
            (best.pageSize_ == 0 && !candidate.indexKeys_.empty()))
            best = std::move(candidate);
    }
    return best;
}

void SqlitePageReader::readWithPageSize(const std::string& bytes, int pageSize, int reserved) {
    pageSize_ = pageSize;
    const PageFile file(bytes, pageSize, reserved);
    const std::set<std::size_t> free = file.freePages();
    std::set<std::string> keys;
    const std::size_t usable = std::size_t(pageSize - reserved);
    for (std::size_t page = 1; page <= file.pages(); ++page) {
        // Free pages may still hold old cells, which would bring deleted rows back.
        if (free.count(page)) continue;
        const std::size_t header = file.headerAt(page);
        const std::uint8_t type = std::uint8_t(bytes[header]);
        if (type != kTableLeaf && type != kIndexLeaf && type != kIndexInterior) continue;
        const bool index = type != kTableLeaf;
        const std::size_t headerBytes = type == kIndexInterior ? 12 : 8;
        const std::size_t pageStart = file.start(page);
        const std::size_t pageEnd = pageStart + usable;
        const std::size_t cells = bigEndian(bytes, header + 3, 2);
        // A cell count whose pointer array would not fit in the page is damage, so the whole page
        // is skipped.
        if (header + headerBytes + 2 * cells > pageEnd) continue;
        for (std::size_t cell = 0; cell < cells; ++cell) {
            std::size_t at = pageStart + bigEndian(bytes, header + headerBytes + 2 * cell, 2);
            // A cell must lie behind the pointer array and inside the usable part of the page.
            if (at < header + headerBytes + 2 * cells || at >= pageEnd) continue;
            if (type == kIndexInterior) at += 4;  // the left child's page number
            auto size = varint(bytes, at, pageEnd);
            if (!size) continue;
            std::optional<std::uint64_t> rowId;
            // Only table cells carry a row id between the size and the payload; an index record
            // has it as its second column.
            if (type == kTableLeaf && !(rowId = varint(bytes, at, pageEnd))) continue;
            auto payload = file.payload(page, at, *size, index);
            if (!payload) continue;
            auto record = twoColumns(*payload);
            if (!record) continue;
            std::string key = std::get<std::string>(record->first);
            if (index) {
                if (auto* id = std::get_if<std::int64_t>(&record->second)) indexKeys_[*id] = std::move(key);
                continue;
            }
            // When a key turns up twice, the copy found first in page order is kept.
            if (keys.insert(key).second)
                rows_.push_back({std::int64_t(*rowId), std::move(key), std::move(record->second)});
        }
    }
    // The index holds every key a second time: a row whose index entry names
    // another key, or whose key the index does not know, has a damaged key or
    // row id (the key the index names then counts as lost). Without any index
    // leaf nothing can be checked.
    if (indexKeys_.empty()) return;
    std::set<std::string> indexed;
    for (const auto& [rowId, key] : indexKeys_) indexed.insert(key);
    std::erase_if(rows_, [&](const Row& row) {
        auto named = indexKeys_.find(row.rowId);
        // If the index has 7 as "b", row 7 with key "a" is dropped. A row 9 with key "a" that the
        // index lacks under 9 stays as long as "a" is indexed under some other id.
        return named != indexKeys_.end() ? named->second != row.key : !indexed.count(row.key);
    });
}

}  // namespace engine
