#pragma once
// Reads a save written by the program, with SQLite's own API as any client
// would (scenario tests).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace desktop_test {

class SavedStore {
public:
    explicit SavedStore(const std::string& databasePath);
    ~SavedStore();
    SavedStore(const SavedStore&) = delete;
    SavedStore& operator=(const SavedStore&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The value when it is stored as INTEGER.
    std::optional<std::int64_t> integer(const std::string& key) const;
    // The value when it is stored as TEXT.
    std::optional<std::string> text(const std::string& key) const;
    // Every row, the value as text with its storage class in front ("i:5", "t:abc").
    std::map<std::string, std::string> everything() const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace desktop_test
