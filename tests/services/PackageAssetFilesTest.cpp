// Assets read out of an app package (a zip whose assets/ folder holds them):
// stored and deflated entries unchanged, only what is under assets/, and a
// missing or damaged entry, or a package that is no zip, as one log line and
// an empty result while the other entries still read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>

#include "TempDirectory.h"
#include "backends/package/PackageAssetFiles.h"
#include "engine/base/Log.h"

namespace {

using engine::PackageAssetFiles;
using Bytes = std::vector<std::uint8_t>;

// One file to pack. The name is the full path inside the zip, including assets/. The two offsets
// let a test damage an exact byte of the packed result.
struct PackedEntry {
    std::string name;
    std::string data;
    bool deflate = false;
    std::size_t localOffset = 0;  // filled in by pack()
    // Where the entry's bytes begin, after the 30-byte local header and the name.
    std::size_t dataOffset = 0;
};

// Appends the low byte first, as zip fields are stored; bits above the sixteenth are dropped.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Overwrites four existing bytes in the same order as put32, without growing the buffer, so at + 4
// must not pass the end.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

std::string rawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits make a raw deflate stream with no zlib header or trailer, which is the
    // form a zip entry holds.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
    // complete. The string is then cut to the bytes really written.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A zip as `zip` writes one: local headers with the data, then the central
// directory and its end record. Offsets of each entry are noted for damage.
Bytes pack(std::vector<PackedEntry>& entries) {
    Bytes zip, directory;
    for (PackedEntry& e : entries) {
        const std::string stored = e.deflate ? rawDeflate(e.data) : e.data;
        // The checksum covers the original data, not the deflated bytes, so a reader can check it
        // only after inflating.
        const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        e.localOffset = zip.size();
        put32(zip, 0x04034b50);
        put16(zip, 20), put16(zip, 0), put16(zip, e.deflate ? 8 : 0), put16(zip, 0), put16(zip, 0);
        put32(zip, crc), put32(zip, uint32_t(stored.size())), put32(zip, uint32_t(e.data.size()));
        put16(zip, uint32_t(e.name.size())), put16(zip, 0);
        zip.insert(zip.end(), e.name.begin(), e.name.end());
        e.dataOffset = zip.size();
        zip.insert(zip.end(), stored.begin(), stored.end());

        // The fixed part of a directory record is 46 bytes. The packed size lies at offset 20, the
        // original size at 24, the name length at 28 and the local header's offset at 42;
        // directoryField() and the damage cases rely on these positions.
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, e.deflate ? 8 : 0);
        put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, uint32_t(stored.size())), put32(directory, uint32_t(e.data.size()));
        put16(directory, uint32_t(e.name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, uint32_t(e.localOffset));
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    // Taken before the directory is appended, since the end record has to point at its first byte.
    const std::size_t directoryOffset = zip.size();
    zip.insert(zip.end(), directory.begin(), directory.end());
    // This record is exactly 22 bytes because its trailing comment length is zero.
    // directoryField() finds it by counting back from the end.
    put32(zip, 0x06054b50);
    put16(zip, 0), put16(zip, 0), put16(zip, uint32_t(entries.size())), put16(zip, uint32_t(entries.size()));
    put32(zip, uint32_t(directory.size())), put32(zip, uint32_t(directoryOffset)), put16(zip, 0);
    return zip;
}

// Where the directory record of entry `index` keeps a field.
std::size_t directoryField(const Bytes& zip, std::size_t index, std::size_t field) {
    std::size_t at = zip.size() - 22;
    // Reads the directory's offset from the end record. Three bytes are enough for a package under
    // 16 MiB.
    at = std::size_t(zip[at + 16]) | std::size_t(zip[at + 17]) << 8 | std::size_t(zip[at + 18]) << 16;
    // Steps over a record as 46 bytes plus its name, which works because pack() writes no extra
    // fields or comments. The first name has 19 characters, so record 1 starts 65 bytes into the
    // directory.
    for (std::size_t i = 0; i < index; ++i) at += 46 + (zip[at + 28] | zip[at + 29] << 8);
    return at + field;
}

class PackageAssetFilesTest : public ::testing::Test {
protected:
    // Tests address these by index, so their order matters: 0 lies outside assets/, 1 is the only
    // deflated one, 2 contains a zero byte and so needs its length of 7 spelled out, and 3 is a
    // longer stored entry.
    std::vector<PackedEntry> entries{
        {"AndroidManifest.xml", "<manifest/>"},
        {"assets/csv/products_info.csv", "1,ギター,3\r\n2,ドラム,4\n" + std::string(300, 'x'), true},
        {"assets/Images/blob.png", std::string("\x89PNG\0\x01\xff", 7)},
        {"assets/Sounds/se_ok.mp3", std::string(1000, '\x5a')},
    };
    std::string write(const Bytes& zip) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Writing again replaces the earlier package.
        std::ofstream(dir.file("app.apk"), std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), zip.size());
        return dir.file("app.apk");
    }
    velune_test::TempDirectory dir;
};

TEST_F(PackageAssetFilesTest, ReadsStoredAndDeflatedAssetsUnchangedAndOnlyThoseUnderAssets) {
    Bytes zip = pack(entries);
    // Capturing starts before the package is opened, so the line logged on opening is counted. The
    // reads and the failed exists() calls must add none.
    engine::LogCapture log;
    PackageAssetFiles files(write(zip));
    ASSERT_TRUE(files.isOpen());
    EXPECT_EQ(files.readText("csv/products_info.csv"), entries[1].data);
    EXPECT_EQ(files.readBytes("Images/blob.png"), Bytes(entries[2].data.begin(), entries[2].data.end()));
    EXPECT_EQ(files.readBytes("Sounds/se_ok.mp3").size(), 1000u);
    EXPECT_TRUE(files.exists("Images/blob.png"));
    EXPECT_FALSE(files.exists("AndroidManifest.xml"));
    // Asset paths are relative to assets/, so a path that repeats the folder does not match.
    EXPECT_FALSE(files.exists("assets/Images/blob.png"));
    EXPECT_EQ(files.fullPath("Images/blob.png"), dir.file("app.apk") + "!/assets/Images/blob.png");
    EXPECT_EQ(log.lines().size(), 1u);  // the package's own line
}

TEST_F(PackageAssetFilesTest, MissingOrDamagedEntryIsOneLineAndTheOthersStillRead) {
    struct Damage {
        const char* what;
        // Edits the packed bytes in place; the entries supply the offsets that pack() noted.
        std::function<void(Bytes&, const std::vector<PackedEntry>&)> apply;
        const char* asset;
        const char* line;
    };
    // Each case reaches a different check. Flipping one stored byte leaves the sizes right, so
    // only the checksum can tell. Eight 0xff bytes begin the deflate stream with a reserved block
    // type, which inflating rejects.
    const std::vector<Damage> cases{
        {"missing", [](Bytes&, const std::vector<PackedEntry>&) {}, "Images/none.png", "asset missing: Images/none.png"},
        {"a stored byte changed", [](Bytes& z, const std::vector<PackedEntry>& e) { z[e[2].dataOffset + 1] ^= 0x40; },
         "Images/blob.png", "asset damaged in the package: Images/blob.png (the wrong checksum)"},
        {"a deflate stream overwritten",
         [](Bytes& z, const std::vector<PackedEntry>& e) { std::fill_n(&z[e[1].dataOffset], 8, 0xff); },
         "csv/products_info.csv", "asset damaged in the package: csv/products_info.csv (a damaged deflate stream)"},
        {"local header offset past the end",
         [](Bytes& z, const std::vector<PackedEntry>&) { set32(z, directoryField(z, 3, 42), 0x7fffff00); },
         "Sounds/se_ok.mp3", "asset damaged in the package: Sounds/se_ok.mp3 (no local header)"},
        {"data size past the end",
         [](Bytes& z, const std::vector<PackedEntry>&) {
             // Both sizes change together, so they still agree as a stored entry's should, and
             // what is wrong is that about 16 MB cannot fit in this small package.
             set32(z, directoryField(z, 3, 20), 0x00ffffff), set32(z, directoryField(z, 3, 24), 0x00ffffff);
         },
         "Sounds/se_ok.mp3", "asset damaged in the package: Sounds/se_ok.mp3 (its data runs past the end of the package)"},
        {"a size beyond any asset", [](Bytes& z, const std::vector<PackedEntry>&) { set32(z, directoryField(z, 2, 24), 0xfffffff0); },
         "Images/blob.png", "asset damaged in the package: Images/blob.png (sizes out of range)"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Packed anew for each case, so damage does not carry over from the one before.
        Bytes zip = pack(entries);
        c.apply(zip, entries);
        PackageAssetFiles files(write(zip));
        ASSERT_TRUE(files.isOpen());
        // Starts after opening, so the package's own line stays out of the exact comparison below.
        // Opening succeeds in every case; the damage shows only when the entry is read.
        engine::LogCapture log;
        EXPECT_TRUE(files.readBytes(c.asset).empty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        // Another entry of the same package still reads.
        const bool otherIsCsv = std::string(c.asset) != "csv/products_info.csv";
        // Picks the CSV unless that is the damaged entry, and then the blob. Its 7 bytes also show
        // that readText() does not stop at a zero byte.
        EXPECT_EQ(files.readText(otherIsCsv ? "csv/products_info.csv" : "Images/blob.png").size(),
                  otherIsCsv ? entries[1].data.size() : 7u);
    }
}

TEST_F(PackageAssetFilesTest, PackageThatIsNoZipIsOneLineAndEveryAssetMissing) {
    // The last 30 bytes are the 22-byte end record and 8 bytes of the directory, so the cut case
    // loses both.
    const Bytes whole = pack(entries);
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"cut before its directory's end", Bytes(whole.begin(), whole.end() - 30)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::string path = write(bytes);
        engine::LogCapture log;
        PackageAssetFiles files(path);
        EXPECT_FALSE(files.isOpen());
        EXPECT_FALSE(files.exists("Images/blob.png"));
        EXPECT_TRUE(files.readBytes("Images/blob.png").empty());
        // One line comes from the failed opening and one from readBytes(); exists() answers false
        // without logging.
        ASSERT_EQ(log.lines().size(), 2u);
        // rfind with position 0 tests for a prefix. The reason after it differs between cases and
        // is left open.
        EXPECT_EQ(log.lines()[0].rfind("asset package " + path + " not read: ", 0), 0u) << log.lines()[0];
    }
    engine::LogCapture log;
    // A file that does not exist fails like a damaged one: not open, with one line.
    PackageAssetFiles absent(dir.file("none.apk"));
    EXPECT_FALSE(absent.isOpen());
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
