// The start of the game, headless, up to the first drawn frame: on a fresh
// data directory (the first-run defaults are written) and on an existing
// save. In process: the offscreen SDL frame, the services (SQLite store,
// assets, SDL audio on the dummy driver), the start sequence and one drawn
// frame. As a whole program: velune-card --headless --frames 1, from the
// process start to its exit after the first frame, split into the start to
// the first drawn frame and the exit after it; its existing save is a
// returning player's (a card, the tutorials seen: the start opens the field).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl_audio/SdlAudioEngine.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "bridge/HostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "support/GameState.h"
#include "support/ReturningPlayerSave.h"
#include "ui/SceneFactory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string makeTempDirectory() {
    std::string pattern = (fs::temp_directory_path() / "velune-start-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Everything a process would start with: no director, no singletons.
void forgetProcessState() {
    testsupport::forgetGameState();
    engine::Director::reset();
    engine::Platform::reset();
    engine::Graphics::reset();
    HostCalls::reset();
    engine::Clock::instance().reset();
}

// One start in process, through the first drawn frame.
class InProcessStart {
public:
    explicit InProcessStart(const std::string& dataDirectory) {
        engine::SdlHostOptions options;
        options.headless = true;
        host_ = std::make_unique<engine::SdlHost>(options);
        opened_ = host_->open();
        engine::Platform::setSettings(std::make_unique<engine::SqliteSettingsStore>(dataDirectory));
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_BENCH_ASSET_DIR));
        engine::Platform::setAudio(std::make_unique<engine::SdlAudioEngine>());
        AppDelegate::instance().onSurfaceCreated(options.width, options.height);
        host_->runFrame();
    }
    ~InProcessStart() {
        forgetProcessState();
        host_->close();
    }
    bool opened() const { return opened_; }

private:
    std::unique_ptr<engine::SdlHost> host_;
    bool opened_ = false;
};

void quietEnvironment() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogSink([](std::string_view) {});
}

void BM_StartInProcess(benchmark::State& state, bool existingSave) {
    quietEnvironment();
    std::string saved;
    if (existingSave) {
        saved = makeTempDirectory();
        InProcessStart first(saved);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::string directory = existingSave ? saved : makeTempDirectory();
        state.ResumeTiming();
        auto start = std::make_unique<InProcessStart>(directory);
        state.PauseTiming();
        if (!start->opened()) state.SkipWithError("no offscreen frame");
        start.reset();
        if (!existingSave) fs::remove_all(directory);
        state.ResumeTiming();
    }
    if (existingSave) fs::remove_all(saved);
    engine::setLogSink({});
}
BENCHMARK_CAPTURE(BM_StartInProcess, fresh, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartInProcess, existing_save, true)->Unit(benchmark::kMillisecond);

#ifdef VELUNE_CARD_PROGRAM
// Seconds of a run of velune-card --headless --frames 1 as a child process:
// from the spawn to the line it logs after its first drawn frame, and from
// that line to the process's end (the exit). False when it did not exit 0.
struct ProgramTimes {
    bool ok = false;
    double toFirstFrame = 0;
    double exit = 0;
};

ProgramTimes runProgram(const std::string& dataDirectory, const std::vector<std::string>& extra = {}) {
    using Clock = std::chrono::steady_clock;
    std::string program = VELUNE_CARD_PROGRAM;
    std::vector<std::string> arguments = {program, "--headless", "--data-dir", dataDirectory,
                                          "--assets", VELUNE_BENCH_ASSET_DIR, "--frames", "1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    ProgramTimes times;
    const auto started = Clock::now();
    auto framed = started;
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (rc != 0) {
        ::close(pipeEnds[0]);
        return {};
    }
    std::string err;
    bool seen = false;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        err.append(buffer, size_t(n));
        if (!seen && err.find("ran 1 frames") != std::string::npos) {
            seen = true;
            framed = Clock::now();
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return {};
    const auto ended = Clock::now();
    times.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    times.toFirstFrame = std::chrono::duration<double>(framed - started).count();
    times.exit = std::chrono::duration<double>(ended - framed).count();
    return times;
}

// The whole run is the time; the counters split it into the start up to the
// first drawn frame and the exit after it (milliseconds, averages).
// A returning player's save: a first run's defaults, then a card and every
// tutorial seen (so the start opens the field, not the first card draw).
void makeReturningPlayersSave(const std::string& dataDirectory) {
    runProgram(dataDirectory);
    engine::Platform::setSettings(std::make_unique<engine::SqliteSettingsStore>(dataDirectory));
    testsupport::storeReturningPlayer();
    forgetProcessState();
}

// `renderer` empty: the program's own choice (headless on a machine without
// a GPU: the software renderer); else the --renderer it is given (gl: an EGL
// context, on a machine without a GPU Mesa's software rasterizer).
void BM_StartProgram(benchmark::State& state, bool existingSave, std::string renderer) {
    quietEnvironment();
    std::string saved;
    if (existingSave) {
        saved = makeTempDirectory();
        makeReturningPlayersSave(saved);
    }
    double toFirstFrame = 0, exit = 0;
    for (auto _ : state) {
        std::string directory = existingSave ? saved : makeTempDirectory();
        const ProgramTimes times =
            runProgram(directory, renderer.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{"--renderer", renderer});
        if (!times.ok) state.SkipWithError("velune-card did not run");
        state.SetIterationTime(times.toFirstFrame + times.exit);
        toFirstFrame += times.toFirstFrame;
        exit += times.exit;
        if (!existingSave) fs::remove_all(directory);
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_frame_ms"] = 1000 * toFirstFrame / runs;
    state.counters["exit_ms"] = 1000 * exit / runs;
    if (existingSave) fs::remove_all(saved);
    engine::setLogSink({});
}
BENCHMARK_CAPTURE(BM_StartProgram, fresh, false, "")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProgram, existing_save, true, "")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProgram, existing_save_gl, true, "gl")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
