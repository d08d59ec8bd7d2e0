// A damaged settings file is moved aside unchanged, logged, and replaced by a
// fresh one, so the game starts; a good file that is only busy is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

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

// A healthy save of a few dozen pages, in the layout the store writes.
void writeGoodSave(const std::string& path) {
    std::string sql = "CREATE TABLE settings(key TEXT PRIMARY KEY, value);";
    for (int i = 0; i < 300; ++i)
        sql += "INSERT INTO settings VALUES('SAVED_KEY_" + std::to_string(i) + "', '" + std::string(200, 'a') + "');";
    runSql(path, sql);
}

std::vector<std::string> keptCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("settings.sqlite3.damaged-", 0) == 0) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsKeptAsideAndAFreshStoreIsUsed) {
    velune_test::TempDirectory dir;
    std::string path = dir.file("settings.sqlite3");
    GetParam().make(path);
    std::string damagedBytes = readFile(path);
    {
        engine::LogCapture log;
        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isDurable());
        EXPECT_TRUE(log.contains("is damaged")) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(store.getInt("SAVED_KEY_0", -1), -1);
        store.setInt("SAVED_KEY_CURRENT_MONEY", 300);
    }
    auto kept = keptCopies(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readFile(kept[0]) == damagedBytes) << "the kept copy differs from the damaged file";

    engine::LogCapture log;
    SqliteSettingsStore reopened(dir.path());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(reopened.getInt("SAVED_KEY_CURRENT_MONEY", 0), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedSave,
    ::testing::Values(
        Damage{"NotADatabase", [](const std::string& path) { writeFile(path, std::string(8192, '#')); }},
        Damage{"HeaderWiped",
               [](const std::string& path) {
                   writeGoodSave(path);
                   std::string bytes = readFile(path);
                   std::fill(bytes.begin(), bytes.begin() + 100, '\0');
                   writeFile(path, bytes);
               }},
        Damage{"PagesOverwritten",
               [](const std::string& path) {
                   writeGoodSave(path);
                   std::string bytes = readFile(path);
                   std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xff');
                   writeFile(path, bytes);
               }},
        Damage{"Truncated",
               [](const std::string& path) {
                   writeGoodSave(path);
                   fs::resize_file(path, fs::file_size(path) / 2);
               }},
        Damage{"ForeignTable",
               [](const std::string& path) { runSql(path, "CREATE TABLE settings(name, data, extra);"); }}),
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

TEST(DamagedSaveCompanions, ABusyGoodFileIsNeverMovedAside) {
    velune_test::TempDirectory dir;
    std::string path = dir.file("settings.sqlite3");
    writeGoodSave(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        SqliteSettingsStore store(dir.path());
        EXPECT_FALSE(store.isDurable());
        EXPECT_FALSE(log.contains("damaged"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(keptCopies(dir.path()).empty());
    EXPECT_EQ(SqliteSettingsStore(dir.path()).getString("SAVED_KEY_299", ""), std::string(200, 'a'));
}

}  // namespace
