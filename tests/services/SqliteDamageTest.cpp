// A damaged settings file is salvaged: every row that can still be read goes
// into a fresh file, the damaged one is kept aside unchanged, the keys that
// could not be read are logged, and the game starts. Damage met only later,
// on a read, is salvaged the same way and the game goes on.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "TempDirectory.h"
#include "backends/sqlite/SqlitePageReader.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

constexpr int kSavedKeys = 300;
constexpr int kPageSize = 1024;  // the store's own pages

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string savedKey(int i) { return "SAVED_KEY_" + std::to_string(i); }
std::string savedValue(int i) { return std::to_string(i) + ":" + std::string(200, 'a'); }

// A healthy save of a few hundred rows, written and closed by the store itself.
void writeGoodSave(const std::string& path) {
    SqliteSettingsStore store(fs::path(path).parent_path().string());
    for (int i = 0; i < kSavedKeys; ++i) store.setString(savedKey(i), savedValue(i));
}

// The first page of a table or index, as the schema says.
int rootPage(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    int page = 0;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'").c_str(), -1, &read,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        page = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    sqlite3_close(db);
    return page;
}

// A healthy save, then `change` on its bytes (the table's root page given).
void damageSave(const std::string& path, const std::function<void(std::string& bytes, int rootStart)>& change) {
    writeGoodSave(path);
    const int root = rootPage(path, "settings");
    ASSERT_GT(root, 1);
    std::string bytes = readFile(path);
    change(bytes, (root - 1) * kPageSize);
    writeFile(path, bytes);
}

// The pages of the settings table's leaves (page type 13), in file order.
std::vector<int> tableLeafPages(const std::string& bytes) {
    std::vector<int> pages;
    for (int page = 2; page * kPageSize <= static_cast<int>(bytes.size()); ++page)
        if (bytes[(page - 1) * kPageSize] == 13) pages.push_back(page);
    return pages;
}

void damagePage(const std::string& path, const std::function<void(std::string& bytes, int pageStart)>& change) {
    writeGoodSave(path);
    std::string bytes = readFile(path);
    std::vector<int> leaves = tableLeafPages(bytes);
    ASSERT_GT(leaves.size(), 10u);
    change(bytes, (leaves[leaves.size() / 2] - 1) * kPageSize);
    writeFile(path, bytes);
}

std::vector<std::string> keptCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("settings.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Kinds of damage, how many of the saved rows must come through, and
// whether the key of every lost row can still be named (not when the pages
// of the key index are gone too).
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    int mustSurvive;
    bool lossesNamed = true;
    bool nothingLost = false;  // no key may be named as lost
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, EveryReadableRowIsCarriedIntoAFreshFileAndTheRestIsNamed) {
    velune_test::TempDirectory dir;
    std::string path = dir.file("settings.sqlite3");
    GetParam().make(path);
    std::string damagedBytes = readFile(path);
    int survived = 0;
    {
        engine::LogCapture log;
        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isDurable());
        EXPECT_TRUE(store.keepsProgress());
        ASSERT_TRUE(log.contains("is damaged")) << (log.lines().empty() ? "" : log.lines().front());
        for (int i = 0; i < kSavedKeys; ++i) {
            std::string value = store.getString(savedKey(i), "");
            if (value.empty()) {
                // A row that did not come through is named, unless nothing could be read at all.
                if (GetParam().mustSurvive == 0) continue;  // nothing could be read at all
                if (GetParam().lossesNamed) {
                    std::string named = " ";
            named += savedKey(i);
            EXPECT_TRUE(log.contains(named)) << savedKey(i) << " was lost without a word";
                } else {
                    EXPECT_TRUE(log.contains("unreachable")) << savedKey(i) << " was lost without a word";
                }
                continue;
            }
            EXPECT_EQ(value, savedValue(i));
            ++survived;
        }
        EXPECT_GE(survived, GetParam().mustSurvive);
        // What the game tells the player: a loss when a row did not come through.
        EXPECT_EQ(store.lossesToDamage(), survived < kSavedKeys ? 1 : 0);
        if (GetParam().nothingLost) {
            EXPECT_FALSE(log.contains("lost")) << log.lines().front();
        }
        store.setInt("SAVED_KEY_CURRENT_MONEY", 300);
    }
    auto kept = keptCopies(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readFile(kept[0]) == damagedBytes) << "the kept copy differs from the damaged file";

    engine::LogCapture log;
    SqliteSettingsStore reopened(dir.path());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(reopened.getInt("SAVED_KEY_CURRENT_MONEY", 0), 300);
    int survivedAgain = 0;
    for (int i = 0; i < kSavedKeys; ++i) survivedAgain += reopened.getString(savedKey(i), "") == savedValue(i);
    EXPECT_EQ(survivedAgain, survived);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedSave,
    ::testing::Values(
        Damage{"NotADatabase", [](const std::string& path) { writeFile(path, std::string(8192, '#')); }, 0},
        Damage{"EmptyFile", [](const std::string& path) { writeFile(path, ""); }, 0},
        // The header, the first page, the table's root page: SQLite reaches
        // no row, every leaf is intact and is read page by page.
        Damage{"HeaderWiped",
               [](const std::string& path) {
                   damageSave(path, [](std::string& b, int) { std::fill(b.begin(), b.begin() + 100, '\0'); });
               },
               kSavedKeys},
        Damage{"HeaderMagicByteFlipped",
               [](const std::string& path) { damageSave(path, [](std::string& b, int) { b[3] ^= 0x20; }); },
               kSavedKeys},
        Damage{"HeaderPageSizeChanged",
               [](const std::string& path) { damageSave(path, [](std::string& b, int) { b[16] = 0x7f; }); },
               kSavedKeys},
        Damage{"HeaderReadVersionChanged",
               [](const std::string& path) { damageSave(path, [](std::string& b, int) { b[19] = 9; }); },
               kSavedKeys},
        Damage{"FirstPageZeroed",
               [](const std::string& path) {
                   damageSave(path, [](std::string& b, int) { std::fill(b.begin(), b.begin() + kPageSize, '\0'); });
               },
               kSavedKeys},
        Damage{"RootPageTypeFlipped",
               [](const std::string& path) { damageSave(path, [](std::string& b, int root) { b[root] ^= 0x10; }); },
               kSavedKeys},
        Damage{"RootPageZeroed",
               [](const std::string& path) {
                   damageSave(path, [](std::string& b, int root) {
                       std::fill(b.begin() + root, b.begin() + root + kPageSize, '\0');
                   });
               },
               kSavedKeys},
        // One flipped byte in a leaf's count of fragmented free bytes: the
        // check complains, every row still reads.
        Damage{"FreeSpaceCountFlipped",
               [](const std::string& path) {
                   damagePage(path, [](std::string& bytes, int page) { bytes[page + 7] ^= 0x10; });
               },
               kSavedKeys},
        // A key changed in the key index only: a quick check misses it, and
        // the key could be neither read nor written through the index.
        Damage{"KeyIndexEntryChanged",
               [](const std::string& path) {
                   writeGoodSave(path);
                   std::string bytes = readFile(path);
                   for (int page = 2; page * kPageSize <= static_cast<int>(bytes.size()); ++page) {
                       if (bytes[(page - 1) * kPageSize] != 10) continue;  // an index leaf
                       auto at = bytes.find("SAVED_KEY_1", (page - 1) * kPageSize);
                       ASSERT_LT(at, static_cast<std::size_t>(page * kPageSize));
                       bytes[at + 10] = '~';
                       break;
                   }
                   writeFile(path, bytes);
               },
               kSavedKeys, true, true},
        // The last cell of a table leaf dropped (its cell count one less): the
        // row is gone, its index entry is not, and names the key lost.
        Damage{"IndexEntryOutlivedItsRow",
               [](const std::string& path) {
                   damagePage(path, [](std::string& bytes, int page) {
                       auto cells = static_cast<std::uint16_t>(std::uint8_t(bytes[page + 3]) << 8 |
                                                               std::uint8_t(bytes[page + 4]));
                       --cells;
                       bytes[page + 3] = char(cells >> 8);
                       bytes[page + 4] = char(cells & 0xff);
                   });
               },
               kSavedKeys - 1},
        // Row ids three apart, and two leaves overwritten: the table scans
        // stop at the first and the last; the rows between are found by
        // trying each row id, past the ids no row has.
        Damage{"TwoLeavesOverwrittenAmongRowIdGaps",
               [](const std::string& path) {
                   writeGoodSave(path);
                   runSql(path, "UPDATE settings SET rowid = -rowid; UPDATE settings SET rowid = -rowid * 3");
                   std::string bytes = readFile(path);
                   std::vector<int> leaves = tableLeafPages(bytes);
                   ASSERT_GT(leaves.size(), 10u);
                   for (std::size_t at : {leaves.size() / 4, leaves.size() * 3 / 4})
                       std::fill(bytes.begin() + (leaves[at] - 1) * kPageSize,
                                 bytes.begin() + leaves[at] * kPageSize, '\xff');
                   writeFile(path, bytes);
               },
               kSavedKeys - 20},
        Damage{"LeafPageOverwritten",
               [](const std::string& path) {
                   damagePage(path, [](std::string& bytes, int page) {
                       std::fill(bytes.begin() + page, bytes.begin() + page + kPageSize, '\xff');
                   });
               },
               kSavedKeys - 10},
        Damage{"TruncatedToHalf",
               [](const std::string& path) {
                   writeGoodSave(path);
                   fs::resize_file(path, fs::file_size(path) / 2 / kPageSize * kPageSize);
               },
               kSavedKeys / 4, false},
        Damage{"ForeignTable",
               [](const std::string& path) { runSql(path, "CREATE TABLE settings(name, data, extra);"); }, 0}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedSaveCompanions, LogFilesMoveWithTheDamagedFile) {
    velune_test::TempDirectory dir;
    std::string path = dir.file("settings.sqlite3");
    writeFile(path, std::string(8192, '#'));  // SQLite itself drops the log of a file under one page
    writeFile(path + "-wal", "stale log");
    {
        engine::LogCapture log;
        SqliteSettingsStore store(dir.path());
        store.setInt("SAVED_KEY_CURRENT_MONEY", 1);
    }
    auto kept = keptCopies(dir.path());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(readFile(kept[0] + "-wal"), "stale log");  // the log keeps the file's new name
    EXPECT_FALSE(fs::exists(path + "-wal") && readFile(path + "-wal") == "stale log");
    EXPECT_EQ(SqliteSettingsStore(dir.path()).getInt("SAVED_KEY_CURRENT_MONEY", 0), 1);
}

// A kill between moving the damaged file aside and renaming the fresh one.
TEST(DamagedSaveCompanions, AnInterruptedSalvageIsCompletedAtTheNextStart) {
    velune_test::TempDirectory dir;
    writeGoodSave(dir.file("settings.sqlite3"));
    fs::rename(dir.file("settings.sqlite3"), dir.file("settings.sqlite3.salvage"));
    engine::LogCapture log;
    SqliteSettingsStore store(dir.path());
    EXPECT_TRUE(log.contains("salvage was interrupted"));
    EXPECT_EQ(store.getString(savedKey(7), ""), savedValue(7));
    EXPECT_FALSE(fs::exists(dir.file("settings.sqlite3.salvage")));
}

// Damage that appears while the game runs: the read that meets it salvages
// the file, and play goes on with every row that can be read.
TEST(DamagedSaveCompanions, DamageMetOnAReadIsSalvagedAndPlayGoesOn) {
    velune_test::TempDirectory dir;
    std::string path = dir.file("settings.sqlite3");
    writeGoodSave(path);
    SqliteSettingsStore store(dir.path());
    ASSERT_EQ(store.getString(savedKey(0), ""), savedValue(0));

    std::string bytes = readFile(path);
    std::vector<int> leaves = tableLeafPages(bytes);
    ASSERT_GT(leaves.size(), 10u);
    int damaged = leaves[leaves.size() / 2];
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp((damaged - 1) * kPageSize);
        file << std::string(kPageSize, '\xff');
    }
    // Another client's write makes the store read the file again.
    runSql(path, "PRAGMA user_version=7");

    engine::LogCapture log;
    int survived = 0;
    for (int i = 0; i < kSavedKeys; ++i) {
        std::string value = store.getString(savedKey(i), "");
        if (value.empty()) {
            std::string named = " ";
            named += savedKey(i);
            EXPECT_TRUE(log.contains(named)) << savedKey(i) << " was lost without a word";
            continue;
        }
        EXPECT_EQ(value, savedValue(i));
        ++survived;
    }
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_GE(survived, kSavedKeys - 10);
    EXPECT_LT(survived, kSavedKeys);
    ASSERT_TRUE(store.isDurable());
    store.setInt("SAVED_KEY_CURRENT_MONEY", 55);
    EXPECT_EQ(keptCopies(dir.path()).size(), 1u);
    EXPECT_EQ(SqliteSettingsStore(dir.path()).getInt("SAVED_KEY_CURRENT_MONEY", 0), 55);
}

}  // namespace

namespace {

// Another save's write-ahead log beside this save (a copied folder, a
// restored backup): never replayed. It is kept aside, the save is left as it
// was, and a line says so. The store's own log, left by a kill, is replayed
// (the durability tests kill it at every moment).
TEST(ForeignLog, ALogOfAnotherSaveIsSetAsideAndNeverReplayed) {
    velune_test::TempDirectory dir;
    const std::string path = dir.file("settings.sqlite3");
    writeGoodSave(path);
    const std::string saveBytes = readFile(path);

    // The other save: its own identity, 31 rows, all still in its log.
    velune_test::TempDirectory other;
    const std::string otherPath = other.file("settings.sqlite3");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(otherPath.c_str(), &db), SQLITE_OK);
        std::string sql =
            "PRAGMA page_size=1024; PRAGMA application_id=77; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value);";
        for (int i = 0; i < 31; ++i) sql += "INSERT INTO settings VALUES('OTHER_KEY_" + std::to_string(i) + "', 1);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    const std::string foreignLog = readFile(otherPath + "-wal");
    ASSERT_GT(foreignLog.size(), 1024u);
    writeFile(path + "-wal", foreignLog);

    {
        engine::LogCapture log;
        SqliteSettingsStore store(dir.path());
        EXPECT_TRUE(log.contains("belongs to another save")) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_TRUE(store.keepsProgress());
        int read = 0;
        for (int i = 0; i < kSavedKeys; ++i) read += store.getString(savedKey(i), "") == savedValue(i);
        EXPECT_EQ(read, kSavedKeys);
        EXPECT_FALSE(store.contains("OTHER_KEY_0"));
    }
    EXPECT_TRUE(readFile(path) == saveBytes) << "the save was changed";
    EXPECT_TRUE(keptCopies(dir.path()).empty()) << "the save is no damage";
    std::vector<std::string> keptLogs;
    for (auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("settings.sqlite3-wal.foreign-", 0) == 0)
            keptLogs.push_back(entry.path().string());
    ASSERT_EQ(keptLogs.size(), 1u);
    EXPECT_TRUE(readFile(keptLogs[0]) == foreignLog) << "the other save's log was not kept as it was";
}

}  // namespace

namespace {

// The page reader on bytes damaged anywhere reads nothing outside the file
// (the sanitizer pass holds it to that); bytes damaged in the table's leaves
// give no key the save never had (the index names each key a second time).
TEST(PageReader, DamagedBytesGiveOnlyKeysTheSaveHad) {
    velune_test::TempDirectory dir;
    const std::string path = dir.file("settings.sqlite3");
    writeGoodSave(path);
    const std::string good = readFile(path);
    const std::vector<int> leaves = tableLeafPages(good);
    std::mt19937 random(2024);
    for (int round = 0; round < 80; ++round) {
        const bool anywhere = round % 2;
        std::string bytes = good;
        std::uniform_int_distribution<std::size_t> anyByte(0, bytes.size() - 1);
        std::uniform_int_distribution<std::size_t> anyLeaf(0, leaves.size() - 1);
        std::uniform_int_distribution<int> inPage(0, kPageSize - 1);
        for (int flips = 0; flips < 1 + round * 10; ++flips) {
            const std::size_t at = anywhere ? anyByte(random)
                                            : std::size_t((leaves[anyLeaf(random)] - 1) * kPageSize + inPage(random));
            bytes[at] = char(random());
        }
        writeFile(path, bytes);
        const engine::SqlitePageReader pages = engine::SqlitePageReader::read(path);
        if (anywhere) continue;
        for (const auto& row : pages.rows()) {
            const bool saved = row.key.rfind("SAVED_KEY_", 0) == 0 && row.key.size() <= 13 &&
                               row.key.size() > 10 &&
                               row.key.find_first_not_of("0123456789", 10) == std::string::npos &&
                               std::stoi(row.key.substr(10)) < kSavedKeys;
            ASSERT_TRUE(saved) << "round " << round << " gave a key never saved";
        }
    }
}

}  // namespace

namespace {

// The damaged file's -wal cannot be moved aside (here a mount point, which
// neither rename nor unlink can touch): the fresh file must not take the
// save's name, or that log would be replayed into it. The damaged file stays
// where it was and play goes on in memory with what was read.
TEST(DamagedSaveCompanions, ALogThatCannotBeMovedKeepsTheDamagedFileInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a mount namespace";
    velune_test::TempDirectory dir;
    const std::string path = dir.file("settings.sqlite3");
    writeGoodSave(path);
    {
        // Every value written again, in the log only.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 'from the log'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string bytes = readFile(path);
    bytes[3] ^= 0x20;  // the header's magic: SQLite reads nothing, the pages are intact
    writeFile(path, bytes);
    struct Report {
        int setUp = 0, durable = -1, valuesRead = 0, fileKept = 0, nothingAside = 0;
    } report;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string log = path + "-wal";
        report.setUp = ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount(log.c_str(), log.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (report.setUp) {
            engine::LogCapture capture;
            SqliteSettingsStore store(dir.path());
            report.durable = store.isDurable();
            for (int i = 0; i < kSavedKeys; ++i) report.valuesRead += store.getString(savedKey(i), "") == savedValue(i);
            report.fileKept = readFile(path) == bytes;
            report.nothingAside = keptCopies(dir.path()).empty();
        }
        ::_exit(::write(fds[1], &report, sizeof report) == sizeof report ? 0 : 3);
    }
    ::close(fds[1]);
    ASSERT_EQ(::read(fds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    if (!report.setUp) GTEST_SKIP() << "this machine cannot make a mount point";
    EXPECT_EQ(report.durable, 0);
    EXPECT_EQ(report.valuesRead, kSavedKeys);
    EXPECT_EQ(report.fileKept, 1) << "the damaged file left its place";
    EXPECT_EQ(report.nothingAside, 1);
}

}  // namespace
