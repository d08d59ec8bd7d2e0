#pragma once
// A PNG picture read back for pixel checks (scenario tests).
#include <cstdint>
#include <string>
#include <vector>

namespace desktop_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, rows from the top

    // An empty picture when the file is no readable PNG.
    static Picture load(const std::string& path);

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int distinctColours() const;
    // The share (0..1) of the pixels that have the most common colour.
    double commonestColourShare() const;
    // The share of pixels that differ from the other picture of the same size
    // (1 for pictures of different sizes), over all of it or over a rectangle.
    double differenceFrom(const Picture& other) const { return differenceIn(other, 0, 0, width, height); }
    double differenceIn(const Picture& other, int left, int top, int w, int h) const;
};

}  // namespace desktop_test
