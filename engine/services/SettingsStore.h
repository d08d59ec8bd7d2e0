#pragma once
// The key-value settings store that holds all progress: integers and texts
// under string keys. Every set is durable when it returns.
//
// Type rule: a key holds either an integer or a text. getInt on a text value
// gives the default; getString on an integer value gives the default. A set
// replaces the value and its type.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/SettingsBatch.h"

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::int64_t getInt(std::string_view key, std::int64_t defaultValue) = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setInt(std::string_view key, std::int64_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool contains(std::string_view key) = 0;
    virtual void remove(std::string_view key) = 0;
    // Every change of the batch in one transaction: all are durable when it
    // returns true; on false (logged) none was made.
    virtual bool apply(const SettingsBatch& batch) = 0;
    // Every set is already durable; flush exists for callers that ask for it.
    virtual void flush() = 0;

    // False when what is set no longer reaches lasting storage (the save
    // cannot be written): the values live on in memory for this run only.
    virtual bool keepsProgress() { return true; }
    // A quiet moment (the app goes to the background, the scene changes): the
    // store may settle what was written into its lasting form now, without
    // making the caller wait.
    virtual void checkpointSoon() {}
    // How many times saved values were found damaged and some could not be
    // read back (each salvage that lost something counts once).
    virtual int lossesToDamage() { return 0; }
};

}  // namespace engine
