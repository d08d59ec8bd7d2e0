// Cost of a steady frame of each game scene on a save that already has a
// card: the whole frame drawn offscreen at 640 x 960 by the SDL software
// renderer or by the GL ES renderer (on an EGL pbuffer: Mesa's software
// rasterizer on a machine without a GPU; each frame waits for GL to finish),
// and the game's own work alone (timers, actions, the frame walk with a
// renderer that draws nothing). The counter draw_calls is the renderer's
// draw calls in one frame.
#include <benchmark/benchmark.h>

#ifdef VELUNE_BENCH_GLES
#include <GLES2/gl2.h>
#endif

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
    enum Drawing { kNone = 0, kSoftware = 1, kGl = 2 };

    SceneUnderTest(int sceneNumber, Drawing drawing) : drawing_(drawing) {
        std::string pattern = (fs::temp_directory_path() / "velune-frame-XXXXXX").string();
        dataDirectory_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        engine::SdlHostOptions options;
        options.headless = true;
        if (drawing == kGl) options.drawing = engine::SdlHostDrawing::Gles;
        host_ = std::make_unique<engine::SdlHost>(options);
        opened_ = host_->open();
        if (drawing == kNone) engine::Director::instance().setRenderer(nullptr);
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
    bool opened() const { return opened_; }
    void frame() {
        host_->runFrame();
#ifdef VELUNE_BENCH_GLES
        if (drawing_ == kGl) glFinish();
#endif
    }
    int drawCalls() const { return engine::Director::instance().renderer().drawCallCount(); }

private:
    Drawing drawing_;
    bool opened_ = false;
    std::string dataDirectory_;
    std::unique_ptr<engine::SdlHost> host_;
};

void BM_SceneFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Clock::instance().setFixed(1800000000);
    SceneUnderTest scene(static_cast<int>(state.range(0)), SceneUnderTest::Drawing(state.range(1)));
    if (!scene.opened()) {
        state.SkipWithError("no frame to draw into (no EGL display for GL?)");
        engine::Clock::instance().reset();
        return;
    }
    for (auto _ : state) scene.frame();
    state.counters["draw_calls"] = scene.drawCalls();
    engine::Clock::instance().reset();
}
// Scene numbers: 0 field, 1 creation, 2 shop, 3 info, 7 evolution (a second draw); second argument: the
// renderer: 1 software, 2 GL ES, 0 none (logic only).
BENCHMARK(BM_SceneFrame)
    ->ArgsProduct({{0, 1, 2, 3, 7}, {1, 2, 0}})
    ->ArgNames({"scene", "renderer"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
