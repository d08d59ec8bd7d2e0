// Costs of the core data operations that run inside scene set-up: loading
// the shipped masters, sorting a product table, and writing and reading the
// card history record (rewritten whole on every change).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"

namespace {

void useShippedAssets() {
    engine::Platform::reset();
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_BENCH_ASSET_DIR));
}

// Creating the shared data: five CSV files parsed, timers defaulted.
void BM_CreateSharedData(benchmark::State& state) {
    useShippedAssets();
    for (auto _ : state) {
        PelkaGlobalData::reset();
        benchmark::DoNotOptimize(PelkaGlobalData::sharedManager());
    }
    PelkaGlobalData::reset();
}
BENCHMARK(BM_CreateSharedData)->Unit(benchmark::kMicrosecond);

// The product strip and score book sort the product rows by a column; the
// exchange sort is quadratic, so this is measured at the sizes the tables
// can reach.
void BM_SortProductRows(benchmark::State& state) {
    engine::Value rows = engine::Value::array();
    for (int i = 0; i < state.range(0); ++i) {
        engine::Value row = engine::Value::array();
        row.push(engine::Value(std::to_string(i)));
        row.push(engine::Value(std::to_string((i * 7919) % 1000)));
        for (int c = 0; c < 7; ++c) row.push(engine::Value("cell"));
        rows.push(row);
    }
    for (auto _ : state) benchmark::DoNotOptimize(PelkaUtil::sortInfoArray(rows, 1, false));
}
BENCHMARK(BM_SortProductRows)->Arg(40)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// The evolution history after a long game: one field per card obtained.
void BM_HistoryRecordRoundTrip(benchmark::State& state) {
    engine::Platform::reset();
    engine::Value history = engine::Value::dictionary();
    for (int i = 0; i < state.range(0); ++i)
        history.set(std::to_string(i) + "_" + std::to_string(i % 4 + 1), engine::Value("1700000000"));
    for (auto _ : state) {
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_EVOLVE_HISTORY", history, PelkaUtil::kValueKindRecord);
        benchmark::DoNotOptimize(PelkaUtil::getValueFromUserDetaul("SAVED_KEY_CHARA_EVOLVE_HISTORY",
                                                                   PelkaUtil::kValueKindRecord));
    }
}
BENCHMARK(BM_HistoryRecordRoundTrip)->Arg(36)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
