// Cost of a steady frame of every screen state on a save that already has a
// card, every card of the collection and some songs: each scene, and each
// dialog, list and detail open over its scene. The whole frame drawn
// offscreen at 640 x 960 by the SDL software renderer or by the GL ES
// renderer (on an EGL pbuffer: Mesa's software rasterizer on a machine without
// a GPU; each frame waits for GL to finish), and the game's own work alone
// (timers, actions, the frame walk with a renderer that draws nothing). The
// counter draw_calls is the renderer's draw calls in one frame.
#include <benchmark/benchmark.h>

#ifdef VELUNE_BENCH_GLES
#include <GLES2/gl2.h>
#endif

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/SdlRenderer.h"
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
#include "support/GameState.h"
#include "support/ReturningPlayerSave.h"
#include "core/SettingsKeys.h"
#include "creation/RecipeScene.h"
#include "field/GameScene.h"
#include "info/InfoScene.h"
#include "shop/ShoppingScene.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"

namespace {

namespace fs = std::filesystem;

// What opens a dialog, list or detail over the scene (nothing: the scene alone).
using Opener = std::function<void(BaseScene*)>;

class SceneUnderTest {
public:
    enum Drawing { kNone = 0, kSoftware = 1, kGl = 2 };

    SceneUnderTest(int sceneNumber, Drawing drawing, const Opener& open) : drawing_(drawing) {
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
        testsupport::storeReturningPlayer();
        // The whole collection and the first songs, so the lists are full.
        testsupport::storeWholeCollection();
        for (int id = 1; id <= 10; ++id)
            PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id),
                                             engine::Value(1), 0);
        AppDelegate::instance().onSurfaceCreated(options.width, options.height);
        auto* root = dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene());
        if (root) root->changeScene(sceneNumber);
        for (int i = 0; i < 60; ++i) frame();
        if (root && open) open(root->getCurrentScene());
        // Long enough for every opening animation to end (the card draw shows
        // its buttons after about 3 s).
        for (int i = 0; i < 300; ++i) frame();
    }
    ~SceneUnderTest() {
        testsupport::forgetGameState();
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

void runFrames(benchmark::State& state, int sceneNumber, const Opener& open) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Clock::instance().setFixed(1800000000);
    SceneUnderTest scene(sceneNumber, SceneUnderTest::Drawing(state.range(0)), open);
    if (!scene.opened()) {
        state.SkipWithError("no frame to draw into (no EGL display for GL?)");
        engine::Clock::instance().reset();
        return;
    }
    auto* renderer = dynamic_cast<engine::SdlRenderer*>(&engine::Director::instance().renderer());
    const int uploadsBefore = renderer ? renderer->uploadCount() : 0;
    for (auto _ : state) scene.frame();
    // A steady frame uploads nothing (no decoding, stretching or text drawing either).
    if (renderer)
        state.counters["uploads_per_frame"] =
            double(renderer->uploadCount() - uploadsBefore) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = scene.drawCalls();
    engine::Clock::instance().reset();
}

template <typename SceneType>
Opener on(std::function<void(SceneType&)> open) {
    return [open](BaseScene* scene) {
        if (auto* s = dynamic_cast<SceneType*>(scene)) open(*s);
    };
}

// Scene numbers: 0 field, 1 creation, 2 shop, 3 info, 7 evolution (a second
// draw). The argument: the renderer: 1 software, 2 GL ES, 0 none (logic only).
void BM_Field(benchmark::State& state) { runFrames(state, 0, {}); }
void BM_FieldFeedList(benchmark::State& state) {
    runFrames(state, 0, on<GameScene>([](GameScene& s) { s.onFeedButton(); }));
}
void BM_Creation(benchmark::State& state) { runFrames(state, 1, {}); }
void BM_CreationHintList(benchmark::State& state) {
    runFrames(state, 1, on<RecipeScene>([](RecipeScene& s) { s.onHintButton(); }));
}
void BM_Shop(benchmark::State& state) { runFrames(state, 2, {}); }
void BM_ShopDiaStore(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onPurchaseItem(); }));
}
void BM_ShopHearts(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onPurchaseMoney(); }));
}
void BM_ShopMaterials(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onPurchaseMaterial(); }));
}
void BM_ShopMaterialOfAType(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onPurchaseSelected(1); }));
}
void BM_ShopBook(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onBook(); }));
}
void BM_ShopSpecial(benchmark::State& state) {
    runFrames(state, 2, on<ShoppingScene>([](ShoppingScene& s) { s.onSpecial(); }));
}
void BM_Info(benchmark::State& state) { runFrames(state, 3, {}); }
void BM_InfoCardList(benchmark::State& state) {
    runFrames(state, 3, on<InfoScene>([](InfoScene& s) { s.eventFromView("onInfoButton", engine::Value(1)); }));
}
void BM_InfoCardDetail(benchmark::State& state) {
    runFrames(state, 3, on<InfoScene>([](InfoScene& s) {
                  s.eventFromView("onInfoButton", engine::Value(1));
                  engine::Value card = engine::Value::array();
                  card.push(2);
                  card.push(1);
                  s.eventFromView("onDetailRequired", card);
              }));
}
void BM_InfoSongList(benchmark::State& state) {
    runFrames(state, 3, on<InfoScene>([](InfoScene& s) { s.eventFromView("onInfoButton", engine::Value(2)); }));
}
void BM_InfoSongDetail(benchmark::State& state) {
    runFrames(state, 3, on<InfoScene>([](InfoScene& s) {
                  s.eventFromView("onInfoButton", engine::Value(2));
                  engine::Value song = engine::Value::array();
                  song.push(1);
                  song.push(1);
                  s.eventFromView("onDetailRequired", song);
              }));
}
void BM_Evolution(benchmark::State& state) { runFrames(state, 7, {}); }

#define SCREEN_STATE(name) \
    BENCHMARK(name)->Arg(1)->Arg(2)->Arg(0)->ArgName("renderer")->Unit(benchmark::kMicrosecond)
SCREEN_STATE(BM_Field);
SCREEN_STATE(BM_FieldFeedList);
SCREEN_STATE(BM_Creation);
SCREEN_STATE(BM_CreationHintList);
SCREEN_STATE(BM_Shop);
SCREEN_STATE(BM_ShopDiaStore);
SCREEN_STATE(BM_ShopHearts);
SCREEN_STATE(BM_ShopMaterials);
SCREEN_STATE(BM_ShopMaterialOfAType);
SCREEN_STATE(BM_ShopBook);
SCREEN_STATE(BM_ShopSpecial);
SCREEN_STATE(BM_Info);
SCREEN_STATE(BM_InfoCardList);
SCREEN_STATE(BM_InfoCardDetail);
SCREEN_STATE(BM_InfoSongList);
SCREEN_STATE(BM_InfoSongDetail);
SCREEN_STATE(BM_Evolution);

}  // namespace
