// Cost of a steady frame of each game scene on a save that already has a
// card: the whole frame drawn offscreen at 640 x 960 (SDL software
// renderer), and the game's own work alone (timers, actions, the frame walk
// with a renderer that draws nothing).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "bridge/HostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/base/Clock.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"

namespace {

namespace fs = std::filesystem;

class SceneUnderTest {
public:
    SceneUnderTest(int sceneNumber, bool draw) {
        std::string pattern = (fs::temp_directory_path() / "velune-frame-XXXXXX").string();
        dataDirectory_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        engine::SdlHostOptions options;
        options.headless = true;
        host_ = std::make_unique<engine::SdlHost>(options);
        host_->open();
        if (!draw) engine::Director::instance().setRenderer(nullptr);
        engine::Platform::setSettings(std::make_unique<engine::SqliteSettingsStore>(dataDirectory_));
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_BENCH_ASSET_DIR));
        // A player who has a card and has seen every tutorial.
        engine::Value chara = engine::Value::dictionary();
        chara.set("charaId", 1);
        chara.set("rareLv", 1);
        chara.set("exp", 0);
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_STATE", chara, PelkaUtil::kValueKindRecord);
        for (int n = 1; n <= 44; ++n) PelkaGlobalData::setTutorialState(n);
        AppDelegate::instance().onSurfaceCreated(options.width, options.height);
        if (auto* root = dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene()))
            root->changeScene(sceneNumber);
        for (int i = 0; i < 120; ++i) frame();
    }
    ~SceneUnderTest() {
        AppDelegate::reset();
        PelkaGlobalData::reset();
        PelkaSoundManager::reset();
        ExternalShareManager::reset();
        SceneFactory::reset();
        engine::Director::reset();
        engine::Platform::reset();
        engine::Graphics::reset();
        HostCalls::reset();
        host_->close();
        std::error_code ec;
        fs::remove_all(dataDirectory_, ec);
    }
    void frame() { host_->runFrame(); }

private:
    std::string dataDirectory_;
    std::unique_ptr<engine::SdlHost> host_;
};

void BM_SceneFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Clock::instance().setFixed(1800000000);
    SceneUnderTest scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) scene.frame();
    engine::Clock::instance().reset();
}
// Scene numbers: 0 field, 1 creation, 2 shop, 3 info, 7 evolution (a second draw); second argument: drawn (1) or logic only (0).
BENCHMARK(BM_SceneFrame)->ArgsProduct({{0, 1, 2, 3, 7}, {1, 0}})->ArgNames({"scene", "drawn"})->Unit(benchmark::kMicrosecond);

}  // namespace
