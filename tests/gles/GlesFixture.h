#pragma once
// Drawing with the GL ES renderer on a headless EGL pbuffer next to the
// software renderer. Without an EGL display (no Mesa on the machine) a test
// skips with one log line; the Debian packages in scripts/debian-packages.txt
// bring one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "backends/gles/EglPbufferContext.h"
#include "backends/gles/GlesRenderer.h"
#include "backends/sdl/SdlPngWriter.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

// How far two frames of the same scene are apart.
struct FrameDifference {
    double meanLevel = 0;     // mean of the largest channel difference per pixel, 0..255
    double shareOver = 0;     // share of pixels whose largest channel difference exceeds the threshold
    int largest = 0;          // largest channel difference anywhere
    double worstTileMean = 0; // mean difference of the worst 32 x 32 tile: a misplaced or miscoloured part shows here
    bool sameSize = false;
};

// The tolerance of GL against software. GL filters every picture linearly;
// the software renderer stretches with its own linear filter and samples
// rotated pictures at the nearest pixel, so edges of rotated pictures differ
// (up to 1% of the frame by more than 24 levels) and stretched ones by a few
// levels (2 on average). The place, colour, tint and clip of every part must
// be the same: no 32 x 32 tile may differ by more than 16 levels on average
// (a rotated picture's jagged edge in software reaches 15; a part that is
// missing, moved or tinted wrongly gives far more).
constexpr int kEdgeLevels = 24;
constexpr double kMaxShareOverEdgeLevels = 0.01;
constexpr double kMaxMeanLevel = 2.0;
constexpr double kMaxTileMeanLevel = 16.0;
constexpr int kTile = 32;

inline FrameDifference compareFrames(const engine::Image& a, const engine::Image& b, int threshold = kEdgeLevels) {
    FrameDifference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.hasPixels() && b.hasPixels();
    if (!d.sameSize) return d;
    long over = 0;
    double sum = 0;
    const size_t pixels = size_t(a.width) * size_t(a.height);
    for (size_t i = 0; i < pixels; ++i) {
        int m = 0;
        for (size_t c = 0; c < 3; ++c) m = std::max(m, std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])));
        sum += m;
        if (m > threshold) ++over;
        d.largest = std::max(d.largest, m);
    }
    d.meanLevel = sum / double(pixels);
    d.shareOver = double(over) / double(pixels);
    for (int ty = 0; ty < a.height; ty += kTile)
        for (int tx = 0; tx < a.width; tx += kTile) {
            double tileSum = 0;
            int count = 0;
            for (int y = ty; y < std::min(ty + kTile, a.height); ++y)
                for (int x = tx; x < std::min(tx + kTile, a.width); ++x, ++count) {
                    const size_t i = size_t(y) * size_t(a.width) + size_t(x);
                    int m = 0;
                    for (size_t c = 0; c < 3; ++c)
                        m = std::max(m, std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])));
                    tileSum += m;
                }
            d.worstTileMean = std::max(d.worstTileMean, tileSum / count);
        }
    return d;
}

inline ::testing::AssertionResult framesAlike(const engine::Image& gl, const engine::Image& software) {
    FrameDifference d = compareFrames(gl, software);
    if (!d.sameSize) return ::testing::AssertionFailure() << "the frames differ in size or have no pixels";
    std::fprintf(stderr, "GL against software: mean %.2f levels, %.3f%% of pixels over %d, worst tile %.2f\n",
                 d.meanLevel, d.shareOver * 100, kEdgeLevels, d.worstTileMean);
    if (d.meanLevel <= kMaxMeanLevel && d.shareOver <= kMaxShareOverEdgeLevels && d.worstTileMean <= kMaxTileMeanLevel)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mean difference " << d.meanLevel << " levels, " << d.shareOver * 100
                                         << "% of pixels over " << kEdgeLevels << " levels (largest " << d.largest
                                         << "), worst tile " << d.worstTileMean;
}

// A GL ES context current on this thread, or a skip.
class GlesContext {
public:
    // Null when no EGL display can be had; the caller skips.
    static std::unique_ptr<engine::EglPbufferContext> open(int width, int height) {
        std::string whyNot;
        auto context = engine::EglPbufferContext::create(width, height, &whyNot);
        if (!context) std::fprintf(stderr, "GL tests skipped: %s\n", whyNot.c_str());
        return context;
    }
};

// The director's current scene drawn once more by `renderer`, without a step.
inline engine::Image drawCurrentFrame(engine::GlesRenderer& renderer) {
    engine::Director& director = engine::Director::instance();
    renderer.beginFrame(director.winSize());
    if (engine::Scene* scene = director.runningScene()) scene->visit(renderer, engine::AffineTransform::identity());
    renderer.endFrame();
    return renderer.snapshot();
}

// Writes a frame under the test's temporary folder, for a look when a comparison fails.
inline void keepFrame(const engine::Image& frame, const std::string& fileName) {
    engine::SdlPngWriter::write(frame, ::testing::TempDir() + fileName);
}

}  // namespace testsupport
