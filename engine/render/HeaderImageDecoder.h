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
    Image decode(std::span<const std::uint8_t> bytes) override;

    // The pixel size written in a PNG or JPEG header; nothing for other bytes.
    static std::optional<Size> readSize(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
