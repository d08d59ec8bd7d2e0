#include "backends/sdl/FramePixels.h"

#include <cstddef>

namespace engine {
namespace {

inline std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

void copyRow(const std::uint8_t* from, std::uint32_t* to, int width) {
    for (int x = 0; x < width; ++x, from += 4) to[x] = argb(from[3], from[0], from[1], from[2]);
}

// x / 255 rounded down, exact for every product of two bytes (and branch-free,
// so the loops below vectorise).
inline std::uint16_t div255(std::uint32_t x) { return std::uint16_t((x + 1 + (x >> 8)) >> 8); }

void copyModulatedRow(const std::uint8_t* from, std::uint32_t* to, int width, FrameModulate m) {
    for (int x = 0; x < width; ++x, from += 4)
        to[x] = argb(from[3], div255(from[0] * m.r), div255(from[1] * m.g), div255(from[2] * m.b));
}

// SDL's blend: colour and alpha modulated, the source premultiplied, then
// dst = src + (255 - alpha) * dst / 255, all rounded down. Alpha 255 comes out
// as a copy and alpha 0 as no change without a branch (x * 255 / 255 == x).
template <bool Modulated>
void blendRow(const std::uint8_t* from, std::uint32_t* to, int width, FrameModulate m) {
    for (int x = 0; x < width; ++x, from += 4) {
        std::uint32_t sr = from[0], sg = from[1], sb = from[2], sa = from[3];
        if constexpr (Modulated) {
            sr = div255(sr * m.r), sg = div255(sg * m.g), sb = div255(sb * m.b);
            sa = div255(sa * m.a);
        }
        sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
        const std::uint32_t d = to[x], keep = 255 - sa;
        to[x] = argb(sa + div255(keep * (d >> 24)), sr + div255(keep * (d >> 16 & 0xff)),
                     sg + div255(keep * (d >> 8 & 0xff)), sb + div255(keep * (d & 0xff)));
    }
}

}  // namespace

void drawPictureRows(PictureRows from, FrameRows to, int width, int height, FrameModulate modulate, bool blend) {
    if (width <= 0 || height <= 0 || !from.first || !to.first) return;
    const bool plain = modulate.isNone();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = from.first + std::ptrdiff_t(y) * from.pitch;
        // The frame's rows are whole 32-bit pixels, 4-byte aligned.
        auto* target = reinterpret_cast<std::uint32_t*>(to.first + std::ptrdiff_t(y) * to.pitch);
        if (!blend) {
            plain ? copyRow(source, target, width) : copyModulatedRow(source, target, width, modulate);
        } else {
            plain ? blendRow<false>(source, target, width, modulate) : blendRow<true>(source, target, width, modulate);
        }
    }
}

}  // namespace engine
