/*
 * Finds a picture's size without decompressing it. readSize() tries the fixed PNG layout first and
 * then walks the segments of a JPEG, and decode() wraps the result in an image without pixels, or
 * an empty one when neither format fits.
 */
#include "engine/render/HeaderImageDecoder.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Reads four bytes from `at` without a bounds check, so the caller must have checked the length.
// The bytes 0, 0, 1, 2 give 258.
std::uint32_t bigEndian32(std::span<const std::uint8_t> b, size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::uint16_t bigEndian16(std::span<const std::uint8_t> b, size_t at) {
    return std::uint16_t(b[at] << 8 | b[at + 1]);
}

std::optional<Size> pngSize(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, chunk length, "IHDR", width, height
    if (b.size() < 24 || !std::equal(signature.begin(), signature.end(), b.begin())) return std::nullopt;
    // IHDR has to be the first chunk of a PNG, which is why width and height sit at the fixed
    // offsets 16 and 20.
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return Size(float(w), float(h));
}

std::optional<Size> jpegSize(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        std::uint16_t length = bigEndian16(b, at + 2);
        // The length counts its own two bytes, so a smaller value cannot belong to a real segment.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so their
        // bytes must not be read as a size.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            // After the marker and the length comes one byte of sample precision, then the height
            // before the width.
            std::uint16_t h = bigEndian16(b, at + 5), w = bigEndian16(b, at + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return Size(float(w), float(h));
        }
        // The length leaves out the two marker bytes: a segment of length 16 moves `at` on by 18.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Size> HeaderImageDecoder::readSize(std::span<const std::uint8_t> bytes) {
    if (auto s = pngSize(bytes)) return s;
    return jpegSize(bytes);
}

Image HeaderImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    auto size = readSize(bytes);
    if (!size) return {};
    return Image::sizeOnly(int(size->width), int(size->height));
}

}  // namespace engine
