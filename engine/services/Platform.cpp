#include "engine/services/Platform.h"

#include "engine/services/FolderAssetFiles.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/SilentAudioEngine.h"

namespace engine {
namespace {

class OfflineHttpClient : public HttpClient {
public:
    void get(HttpRequest request) override { pending_.push_back(std::move(request)); }
    void pump() override {
        // Moved out before the callbacks run, so a request made by one of them waits for the next
        // pump() instead of changing the list being walked.
        auto done = std::move(pending_);
        pending_.clear();
        for (auto& r : done) {
            HttpResponse response;
            response.error = "no network client installed";
            if (r.onResponse) r.onResponse(response);
        }
    }
    void shutdown() override { pending_.clear(); }

private:
    std::vector<HttpRequest> pending_;
};

struct Slots {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AssetFiles> files;
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<HttpClient> http;
};

Slots& slots() {
    // Built on first use, so the getters also work during the start-up of other static objects.
    static Slots s;
    return s;
}

}  // namespace

SettingsStore& Platform::settings() {
    auto& s = slots().settings;
    if (!s) s = std::make_unique<MemorySettingsStore>();
    return *s;
}

AssetFiles& Platform::files() {
    auto& s = slots().files;
    // With an empty root, paths are used as given, so relative ones resolve against the working
    // directory.
    if (!s) s = std::make_unique<FolderAssetFiles>("");
    return *s;
}

AudioEngine& Platform::audio() {
    auto& s = slots().audio;
    if (!s) s = std::make_unique<SilentAudioEngine>();
    return *s;
}

HttpClient& Platform::http() {
    auto& s = slots().http;
    if (!s) s = std::make_unique<OfflineHttpClient>();
    return *s;
}

void Platform::setSettings(std::unique_ptr<SettingsStore> store) { slots().settings = std::move(store); }
void Platform::setFiles(std::unique_ptr<AssetFiles> files) { slots().files = std::move(files); }
void Platform::setAudio(std::unique_ptr<AudioEngine> audio) { slots().audio = std::move(audio); }
void Platform::setHttp(std::unique_ptr<HttpClient> http) {
    // Pending requests are abandoned before the old client is destroyed.
    if (slots().http) slots().http->shutdown();
    slots().http = std::move(http);
}

// Each service goes in turn, those that run threads first: the audio loader
// reads the asset files and the settings until it is joined, and the network
// answers into the game. Nothing is left that uses what goes after it.
void Platform::reset() {
    Slots& s = slots();
    if (s.http) s.http->shutdown();
    s.audio.reset();
    s.http.reset();
    s.files.reset();
    s.settings.reset();
}

}  // namespace engine
