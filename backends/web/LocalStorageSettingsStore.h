#pragma once
// The settings store of the browser build: every key and value in one
// JSON object under one local-storage item ("velune-card.settings"), integers
// as JSON numbers and texts as JSON strings (the typed value column of the
// desktop's SQLite table, so a save moves between the two). Each set writes
// the whole object before it returns, so a reload or a closed tab keeps it;
// a batch is one write, all or nothing. When local storage is missing or full
// the values live on in memory for this page only (logged once).
#include "engine/services/SettingsStore.h"

namespace engine {

class LocalStorageSettingsStore : public SettingsStore {
public:
    static constexpr const char* kItemName = "velune-card.settings";

    // Reads the saved object (a damaged one is logged and kept aside under
    // "<item>.damaged", and the store starts empty).
    LocalStorageSettingsStore();

    std::int64_t getInt(std::string_view key, std::int64_t defaultValue) override;
    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setInt(std::string_view key, std::int64_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool contains(std::string_view key) override;
    void remove(std::string_view key) override;
    bool apply(const SettingsBatch& batch) override;
    void flush() override {}
    bool keepsProgress() override { return durable_; }

private:
    // Writes the object; on failure it stays in memory and the store says so once.
    bool write();

    bool durable_ = true;
};

}  // namespace engine
