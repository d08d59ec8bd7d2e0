#pragma once
// The services the game reaches: one slot each, filled by the host at start.
// Until a slot is filled it holds a harmless double (memory store, silent
// audio, no network, no assets), so logic tests need no setup.
#include <memory>

#include "engine/services/AssetFiles.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"

namespace engine {

class Platform {
public:
    static SettingsStore& settings();
    static AssetFiles& files();
    static AudioEngine& audio();
    static HttpClient& http();

    static void setSettings(std::unique_ptr<SettingsStore> store);
    static void setFiles(std::unique_ptr<AssetFiles> files);
    static void setAudio(std::unique_ptr<AudioEngine> audio);
    static void setHttp(std::unique_ptr<HttpClient> http);

    // Back to the doubles (tests, and the end of a run): audio first (its
    // loader thread is joined), then the network, the asset files, the settings.
    static void reset();
};

}  // namespace engine
