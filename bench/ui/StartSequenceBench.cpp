// The start of the game, headless, up to the first drawn frame: on a fresh
// data directory (the first-run defaults are written) and on an existing
// save. In process: the offscreen SDL frame, the services (SQLite store,
// assets, SDL audio on the dummy driver), the start sequence and one drawn
// frame. As a whole program: velune-card --headless --frames 1, from the
// process start to its exit after the first frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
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
    AppDelegate::reset();
    PelkaGlobalData::reset();
    PelkaSoundManager::reset();
    ExternalShareManager::reset();
    SceneFactory::reset();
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
// velune-card --headless --frames 1 as a child process; true when it exited 0.
bool runProgram(const std::string& dataDirectory) {
    std::string program = VELUNE_CARD_PROGRAM;
    const char* argv[] = {program.c_str(), "--headless", "--data-dir", dataDirectory.c_str(),
                          "--assets",      VELUNE_BENCH_ASSET_DIR, "--frames", "1", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartProgram(benchmark::State& state, bool existingSave) {
    quietEnvironment();
    std::string saved;
    if (existingSave) {
        saved = makeTempDirectory();
        runProgram(saved);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::string directory = existingSave ? saved : makeTempDirectory();
        state.ResumeTiming();
        bool ok = runProgram(directory);
        state.PauseTiming();
        if (!ok) state.SkipWithError("velune-card did not run");
        if (!existingSave) fs::remove_all(directory);
        state.ResumeTiming();
    }
    if (existingSave) fs::remove_all(saved);
    engine::setLogSink({});
}
BENCHMARK_CAPTURE(BM_StartProgram, fresh, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProgram, existing_save, true)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
