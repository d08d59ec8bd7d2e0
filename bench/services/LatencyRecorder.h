#pragma once
// Collects the duration of single operations inside a benchmark loop and
// reports their median, 99th percentile and worst case as counters, in us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

class LatencyRecorder {
public:
    using Clock = std::chrono::steady_clock;

    void reserve(size_t n) { samples_.reserve(n); }
    void add(Clock::duration d) { samples_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    template <class F>
    void time(F&& operation) {
        auto start = Clock::now();
        operation();
        add(Clock::now() - start);
    }

    // Adds "<prefix>p50_us", "<prefix>p99_us" and "<prefix>max_us".
    void report(benchmark::State& state, const std::string& prefix = "") {
        if (samples_.empty()) return;
        std::vector<double> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
        state.counters[prefix + "p50_us"] = at(0.50);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = sorted.back();
    }
    size_t countOver(double microseconds) const {
        return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(),
                                                 [&](double s) { return s > microseconds; }));
    }

private:
    std::vector<double> samples_;
};
