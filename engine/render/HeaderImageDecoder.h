#pragma once
// The decoder of machines without a picture library: reads width and height
// from PNG and JPEG headers and gives size-only images. Logic tests use it,
// and so does any program that lays out without drawing.
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

class HeaderImageDecoder : public ImageDecoder {
public:
    // What a picture file's header says, in whole pixels.
    struct Header {
        enum class Format { Png, Jpeg };
        Format format;
        int width;
        int height;
    };
    // Sides past this are refused, whatever the header says: no renderer
    // draws them, and an image of 8192 x 8192 already takes 256 MiB.
    static constexpr std::uint32_t kMaxSide = 8192;

    Image decode(std::span<const std::uint8_t> bytes) override;

    // The header of a PNG or JPEG file, told apart by their signatures;
    // nothing for other bytes and for a side of 0 or past kMaxSide (checked
    // before the size becomes anything but an integer).
    static std::optional<Header> readHeader(std::span<const std::uint8_t> bytes);
    // True when every chunk of a PNG file lies inside its bytes, up to its end
    // chunk: a damaged length would have a decoder wait for data never there.
    static bool pngChunksFit(std::span<const std::uint8_t> bytes);
    // The same size as a layout size.
    static std::optional<Size> readSize(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
