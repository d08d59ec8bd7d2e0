#pragma once
// Several settings changes that belong together (money and the record of
// what it paid for), applied by SettingsStore::apply all at once or not at
// all, so a process killed in between leaves either every change or none.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsBatch {
public:
    struct Removal {};
    struct Entry {
        std::string key;
        std::variant<std::int64_t, std::string, Removal> value;
    };

    SettingsBatch& setInt(std::string_view key, std::int64_t value) {
        entries_.push_back({std::string(key), value});
        return *this;
    }
    SettingsBatch& setString(std::string_view key, std::string_view value) {
        entries_.push_back({std::string(key), std::string(value)});
        return *this;
    }
    SettingsBatch& remove(std::string_view key) {
        entries_.push_back({std::string(key), Removal{}});
        return *this;
    }

    // In the order they were added; a later change of a key wins.
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
