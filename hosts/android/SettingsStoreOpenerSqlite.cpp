/*
 * Opens the SQLite settings store, handing it the data directory unchanged.
 */
#include "backends/sqlite/SqliteSettingsStore.h"
#include "bridge/SettingsStoreOpener.h"

std::unique_ptr<engine::SettingsStore> SettingsStoreOpener::open(const std::string& dataDirectory) {
    return std::make_unique<engine::SqliteSettingsStore>(dataDirectory);
}
