/*
 * Turns decoded mono samples into a few figures that tests can compare with limits. speechFigures
 * measures the level of all frames first, because the loudest one decides which frames are worth
 * analysing, then transforms each of those twice: windowed for centroid and bands, zero-padded for
 * pitch. The per-frame lists are then reduced to single numbers by percentile and countSyllables.
 * timbreDistanceDb compares two such results, while loopSeam works on the raw samples alone.
 * Nothing is kept between calls.
 */
#include "content/SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int kFrame = 1024;
constexpr int kHop = 256;
constexpr double kPi = 3.14159265358979323846;

using Spectrum = std::vector<std::complex<double>>;

// In-place radix-2 FFT; the size is a power of two.
void fft(Spectrum& a, bool inverse) {
    const size_t n = a.size();
    // j runs through the indices with their bits reversed: for n = 8, i = 1 gives j = 4 and i = 3
    // gives j = 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * kPi / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse)
        for (auto& x : a) x /= static_cast<double>(n);
}

// Nearest rank, without interpolation: for five values and p = 0.9, 3.6 rounds to index 4, the
// largest. The list is taken by value, so sorting leaves the caller's order alone.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[index];
}

double rms(const float* x, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(x[i]) * x[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Level peaks that stand out: the level falls to 70 % of the peak on both
// sides before it rises above the peak.
int countSyllables(const std::vector<double>& level) {
    // Needs at least one level, since an empty list has no maximum to read.
    const double loudest = *std::max_element(level.begin(), level.end());
    int count = 0;
    for (size_t i = 1; i + 1 < level.size(); ++i) {
        const double peak = level[i];
        // The uneven comparisons count a plateau once, at its first frame: in 1, 5, 5, 1 only the
        // first 5 passes.
        if (peak <= level[i - 1] || peak < level[i + 1] || peak < 0.3 * loudest) continue;
        size_t left = i, right = i;
        while (left > 0 && level[left] > 0.7 * peak && level[left] <= peak) --left;
        while (right + 1 < level.size() && level[right] > 0.7 * peak && level[right] <= peak) ++right;
        // A walk that stopped at a higher level or at the end of the list found no dip, so the
        // peak does not count.
        if (level[left] <= 0.7 * peak && level[right] <= 0.7 * peak) ++count;
    }
    return count;
}

}  // namespace

SpeechFigures speechFigures(const std::vector<float>& samples, int rate) {
    SpeechFigures figures;
    figures.seconds = static_cast<double>(samples.size()) / rate;
    // Also keeps the unsigned subtraction below from wrapping around.
    if (samples.size() < static_cast<size_t>(kFrame)) return figures;
    const size_t frames = (samples.size() - kFrame) / kHop + 1;

    std::vector<double> level(frames);
    for (size_t f = 0; f < frames; ++f) level[f] = rms(&samples[f * kHop], kFrame);
    const double loudest = *std::max_element(level.begin(), level.end());

    std::vector<double> window(kFrame);
    for (int i = 0; i < kFrame; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * kPi * i / (kFrame - 1));
    const double binHz = static_cast<double>(rate) / kFrame;
    // At 22050 Hz the lags run from 49 to 367 samples.
    const int shortestLag = rate / 450, longestLag = rate / 60;

    // The tiny starting power keeps the logarithm finite for a band that receives nothing.
    std::vector<double> centroids, pitches, bandPower(SpeechFigures::kBands, 1e-12);
    size_t active = 0;
    for (size_t f = 0; f < frames; ++f) {
        // In complete silence no frame is skipped here; the checks on power and zeroLag then
        // prevent a division by zero.
        if (level[f] < 0.1 * loudest) continue;
        ++active;
        const float* x = &samples[f * kHop];
        Spectrum spectrum(kFrame);
        for (int i = 0; i < kFrame; ++i) spectrum[i] = x[i] * window[i];
        fft(spectrum, false);
        double power = 0, weighted = 0;
        for (int k = 1; k < kFrame / 2; ++k) {
            const double p = std::norm(spectrum[k]);
            const double hz = k * binHz;
            power += p;
            weighted += p * hz;
            // Three bands per octave above 100 Hz: 440 Hz gives 6.41, so band 6.
            const double band = std::floor(3 * std::log2(hz / 100));
            if (band >= 0 && band < SpeechFigures::kBands) bandPower[static_cast<size_t>(band)] += p;
        }
        if (power > 0) centroids.push_back(weighted / power);

        // Autocorrelation through the spectrum of the zero-padded frame.
        Spectrum padded(2 * kFrame);
        // A constant offset would correlate with itself at every lag and pass for a pitch.
        double mean = 0;
        for (int i = 0; i < kFrame; ++i) mean += x[i];
        mean /= kFrame;
        for (int i = 0; i < kFrame; ++i) padded[i] = x[i] - mean;
        fft(padded, false);
        for (auto& c : padded) c = std::norm(c);
        fft(padded, true);
        const double zeroLag = padded[0].real();
        if (zeroLag <= 0) continue;
        int bestLag = shortestLag;
        for (int lag = shortestLag; lag <= longestLag; ++lag)
            if (padded[lag].real() > padded[bestLag].real()) bestLag = lag;
        // A frame that fails still counts as active, which lowers voicedShare. Lag 100 at 22050 Hz
        // means 220.5 Hz.
        if (padded[bestLag].real() / zeroLag >= 0.5) pitches.push_back(static_cast<double>(rate) / bestLag);
    }

    const double p10 = percentile(centroids, 0.1);
    figures.centroidSpread = p10 > 0 ? percentile(centroids, 0.9) / p10 : 0;
    figures.syllablesPerSecond = countSyllables(level) / figures.seconds;
    figures.voicedShare = active ? static_cast<double>(pitches.size()) / static_cast<double>(active) : 0;
    figures.medianPitchHz = percentile(pitches, 0.5);
    double meanDb = 0;
    for (int b = 0; b < SpeechFigures::kBands; ++b) {
        figures.bandLevelsDb[b] = 10 * std::log10(bandPower[b]);
        meanDb += figures.bandLevelsDb[b] / SpeechFigures::kBands;
    }
    // Removing the mean takes out overall loudness and leaves the shape of the spectrum.
    for (auto& db : figures.bandLevelsDb) db -= meanDb;
    return figures;
}

double timbreDistanceDb(const SpeechFigures& a, const SpeechFigures& b) {
    double sum = 0;
    for (int i = 0; i < SpeechFigures::kBands; ++i) sum += std::pow(a.bandLevelsDb[i] - b.bandLevelsDb[i], 2);
    return std::sqrt(sum / SpeechFigures::kBands);
}

LoopSeam loopSeam(const std::vector<float>& samples, int rate) {
    LoopSeam seam;
    const size_t n = static_cast<size_t>(rate / 100);
    // Both ends need n samples without overlapping; at 22050 Hz n is 220, so anything under 441
    // samples keeps all figures at zero.
    if (samples.size() < 2 * n + 1) return seam;
    const float* end = &samples[samples.size() - n];
    seam.jump = std::fabs(samples.back() - samples.front());
    for (size_t i = 1; i < n; ++i) {
        seam.stepBefore += std::fabs(end[i] - end[i - 1]) / static_cast<double>(n - 1);
        seam.stepAfter += std::fabs(samples[i] - samples[i - 1]) / static_cast<double>(n - 1);
    }
    seam.levelBefore = rms(end, n);
    seam.levelAfter = rms(samples.data(), n);
    return seam;
}
