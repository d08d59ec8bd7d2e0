/*
 * Keeps the settings in a page-side JavaScript object and copies it whole into local storage after
 * a change. The constructor must load that object before any other call, as the getters read only
 * it and never go back to storage. Single sets change the object and then call write(), which
 * notes a refusal in durable_; apply() changes it many times for one write and puts the earlier
 * object back on refusal. Values cross from JavaScript as a kind and a text, so 64-bit integers
 * keep their digits.
 */
#include "backends/web/LocalStorageSettingsStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace {

// The page's copy of the object lives in Module.veluneSettings; these
// functions read and change it, and write it to local storage.

// 1 when the item was read (or there was none), 0 when it was damaged, -1 without local storage.
EM_JS(int, velune_settings_open, (const char* itemName), {
    const name = UTF8ToString(itemName);
    Module.veluneSettings = {};
    let text = null;
    try {
        // Reaching localStorage can itself throw when the browser blocks storage for the page, so
        // even this read sits in the try.
        text = window.localStorage.getItem(name);
    } catch (e) {
        return -1;
    }
    if (text === null) return 1;
    try {
        const parsed = JSON.parse(text);
        // null and arrays also have the type "object"; an array would lose its named keys in
        // JSON.stringify, so both count as damaged.
        if (parsed && typeof parsed === "object" && !Array.isArray(parsed)) {
            Module.veluneSettings = parsed;
            return 1;
        }
    } catch (e) {
    }
    try {
        // The next set overwrites the main item, so the unreadable text is copied to another name
        // first. A refusal here is ignored and the result is still 0.
        window.localStorage.setItem(name + ".damaged", text);
    } catch (e) {
    }
    return 0;
});

// 0: no such key, 1: an integer, 2: a text; the value's text goes to *out (malloc'd).
EM_JS(int, velune_settings_get, (const char* key, char** out), {
    const value = Module.veluneSettings[UTF8ToString(key)];
    let kind = 0;
    let text = "";
    if (typeof value === "number" && Number.isInteger(value)) {
        // A fraction such as 1.5, or a boolean, matches no branch, stays kind 0 and reads as
        // absent.
        kind = 1;
        text = String(value);
    } else if (value && typeof value === "object" && typeof value.int === "string") {
        // The form velune_settings_put uses for integers a JavaScript number can't hold exactly:
        // 9007199254740993 would round to 9007199254740992, so it is kept as {int:
        // "9007199254740993"} and its digits come back unchanged.
        kind = 1;
        text = value.int;
    } else if (typeof value === "string") {
        kind = 2;
        text = value;
    }
    if (kind === 0) return 0;
    const bytes = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(bytes);
    stringToUTF8(text, buffer, bytes);
    HEAPU32[out >> 2] = buffer;
    return kind;
});

// kind 1: the text is an integer's digits (kept as a number when it fits
// one exactly); 2: a text; 0: removes the key.
EM_JS(void, velune_settings_put, (const char* key, int kind, const char* text), {
    const name = UTF8ToString(key);
    if (kind === 0) {
        delete Module.veluneSettings[name];
        return;
    }
    const value = UTF8ToString(text);
    if (kind === 2) {
        Module.veluneSettings[name] = value;
        return;
    }
    const number = Number(value);
    Module.veluneSettings[name] = Number.isSafeInteger(number) ? number : {int: value};
});

// Asks for own keys only, so an inherited name such as "toString" is not found. It ignores the
// value's type: a key holding 1.5 is contained, yet both getters give their default for it.
EM_JS(int, velune_settings_contains, (const char* key), {
    return Object.prototype.hasOwnProperty.call(Module.veluneSettings, UTF8ToString(key)) ? 1 : 0;
});

// A copy to go back to when a write fails.
EM_JS(void, velune_settings_keep, (), { Module.veluneSettingsKept = JSON.stringify(Module.veluneSettings); });
// Needs an earlier velune_settings_keep, whose text it parses into a fresh object.
EM_JS(void, velune_settings_restore, (), { Module.veluneSettings = JSON.parse(Module.veluneSettingsKept); });

// 1 when the whole object is in local storage.
EM_JS(int, velune_settings_write, (const char* itemName), {
    try {
        window.localStorage.setItem(UTF8ToString(itemName), JSON.stringify(Module.veluneSettings));
        return 1;
    } catch (e) {
        return 0;
    }
});

struct Stored {
    int kind = 0;
    std::string text;
};

// Copies the key because a string_view need not end in a zero byte, which UTF8ToString relies on.
// The text stays null for kind 0; otherwise it was allocated by _malloc and is freed here after
// the copy.
Stored stored(std::string_view key) {
    std::string name(key);
    char* text = nullptr;
    Stored value;
    value.kind = velune_settings_get(name.c_str(), &text);
    if (text) {
        value.text = text;
        std::free(text);
    }
    return value;
}

}  // namespace

namespace engine {

LocalStorageSettingsStore::LocalStorageSettingsStore() {
    const int opened = velune_settings_open(kItemName);
    if (opened < 0) {
        durable_ = false;
        log("settings: no local storage in this page; progress lives in memory only");
    } else if (opened == 0) {
        log("settings: the saved settings were damaged; kept aside as %s.damaged, starting empty", kItemName);
    }
}

// Every set tries storage again even after a refusal, but durable_ never returns to true, so
// keepsProgress() stays false and the line is logged once.
bool LocalStorageSettingsStore::write() {
    if (velune_settings_write(kItemName)) return true;
    if (durable_) log("settings: local storage refused the write (full or closed); progress lives in memory only");
    durable_ = false;
    return false;
}

std::int64_t LocalStorageSettingsStore::getInt(std::string_view key, std::int64_t defaultValue) {
    Stored value = stored(key);
    if (value.kind != 1) return defaultValue;
    char* end = nullptr;
    const long long number = std::strtoll(value.text.c_str(), &end, 10);
    // The whole text must be digits: for "12x" the parse stops at the x, and the default is
    // returned instead of 12.
    return end && *end == '\0' && !value.text.empty() ? std::int64_t(number) : defaultValue;
}

std::string LocalStorageSettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    Stored value = stored(key);
    return value.kind == 2 ? value.text : std::string(defaultValue);
}

void LocalStorageSettingsStore::setInt(std::string_view key, std::int64_t value) {
    velune_settings_put(std::string(key).c_str(), 1, std::to_string(value).c_str());
    write();
}

void LocalStorageSettingsStore::setString(std::string_view key, std::string_view value) {
    velune_settings_put(std::string(key).c_str(), 2, std::string(value).c_str());
    write();
}

bool LocalStorageSettingsStore::contains(std::string_view key) {
    return velune_settings_contains(std::string(key).c_str()) != 0;
}

void LocalStorageSettingsStore::remove(std::string_view key) {
    velune_settings_put(std::string(key).c_str(), 0, "");
    write();
}

// An empty batch succeeds without touching storage. Entries are applied in order, and an entry
// holding neither an integer nor a text removes its key.
bool LocalStorageSettingsStore::apply(const SettingsBatch& batch) {
    if (batch.empty()) return true;
    velune_settings_keep();
    for (const auto& entry : batch.entries()) {
        if (const auto* number = std::get_if<std::int64_t>(&entry.value))
            velune_settings_put(entry.key.c_str(), 1, std::to_string(*number).c_str());
        else if (const auto* text = std::get_if<std::string>(&entry.value))
            velune_settings_put(entry.key.c_str(), 2, text->c_str());
        else
            velune_settings_put(entry.key.c_str(), 0, "");
    }
    // Calls the page function directly rather than write(), so a refused batch leaves durable_ as
    // it was: nothing of it lives on in memory to warn about.
    if (velune_settings_write(kItemName)) return true;
    // None of the batch: the page's copy goes back to what is stored.
    velune_settings_restore();
    log("settings: a batch of %zu changes was not written (local storage refused it); none was made",
        batch.entries().size());
    return false;
}

}  // namespace engine
