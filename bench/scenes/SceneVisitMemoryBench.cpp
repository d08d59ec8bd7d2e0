// Peak resident memory of a session that visits every scene ten times by the
// tab bar (the
// field, composing, the shop with its dia store, the info scene with its
// card list and a card's detail), drawn offscreen at 640 x 960 by the SDL
// software renderer, on a save with the whole collection. Sounds go through
// the program's own sound engine on a silent device, decoded and kept as in
// play (the tests' recording stand-in would keep a record of every call
// instead). The counters are the process's peak resident set after each
// round (kilobytes) and the resident set at that moment: from the second
// round on neither may grow.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl_audio/SdlAudioEngine.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "bridge/HostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Clock.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "info/InfoScene.h"
#include "shop/ShoppingScene.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"
#include "support/GameState.h"
#include "support/ReturningPlayerSave.h"

namespace {

namespace fs = std::filesystem;

long peakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void BM_VisitEverySceneTenTimes(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Clock::instance().setFixed(1800000000);
    std::string pattern = (fs::temp_directory_path() / "velune-visit-XXXXXX").string();
    const std::string dataDirectory = ::mkdtemp(pattern.data()) ? pattern : std::string();
    engine::SdlHostOptions options;
    options.headless = true;
    auto host = std::make_unique<engine::SdlHost>(options);
    host->open();
    engine::Platform::setSettings(std::make_unique<engine::SqliteSettingsStore>(dataDirectory));
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_BENCH_ASSET_DIR));
    engine::Platform::setAudio(std::make_unique<engine::SdlAudioEngine>());
    testsupport::storeReturningPlayer();
    testsupport::storeWholeCollection();
    AppDelegate::instance().onSurfaceCreated(options.width, options.height);
    auto* root = dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) host->runFrame();
    };

    constexpr int kRounds = 10;
    for (auto _ : state) {
        for (int round = 1; root && round <= kRounds; ++round) {
            for (int scene : {0, 1, 2, 3}) {
                // As the player goes there: by the tab bar (the current scene's tab does nothing).
                root->eventFromView("bottomButtonPressed", engine::Value(scene + 1));
                frames(60);
                if (auto* shop = dynamic_cast<ShoppingScene*>(root->getCurrentScene())) {
                    shop->onPurchaseItem();
                    frames(60);
                }
                if (auto* info = dynamic_cast<InfoScene*>(root->getCurrentScene())) {
                    info->eventFromView("onInfoButton", engine::Value(1));
                    frames(30);
                    engine::Value card = engine::Value::array();
                    card.push(2);
                    card.push(1);
                    info->eventFromView("onDetailRequired", card);
                    frames(60);
                }
            }
            char name[32];
            std::snprintf(name, sizeof name, "peak_kb_round_%02d", round);
            state.counters[name] = double(peakResidentKb());
            std::snprintf(name, sizeof name, "rss_kb_round_%02d", round);
            state.counters[name] = double(residentKb());
        }
    }

    testsupport::forgetGameState();
    engine::Director::reset();
    engine::Platform::reset();
    engine::Graphics::reset();
    HostCalls::reset();
    host->close();
    std::error_code ec;
    fs::remove_all(dataDirectory, ec);
    engine::Clock::instance().reset();
}
BENCHMARK(BM_VisitEverySceneTenTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
