#pragma once
// Turns the bytes of a picture file (PNG, JPEG) into an image. The host
// installs a real decoder (Graphics::setImageDecoder); the default one reads
// only the size from the file's header, which is all that layout needs.
#include <cstdint>
#include <span>

#include "engine/render/Image.h"

namespace engine {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // An empty image (width 0) when the bytes are no picture the decoder knows.
    virtual Image decode(std::span<const std::uint8_t> bytes) = 0;
    // True when decode() may run on worker threads, several at once: the
    // texture cache then decodes picture files on its decode pool.
    virtual bool decodesOnAnyThread() const { return false; }
};

}  // namespace engine
