#pragma once
// Figures of a mono sound that tell speech from a buzz and one speaker from
// another, and whether a music loop's end meets its start. Frames of 1024
// samples (46 ms at 22.05 kHz), 256 apart, Hann-windowed; only the frames
// above a tenth of the loudest frame's level count ("active").
#include <array>
#include <vector>

struct SpeechFigures {
    double seconds = 0;
    // p90 / p10 of the spectral centroid over the active frames: speech moves
    // between vowels (low) and consonants (high); a filtered buzz stays put.
    double centroidSpread = 0;
    // Level peaks (each with a dip to 70 % on both sides) per second: syllables.
    double syllablesPerSecond = 0;
    // Share of active frames with a clear pitch (normalised autocorrelation
    // peak >= 0.5 between 60 and 450 Hz), and the median of those pitches.
    double voicedShare = 0;
    double medianPitchHz = 0;
    // Long-term spectrum in third-octave bands from 100 Hz to 8 kHz, in dB
    // around its own mean: the timbre.
    static constexpr int kBands = 18;
    std::array<double, kBands> bandLevelsDb{};
};

struct LoopSeam {
    double jump = 0;         // |last sample - first sample|
    double stepBefore = 0;   // mean |sample step| over the last 10 ms
    double stepAfter = 0;    // and over the first 10 ms
    double levelBefore = 0;  // RMS of the last 10 ms
    double levelAfter = 0;   // RMS of the first 10 ms
};

SpeechFigures speechFigures(const std::vector<float>& samples, int rate);
LoopSeam loopSeam(const std::vector<float>& samples, int rate);
// RMS difference in dB of two band spectra.
double timbreDistanceDb(const SpeechFigures& a, const SpeechFigures& b);
