#include "hosts/desktop/DesktopProgram.h"

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <exception>
#include <thread>

#include "app/AppDelegate.h"
#include "bridge/HostCalls.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/BackgroundAudioEngine.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/LazyHttpClient.h"
#include "engine/services/Platform.h"
#include "hosts/demo/DemoScene.h"
#include "hosts/desktop/DataDirectory.h"
#include "hosts/desktop/DesktopHostCalls.h"
#include "hosts/desktop/RendererPolicy.h"
#include "hosts/desktop/StopSignals.h"
#include "hosts/desktop/autoplay/AutoplaySession.h"
#include "ui/OutsideAddresses.h"

#include "backends/module/BackendModule.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sqlite/SqliteSettingsStore.h"

namespace {

// The id of the script's finger; the window's mouse has its own.
constexpr int kScriptTouchId = 1;

// Runs `work`; an exception is logged and goes no further (the frame loop
// must never be left by one). False when one was thrown.
template <typename Work>
bool guarded(const char* what, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        engine::log("%s failed: %s", what, e.what());
    } catch (...) {
        engine::log("%s failed: unknown exception", what);
    }
    return false;
}

}  // namespace

DesktopProgram::DesktopProgram(DesktopOptions options) : options_(std::move(options)) {}

DesktopProgram::~DesktopProgram() = default;

int DesktopProgram::run() {
    StopSignals stopSignals;
    if (!setUp()) {
        shutDown();
        return 1;
    }
    loop();
    if (!options_.screenshotPath.empty() && !screenshot(options_.screenshotPath)) {
        engine::log("the screenshot %s was not written", options_.screenshotPath.c_str());
        failed_ = true;
    }
    if (script_ && script_->failed()) failed_ = true;
    if (autoplay_ && !autoplay_->finish()) failed_ = true;
    shutDown();
    return failed_ ? 1 : 0;
}

bool DesktopProgram::setUp() {
    // A session over several runs goes on at the clock where the last one
    // stopped. A headless run's clock moves with its frames only (from the
    // machine's time at the start when no --clock is given), so a script or
    // the automatic player replays the same way; a window keeps real time.
    engine::Clock& clock = engine::Clock::instance();
    if (stepsClockWithFrames())
        clock.setFixed(options_.clockSeconds ? static_cast<std::time_t>(*options_.clockSeconds) : std::time(nullptr));
    else if (options_.clockSeconds)
        clock.advance(*options_.clockSeconds - std::int64_t(clock.now()));
    // The script is checked as a whole before anything starts.
    if (!options_.scriptPath.empty()) {
        Script::Result parsed = Script::load(options_.scriptPath);
        if (!parsed.ok()) {
            engine::log("script %s", parsed.error.c_str());
            return false;
        }
        ScriptActions& actions = *this;
        script_.emplace(std::move(parsed.commands), DesignGrid(options_.widthPixels, options_.heightPixels), actions);
    }
    if (options_.autoplay) {
        ScriptActions& actions = *this;
        autoplay_ = std::make_unique<AutoplaySession>(options_, actions);
    }
    if (options_.headless) {
        // No screen and no speakers: SDL's dummy drivers, unless the caller chose.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    engine::SdlHostOptions displayOptions;
    displayOptions.width = options_.widthPixels;
    displayOptions.height = options_.heightPixels;
    displayOptions.headless = options_.headless;
    const bool tryGl = triesGlFirst(options_.renderer, {options_.headless, engine::SdlHost::canDrawWithGles(),
                                                        options_.headless && machineHasGpuRenderNode()});
    displayOptions.drawing = tryGl ? engine::SdlHostDrawing::Gles : engine::SdlHostDrawing::Software;
    display_ = std::make_unique<engine::SdlHost>(displayOptions);
    bool opened = display_->open();
    if (!opened && tryGl && options_.renderer == RendererChoice::Auto) {
        engine::log("no GL ES context; drawing with the software renderer");
        displayOptions.drawing = engine::SdlHostDrawing::Software;
        display_ = std::make_unique<engine::SdlHost>(displayOptions);
        opened = display_->open();
    }
    if (!opened) {
        engine::log("the %s cannot be opened", options_.headless ? "offscreen frame" : "window");
        return false;
    }
    engine::log("renderer: %s", display_->drawing() == engine::SdlHostDrawing::Gles ? "gl" : "software");
    // Minimising and restoring the window is the app leaving and coming back.
    display_->setOnMinimize([this] { enterBackground(); });
    display_->setOnRestore([this] { enterForeground(); });

    auto host = std::make_unique<DesktopHostCalls>();
    host_ = host.get();
    HostCalls::install(std::move(host));
    return guarded("the start", [&] { options_.demo ? startDemo() : startGame(); });
}

void DesktopProgram::startGame() {
    installServices();
    if (!options_.eventServer.empty()) OutsideAddresses::setEventServerBase(options_.eventServer);
    AppDelegate& app = AppDelegate::instance();
    app.onSurfaceCreated(options_.widthPixels, options_.heightPixels);
    if (!app.isLaunched()) app.applicationDidFinishLaunching();
}

void DesktopProgram::startDemo() {
    // The engine's own scene: no save, no game. Art is drawn for 640 pixels across.
    engine::Director& director = engine::Director::instance();
    director.setContentScaleFactor(640.0f / static_cast<float>(options_.widthPixels));
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(demo::DemoScene::create());
}

void DesktopProgram::installServices() {
    const std::string dataDirectory = DataDirectory::resolve(options_.dataDirectory);
    // A folder that cannot be made leaves the store in memory for this run (it says so).
    DataDirectory::ensureExists(dataDirectory);
    auto store = std::make_unique<engine::SqliteSettingsStore>(dataDirectory);
    engine::log("save: %s", store->isDurable() ? store->databasePath().c_str() : "in memory only");
    engine::Platform::setSettings(std::move(store));
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(options_.assetDirectory));
    // SDL_mixer and libcurl are modules of their own: the sound loads on a
    // thread of its own once the first frame is out (loading libraries holds up
    // the other threads' memory mapping and thread making, which the first
    // frame's picture decodes need), the network on the first request.
    const std::string audioModule = engine::BackendModule::besideProgram("velune-audio-sdl-mixer.so");
    auto audio = std::make_unique<engine::BackgroundAudioEngine>(
        [audioModule] { return engine::BackendModule::make<engine::AudioEngine>(audioModule, "velune_make_audio_engine"); },
        [audioModule] {
            using ThreadEnd = void (*)();
            if (auto end = reinterpret_cast<ThreadEnd>(engine::BackendModule::openEntryPoint(audioModule, "velune_audio_thread_end")))
                end();
        },
        engine::BackgroundAudioEngine::Start::OnStart);
    audio_ = audio.get();
    engine::Platform::setAudio(std::move(audio));
    engine::Platform::setHttp(std::make_unique<engine::LazyHttpClient>([] {
        return engine::BackendModule::make<engine::HttpClient>(
            engine::BackendModule::besideProgram("velune-http-curl.so"), "velune_make_http_client");
    }));
}

void DesktopProgram::loop() {
    std::optional<std::int64_t> limit = options_.frames;
    if (!limit && !script_ && !autoplay_ && options_.headless) limit = kDefaultHeadlessFrames;

    using Clock = std::chrono::steady_clock;
    const double intervalSeconds = engine::Director::instance().animationInterval();
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
    auto deadline = Clock::now();

    while (!limit || framesRun_ < *limit) {
        // A window runs by measured time (the frame pacer steps the game at its
        // own rate, whatever this loop manages); a headless run is a timeline of
        // exact intervals, so a script replays the same way on any machine.
        const double now = options_.headless ? double(framesRun_) * intervalSeconds
                                             : engine::FramePacer::monotonicSeconds();
        // The sound starts loading once the first frame is out (a run of one frame never loads it).
        if (framesRun_ == 1 && audio_) audio_->start();
        if (!frame(now)) break;
        ++framesRun_;
        if (stepsClockWithFrames()) engine::Clock::instance().stepFrame();
        if (!options_.headless) {
            // About 60 calls a second; after a long stall start counting again.
            deadline += interval;
            const auto wakeUp = Clock::now();
            if (deadline < wakeUp - 4 * interval) deadline = wakeUp;
            std::this_thread::sleep_until(deadline);
        }
    }
    engine::log("ran %lld frames", static_cast<long long>(framesRun_));
    engine::log("game clock at the end: %lld", static_cast<long long>(engine::Clock::instance().now()));
}

bool DesktopProgram::frame(double nowSeconds) {
    if (!display_->pollEvents()) return false;  // the window was closed
    if (int signal = StopSignals::received()) {
        engine::log("stopping on signal %d", signal);
        return false;
    }

    if (script_) {
        guarded("the script", [&] { script_->beforeFrame(); });
        if (script_->quitRequested()) return false;
        // A headless script run ends with its script, unless --frames says otherwise.
        if (script_->finished() && options_.headless && !options_.frames) return false;
    }
    if (autoplay_) {
        guarded("the automatic player", [&] { autoplay_->beforeFrame(); });
        if (autoplay_->finished()) return false;
    }
    guarded("a host answer", [&] { host_->deliverDue(); });
    guarded("a frame", [&] { engine::Director::instance().hostFrame(nowSeconds); });
    return true;
}

void DesktopProgram::shutDown() {
    // The scene tree goes first: its nodes may still reach the services.
    guarded("the shutdown", [] {
        engine::Director::reset();
        engine::Graphics::reset();
        engine::Platform::reset();
    });
    host_ = nullptr;
    audio_ = nullptr;
    HostCalls::reset();
    display_.reset();
}

void DesktopProgram::touchBegan(engine::Vec2 pixel) {
    engine::Director::instance().touchDispatcher().touchBegan(kScriptTouchId, pixel);
}

void DesktopProgram::touchMoved(engine::Vec2 pixel) {
    engine::Director::instance().touchDispatcher().touchMoved(kScriptTouchId, pixel);
}

void DesktopProgram::touchEnded(engine::Vec2 pixel) {
    engine::Director::instance().touchDispatcher().touchEnded(kScriptTouchId, pixel);
}

void DesktopProgram::advanceClock(std::int64_t seconds) { engine::Clock::instance().advance(seconds); }

bool DesktopProgram::screenshot(const std::string& path) { return display_ && display_->screenshot(path); }

void DesktopProgram::hostEvent(const std::string& name, const std::string& text) {
    if (host_) host_->sendEvent(name, text, 0);
}

void DesktopProgram::hostAnswer(const HostAnswers::Setting& setting) {
    if (host_) host_->answers().apply(setting);
}

void DesktopProgram::enterBackground() {
    if (inBackground_) {
        engine::log("already in the background");
        return;
    }
    inBackground_ = true;
    if (options_.demo) {
        engine::Director::instance().stopAnimation();
    } else {
        AppDelegate::instance().applicationDidEnterBackground();
    }
}

void DesktopProgram::enterForeground() {
    if (!inBackground_) {
        engine::log("already in the foreground");
        return;
    }
    inBackground_ = false;
    if (options_.demo) {
        engine::Director::instance().startAnimation();
    } else {
        AppDelegate::instance().applicationWillEnterForeground();
    }
}
