// Cost of a steady frame of every screen state of the catalogue the layout
// check and the gallery look at (each scene, and each dialog, confirmation,
// list and detail open over it: ScreenStateCatalogue), reached the same way
// (ScreenStateRunner: its save, then its taps and waits) on the catalogue's
// first screen size. The frame is drawn offscreen by the SDL software
// renderer or by the GL ES renderer (on an EGL pbuffer: Mesa's software
// rasterizer on a machine without a GPU; each frame waits for GL to
// finish), or only the game's own work runs (timers and actions: with a
// renderer that draws nothing the director skips the drawing walk). The
// times are wall times: GL draws on the rasterizer's threads.
//
// One benchmark a state and drawing, "Frame/<state>/<drawing>", made from
// the catalogue at start: a state added there is measured here too.
// Counters: draw_calls of the last frame; per timed frame, the textures
// uploaded to the renderer, the pictures decoded, the text lines drawn (these
// two only where something draws) and the writes to the save (the runner's
// in-memory one). A steady frame has none of the four.
#include <benchmark/benchmark.h>

#ifdef VELUNE_BENCH_GLES
#include <GLES2/gl2.h>

#include "backends/gles/GlesRenderer.h"
#endif

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenStateCatalogue.h"
#include "app/ScreenStateRunner.h"
#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlRenderer.h"
#include "bridge/HostCalls.h"
#include "engine/base/Clock.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/GameState.h"

namespace {

enum class Drawing { Software, Gl, GameWorkOnly };

const char* drawingName(Drawing drawing) {
    switch (drawing) {
        case Drawing::Software: return "software";
        case Drawing::Gl: return "gl";
        case Drawing::GameWorkOnly: return "game_work_only";
    }
    return "";
}

// What the frames have done so far: the counts of the drawing services and the save.
struct WorkDone {
    long uploads = 0;
    long decodes = 0;
    long textLines = 0;
    long saveWrites = 0;
};

// One catalogue state on an offscreen frame of its own, its game brought to
// the state and run a second longer so that fades and moves have ended.
class StateUnderTest {
public:
    static constexpr int kSteadyFrames = 60;

    StateUnderTest(size_t stateIndex, Drawing drawing) : stateIndex_(stateIndex), drawing_(drawing) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_BENCH_ASSET_DIR));
        engine::Platform::setAudio(std::make_unique<engine::RecordingAudioEngine>());
        const engine::Size size = ScreenStateCatalogue::screenSizes().front();
        engine::SdlHostOptions options;
        options.headless = true;
        options.width = int(size.width);
        options.height = int(size.height);
        if (drawing == Drawing::Gl) options.drawing = engine::SdlHostDrawing::Gles;
        host_ = std::make_unique<engine::SdlHost>(options);
        if (!host_->open()) {
            error_ = "no frame to draw into (no EGL display for GL?)";
            return;
        }
        if (drawing == Drawing::GameWorkOnly) engine::Director::instance().setRenderer(nullptr);
        error_ = ScreenStateRunner::open(ScreenStateCatalogue::all()[stateIndex], options.width, options.height);
        if (!error_.empty()) return;
        for (int i = 0; i < kSteadyFrames; ++i) frame();
    }
    ~StateUnderTest() {
        ScreenStateRunner::close();
        testsupport::forgetGameState();
        engine::Director::reset();
        engine::Platform::reset();
        HostCalls::reset();
        host_->close();
        engine::Clock::instance().reset();
    }
    StateUnderTest(const StateUnderTest&) = delete;
    StateUnderTest& operator=(const StateUnderTest&) = delete;

    bool isFor(size_t stateIndex, Drawing drawing) const { return stateIndex_ == stateIndex && drawing_ == drawing; }
    // Empty when the state was reached.
    const std::string& error() const { return error_; }

    void frame() {
        host_->runFrame();
#ifdef VELUNE_BENCH_GLES
        if (drawing_ == Drawing::Gl) glFinish();
#endif
    }

    int drawCalls() const { return engine::Director::instance().renderer().drawCallCount(); }
    bool draws() const { return drawing_ != Drawing::GameWorkOnly; }

    WorkDone workDone() const {
        WorkDone done;
        engine::Renderer& renderer = engine::Director::instance().renderer();
        if (auto* software = dynamic_cast<engine::SdlRenderer*>(&renderer)) done.uploads = software->uploadCount();
#ifdef VELUNE_BENCH_GLES
        if (auto* gl = dynamic_cast<engine::GlesRenderer*>(&renderer)) done.uploads = gl->uploadCount();
#endif
        if (auto* decoder = dynamic_cast<engine::SdlImageDecoder*>(&engine::Graphics::imageDecoder()))
            done.decodes = decoder->decodeCount();
        if (auto* fonts = dynamic_cast<engine::SdlFontRasterizer*>(&engine::Graphics::fontRasterizer()))
            done.textLines = fonts->renderCount();
        if (auto* save = dynamic_cast<engine::MemorySettingsStore*>(&engine::Platform::settings()))
            done.saveWrites = save->writeCount();
        return done;
    }

private:
    size_t stateIndex_;
    Drawing drawing_;
    std::string error_;
    std::unique_ptr<engine::SdlHost> host_;
};

// The state of the running benchmark, kept over its runs (Google Benchmark
// calls it again for each iteration count it tries): reaching a state takes
// hundreds of frames. The next benchmark replaces it; main closes the last.
std::unique_ptr<StateUnderTest>& currentState() {
    static std::unique_ptr<StateUnderTest> current;
    return current;
}

void runFrames(benchmark::State& state, size_t stateIndex, Drawing drawing) {
    std::unique_ptr<StateUnderTest>& current = currentState();
    if (!current || !current->isFor(stateIndex, drawing)) {
        current.reset();  // one game at a time: the singletons are shared
        current = std::make_unique<StateUnderTest>(stateIndex, drawing);
    }
    if (!current->error().empty()) {
        state.SkipWithError(current->error().c_str());
        return;
    }
    const WorkDone before = current->workDone();
    for (auto _ : state) current->frame();
    const WorkDone after = current->workDone();
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (current->draws()) {
        state.counters["draw_calls"] = current->drawCalls();
        state.counters["uploads_per_frame"] = double(after.uploads - before.uploads) / frames;
        state.counters["text_lines_per_frame"] = double(after.textLines - before.textLines) / frames;
    }
    state.counters["decodes_per_frame"] = double(after.decodes - before.decodes) / frames;
    state.counters["save_writes_per_frame"] = double(after.saveWrites - before.saveWrites) / frames;
}

void registerEveryScreenState() {
    std::vector<Drawing> drawings = {Drawing::Software};
    if (engine::SdlHost::canDrawWithGles()) drawings.push_back(Drawing::Gl);
    drawings.push_back(Drawing::GameWorkOnly);
    const auto& states = ScreenStateCatalogue::all();
    for (size_t index = 0; index < states.size(); ++index)
        for (Drawing drawing : drawings)
            benchmark::RegisterBenchmark(("Frame/" + states[index].name + "/" + drawingName(drawing)).c_str(),
                                         [index, drawing](benchmark::State& state) { runFrames(state, index, drawing); })
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerEveryScreenState();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    currentState().reset();
    benchmark::Shutdown();
    return 0;
}
