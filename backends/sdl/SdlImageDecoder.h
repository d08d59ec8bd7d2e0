#pragma once
// Pictures decoded by SDL_image into RGBA pixels: PNG and JPEG only, told
// apart by their signatures, and only once the header's size and (for PNG)
// the chunk lengths are found sound (HeaderImageDecoder::readHeader). Needs no window or video driver. Decodes run on any thread, several
// at once (SDL_image keeps no state between them); bytes that are no picture
// give an empty image, which the caller logs with the file's name.
#include <atomic>

#include "engine/render/ImageDecoder.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
public:
    SdlImageDecoder();
    Image decode(std::span<const std::uint8_t> bytes) override;
    bool decodesOnAnyThread() const override { return true; }
    int decodeCount() const { return decodes_.load(); }

private:
    std::atomic<int> decodes_{0};
    unsigned long ownThread_;  // SDL_threadID of the thread that made the decoder
};

}  // namespace engine
