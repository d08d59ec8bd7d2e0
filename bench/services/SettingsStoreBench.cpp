// Write cost of the settings store on this machine, against the targets the
// game needs: a single write <= 50 us at p99, no write on the game thread over
// 1 ms (one frame is 16.7 ms), a burst of 200 single-key writes <= 5 ms. For
// comparison the same writes on a whole preferences file rewritten with
// write-temp + fsync + rename, and the store with synchronous=FULL, which is
// what surviving a power cut would cost.
//
// Files go to a fresh folder under $VELUNE_BENCH_DIR (default: the system's
// temporary folder), which should be on the disk the game writes to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LatencyRecorder.h"
#include "PreferencesFile.h"
#include "backends/sqlite/SqliteSettingsStore.h"

namespace {

using engine::SqliteSettingsStore;
namespace fs = std::filesystem;

constexpr int kKeys = 300;  // about the number of keys a long-played save holds

class BenchDirectory {
public:
    BenchDirectory() {
        const char* base = std::getenv("VELUNE_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : fs::temp_directory_path().string()) / "velune-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~BenchDirectory() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string key(int i) { return "SAVED_KEY_BENCH_" + std::to_string(i); }

// A save of kKeys keys: integers and the list/record texts the game stores.
template <class Store>
void fill(Store& store) {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 3 == 0)
            store.setString(key(i), "charaId==I_" + std::to_string(i) + "+rareLv==I_2+exp==I_1200+name==S_ボーカル+");
        else
            store.setInt(key(i), i);
    }
}

SqliteSettingsStore::Sync syncOf(const benchmark::State& state) {
    return state.range(0) ? SqliteSettingsStore::Sync::Full : SqliteSettingsStore::Sync::Normal;
}

void setLabel(benchmark::State& state) { state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL"); }

// One write at a time, back to back, on a full save.
void BM_SqliteSingleWrite(benchmark::State& state) {
    BenchDirectory dir;
    SqliteSettingsStore store(dir.path(), syncOf(state));
    fill(store);
    LatencyRecorder latency;
    int i = 0;
    for (auto _ : state) {
        latency.time([&] { store.setInt(key(i % kKeys), i); });
        ++i;
    }
    latency.report(state);
    state.counters["over_1ms"] = static_cast<double>(latency.countOver(1000));
    state.counters["checkpoints"] = static_cast<double>(store.checkpointCount());
    state.counters["bg_restarts"] = static_cast<double>(store.backgroundRestartCount());
    setLabel(state);
}
BENCHMARK(BM_SqliteSingleWrite)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteSingleWrite)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// 10,000 writes in a row; the worst single write is the figure that matters.
void BM_SqliteTenThousandWrites(benchmark::State& state) {
    BenchDirectory dir;
    SqliteSettingsStore store(dir.path(), syncOf(state));
    fill(store);
    LatencyRecorder latency;
    latency.reserve(30000);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) latency.time([&] { store.setInt(key(i % kKeys), i); });
    }
    latency.report(state, "write_");
    state.counters["writes_over_1ms"] = static_cast<double>(latency.countOver(1000));
    state.counters["checkpoints"] = static_cast<double>(store.checkpointCount());
    state.counters["bg_restarts"] = static_cast<double>(store.backgroundRestartCount());
    setLabel(state);
}
BENCHMARK(BM_SqliteTenThousandWrites)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's biggest burst: 200 single-key writes in one frame, then the rest
// of the frame without writes (which is when the background checkpoint runs).
// The game thread spends that time drawing (range(1) = 0: the gap is busy
// work); range(1) = 1 sleeps through it instead, so every burst starts on a
// cold, idle core: the worse case.
void BM_SqliteBurst200(benchmark::State& state) {
    BenchDirectory dir;
    SqliteSettingsStore store(dir.path(), syncOf(state));
    fill(store);
    const bool sleepInGap = state.range(1) != 0;
    LatencyRecorder bursts, writes;
    int round = 0;
    for (auto _ : state) {
        auto start = LatencyRecorder::Clock::now();
        for (int i = 0; i < 200; ++i) writes.time([&] { store.setInt(key(i), round); });
        bursts.add(LatencyRecorder::Clock::now() - start);
        state.PauseTiming();
        auto frameEnd = LatencyRecorder::Clock::now() + std::chrono::milliseconds(16);
        if (sleepInGap) std::this_thread::sleep_until(frameEnd);
        else while (LatencyRecorder::Clock::now() < frameEnd) {}
        state.ResumeTiming();
        ++round;
    }
    bursts.report(state, "burst_");
    writes.report(state, "write_");
    state.counters["writes_over_1ms"] = static_cast<double>(writes.countOver(1000));
    state.counters["checkpoints"] = static_cast<double>(store.checkpointCount());
    state.counters["bg_restarts"] = static_cast<double>(store.backgroundRestartCount());
    state.SetLabel(std::string(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL") +
                   (sleepInGap ? ", idle gap" : ", busy gap"));
}
BENCHMARK(BM_SqliteBurst200)->Args({0, 0})->Args({0, 1})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteBurst200)->Args({1, 0})->Iterations(20)->Unit(benchmark::kMillisecond);

// A read, as the game's per-frame poll of one key makes it.
void BM_SqliteRead(benchmark::State& state) {
    BenchDirectory dir;
    SqliteSettingsStore store(dir.path());
    fill(store);
    int i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(key(i), -1));
        i = i % (kKeys - 1) + 1;
        if (i % 3 == 0) ++i;  // integer keys only
    }
}
BENCHMARK(BM_SqliteRead)->Unit(benchmark::kMicrosecond);

// The comparison: one preferences file of kKeys keys, rewritten on each write.
void BM_PreferencesFileSingleWrite(benchmark::State& state) {
    BenchDirectory dir;
    PreferencesFile prefs(dir.path() + "/prefs.xml");
    fill(prefs);
    LatencyRecorder latency;
    int i = 0;
    for (auto _ : state) {
        latency.time([&] { prefs.setInt(key(i % kKeys), i); });
        ++i;
    }
    latency.report(state);
    state.counters["over_1ms"] = static_cast<double>(latency.countOver(1000));
}
BENCHMARK(BM_PreferencesFileSingleWrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PreferencesFileBurst200(benchmark::State& state) {
    BenchDirectory dir;
    PreferencesFile prefs(dir.path() + "/prefs.xml");
    fill(prefs);
    LatencyRecorder bursts;
    int round = 0;
    for (auto _ : state) {
        auto start = LatencyRecorder::Clock::now();
        for (int i = 0; i < 200; ++i) prefs.setInt(key(i), round);
        bursts.add(LatencyRecorder::Clock::now() - start);
        ++round;
    }
    bursts.report(state, "burst_");
}
BENCHMARK(BM_PreferencesFileBurst200)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
