#pragma once
// Settings store in memory: the test double, and the default before a host
// installs the durable one.
#include <map>
#include <string>
#include <variant>

#include "engine/services/SettingsStore.h"

namespace engine {

class MemorySettingsStore : public SettingsStore {
public:
    std::int64_t getInt(std::string_view key, std::int64_t defaultValue) override;
    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setInt(std::string_view key, std::int64_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool contains(std::string_view key) override;
    void remove(std::string_view key) override;
    // One write, like a transaction of the durable store.
    bool apply(const SettingsBatch& batch) override;
    void flush() override { ++flushCount_; }

    int writeCount() const { return writeCount_; }
    int flushCount() const { return flushCount_; }
    size_t size() const { return values_.size(); }

private:
    std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> values_;
    int writeCount_ = 0;
    int flushCount_ = 0;
};

}  // namespace engine
