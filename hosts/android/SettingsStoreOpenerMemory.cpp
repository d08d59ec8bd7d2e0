/*
 * Opens a settings store that lives in memory, so progress ends with the process; dataDirectory is
 * only named in the log.
 */
#include "bridge/SettingsStoreOpener.h"
#include "engine/base/Log.h"
#include "engine/services/MemorySettingsStore.h"

std::unique_ptr<engine::SettingsStore> SettingsStoreOpener::open(const std::string& dataDirectory) {
    engine::log("this build has no durable settings store; progress for %s lives in memory only",
                dataDirectory.c_str());
    return std::make_unique<engine::MemorySettingsStore>();
}
