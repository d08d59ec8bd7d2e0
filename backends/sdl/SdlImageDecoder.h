#pragma once
// Pictures decoded by SDL_image (PNG, JPEG and its other formats) into RGBA
// pixels. Needs no window or video driver.
#include "engine/render/ImageDecoder.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
public:
    SdlImageDecoder();
    Image decode(std::span<const std::uint8_t> bytes) override;
    int decodeCount() const { return decodes_; }

private:
    int decodes_ = 0;
};

}  // namespace engine
