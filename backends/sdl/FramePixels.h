#pragma once
// Draws a region of a picture (8-bit RGBA, straight alpha, as decoded) onto
// the ARGB8888 frame, one row at a time, with the arithmetic of SDL's
// software blitters (colour and alpha scaled by /255, the source
// premultiplied), so a picture looks the same whichever draws it. Reading
// RGBA straight from the picture spares the software renderer a second,
// converted copy of every picture.
#include <cstdint>

namespace engine {

struct FrameModulate {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool isNone() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

struct PictureRows {
    const std::uint8_t* first = nullptr;  // the region's top-left pixel
    int pitch = 0;                        // bytes from one row to the next
};

struct FrameRows {
    std::uint8_t* first = nullptr;  // the target's top-left pixel
    int pitch = 0;
};

// `blend` false: the pixels replace the frame's (an opaque picture drawn unfaded).
void drawPictureRows(PictureRows from, FrameRows to, int width, int height, FrameModulate modulate, bool blend);

}  // namespace engine
