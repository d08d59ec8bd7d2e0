#pragma once
// Picture files (PNG, JPEG) decoded by stb_image (Debian's libstb-dev), for a
// build without SDL_image: the browser build. Straight-alpha RGBA rows from
// the top, as the engine's images are.
#include "engine/render/ImageDecoder.h"

namespace engine {

class StbImageDecoder : public ImageDecoder {
public:
    Image decode(std::span<const std::uint8_t> bytes) override;
    // The page runs on one thread: the texture cache decodes where it asks.
    bool decodesOnAnyThread() const override { return false; }
    int decodeCount() const { return decodes_; }

private:
    int decodes_ = 0;
};

}  // namespace engine
