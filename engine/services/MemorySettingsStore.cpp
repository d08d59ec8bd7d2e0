/*
 * Holds settings in a map whose values are either an integer or a string. A read gives the default
 * when the key is missing or holds the other type; a write replaces the value whatever its type
 * was. Single sets and batches raise the write count, while remove() does not.
 */
#include "engine/services/MemorySettingsStore.h"

namespace engine {

std::int64_t MemorySettingsStore::getInt(std::string_view key, std::int64_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion takes place: a key set to the string "5" gives the default here, though
    // contains() answers true for it.
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
    return defaultValue;
}

std::string MemorySettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

void MemorySettingsStore::setInt(std::string_view key, std::int64_t value) {
    ++writeCount_;
    values_.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    ++writeCount_;
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemorySettingsStore::contains(std::string_view key) { return values_.find(key) != values_.end(); }

void MemorySettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemorySettingsStore::apply(const SettingsBatch& batch) {
    // Counted once however many entries the batch has, even none.
    ++writeCount_;
    for (const SettingsBatch::Entry& entry : batch.entries()) {
        // Entries apply in order, so the last one for a key wins. An entry that holds neither an
        // integer nor a string removes its key, and a key that is not there is skipped.
        if (auto* i = std::get_if<std::int64_t>(&entry.value))
            values_.insert_or_assign(entry.key, *i);
        else if (auto* s = std::get_if<std::string>(&entry.value))
            values_.insert_or_assign(entry.key, *s);
        else if (auto it = values_.find(entry.key); it != values_.end())
            values_.erase(it);
    }
    return true;
}

}  // namespace engine
