#pragma once
// A picture in memory: 8-bit RGBA with straight (not premultiplied) alpha,
// rows from the top. A decoder that only reads sizes gives an image with a
// size and no pixels; such an image lays out like a real one and draws nothing.
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, or empty

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool hasPixels() const { return !isEmpty() && pixels.size() == size_t(width) * size_t(height) * 4; }

    // A transparent picture of the given size.
    static Image blank(int width, int height) {
        Image image;
        if (width <= 0 || height <= 0) return image;
        image.width = width;
        image.height = height;
        image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
        return image;
    }
    // Only the size (layout without pixels).
    static Image sizeOnly(int width, int height) {
        Image image;
        image.width = width > 0 ? width : 0;
        image.height = height > 0 ? height : 0;
        return image;
    }
};

}  // namespace engine
