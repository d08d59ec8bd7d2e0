/*
 * Finds a picture's width and height from PNG or JPEG header bytes, without decoding pixels.
 * readHeader tries PNG first, then JPEG; readSize and decode only convert its result, so its side
 * limits hold for both. pngChunksFit stands apart and walks the chunk lengths of a PNG.
 */
#include "engine/render/HeaderImageDecoder.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The caller ensures that four bytes exist at `at`. Each byte is widened before its shift, so a
// high first byte cannot overflow a signed int.
std::uint32_t bigEndian32(std::span<const std::uint8_t> b, size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::uint16_t bigEndian16(std::span<const std::uint8_t> b, size_t at) {
    return std::uint16_t(b[at] << 8 | b[at + 1]);
}

using Header = HeaderImageDecoder::Header;

bool sideFits(std::uint32_t side) { return side > 0 && side <= HeaderImageDecoder::kMaxSide; }

std::optional<Header> pngHeader(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, chunk length, "IHDR", width, height
    if (b.size() < 24 || !std::equal(signature.begin(), signature.end(), b.begin())) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    const std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    if (!sideFits(w) || !sideFits(h)) return std::nullopt;
    return Header{Header::Format::Png, int(w), int(h)};
}

std::optional<Header> jpegHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return std::nullopt;
    // Offset 2 is the first marker after the start-of-image pair.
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
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range but carry no frame size.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            // Past marker, length and one precision byte, height comes before width.
            std::uint16_t h = bigEndian16(b, at + 5), w = bigEndian16(b, at + 7);
            if (!sideFits(w) || !sideFits(h)) return std::nullopt;
            return Header{Header::Format::Jpeg, int(w), int(h)};
        }
        // The length counts its own two bytes but not the marker: 16 at offset 2 leads to 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<HeaderImageDecoder::Header> HeaderImageDecoder::readHeader(std::span<const std::uint8_t> bytes) {
    if (auto header = pngHeader(bytes)) return header;
    return jpegHeader(bytes);
}

bool HeaderImageDecoder::pngChunksFit(std::span<const std::uint8_t> b) {
    // Skips the signature without checking it.
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = bigEndian32(b, at);
        // Twelve bytes hold length, type and checksum. The loop condition keeps this subtraction
        // from wrapping.
        if (length > b.size() - at - 12) return false;
        const bool end = b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D';
        // A 13-byte header chunk at 8 leads to 33.
        at += 12 + size_t(length);
        if (end) return true;
    }
    return false;
}

std::optional<Size> HeaderImageDecoder::readSize(std::span<const std::uint8_t> bytes) {
    auto header = readHeader(bytes);
    if (!header) return std::nullopt;
    return Size(float(header->width), float(header->height));
}

Image HeaderImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    auto header = readHeader(bytes);
    if (!header) return {};
    return Image::sizeOnly(header->width, header->height);
}

}  // namespace engine
