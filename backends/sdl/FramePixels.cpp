#include "backends/sdl/FramePixels.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The same arithmetic four pixels at a time, each channel a 16-bit lane (every
// product of two bytes fits one): the same results as the loops above.
inline __m128i div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two RGBA pixels in 16-bit lanes as BGRA, the frame's order.
inline __m128i toFrameOrder(__m128i rgba) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}

inline __m128i alphaOf(__m128i bgra) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(bgra, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Blends two pixels (16-bit lanes, frame order) onto two frame pixels.
inline __m128i blendTwo(__m128i source, __m128i frame, __m128i modulate, bool modulated) {
    const __m128i full = _mm_set1_epi16(255);
    if (modulated) source = div255(_mm_mullo_epi16(source, modulate));
    const __m128i alpha = alphaOf(source);
    // Premultiplied colour; the alpha lane is multiplied by 255, so it stays.
    const __m128i alphaKeep = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaKeep, alpha), alphaKeep);
    source = div255(_mm_mullo_epi16(source, factor));
    const __m128i keep = _mm_sub_epi16(full, alpha);
    return _mm_add_epi16(source, div255(_mm_mullo_epi16(keep, frame)));
}

// Returns how many pixels it drew (a multiple of four); the rest is left to the scalar loop.
int blendRowWide(const std::uint8_t* from, std::uint32_t* to, int width, FrameModulate m, bool modulated) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i modulate = _mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        auto* target = reinterpret_cast<__m128i*>(to + x);
        const __m128i frame = _mm_loadu_si128(target);
        const __m128i low = blendTwo(toFrameOrder(_mm_unpacklo_epi8(source, zero)), _mm_unpacklo_epi8(frame, zero),
                                     modulate, modulated);
        const __m128i high = blendTwo(toFrameOrder(_mm_unpackhi_epi8(source, zero)), _mm_unpackhi_epi8(frame, zero),
                                      modulate, modulated);
        _mm_storeu_si128(target, _mm_packus_epi16(low, high));
    }
    return x;
}

int copyRowWide(const std::uint8_t* from, std::uint32_t* to, int width) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        const __m128i low = toFrameOrder(_mm_unpacklo_epi8(source, zero));
        const __m128i high = toFrameOrder(_mm_unpackhi_epi8(source, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
    }
    return x;
}
#else
int blendRowWide(const std::uint8_t*, std::uint32_t*, int, FrameModulate, bool) { return 0; }
int copyRowWide(const std::uint8_t*, std::uint32_t*, int) { return 0; }
#endif

}  // namespace

void drawPictureRows(PictureRows from, FrameRows to, int width, int height, FrameModulate modulate, bool blend) {
    if (width <= 0 || height <= 0 || !from.first || !to.first) return;
    const bool plain = modulate.isNone();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = from.first + std::ptrdiff_t(y) * from.pitch;
        // The frame's rows are whole 32-bit pixels, 4-byte aligned.
        auto* target = reinterpret_cast<std::uint32_t*>(to.first + std::ptrdiff_t(y) * to.pitch);
        if (!blend && !plain) {
            copyModulatedRow(source, target, width, modulate);
            continue;
        }
        // Four pixels at a time where the processor can, the rest one by one.
        const int done = blend ? blendRowWide(source, target, width, modulate, !plain) : copyRowWide(source, target, width);
        source += 4 * done, target += done;
        if (!blend) copyRow(source, target, width - done);
        else if (plain) blendRow<false>(source, target, width - done, modulate);
        else blendRow<true>(source, target, width - done, modulate);
    }
}

}  // namespace engine
