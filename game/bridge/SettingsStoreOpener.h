#pragma once
// Opens the settings store that lives in a data directory. The build picks
// the implementation: the durable SQLite store when that backend is part of
// the library, otherwise one in memory (which says so in the log).
#include <memory>
#include <string>

#include "engine/services/SettingsStore.h"

class SettingsStoreOpener {
public:
    static std::unique_ptr<engine::SettingsStore> open(const std::string& dataDirectory);
};
