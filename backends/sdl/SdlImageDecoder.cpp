#include "backends/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>


#include "backends/sdl/SdlSurfaceImage.h"
#include "engine/base/Log.h"

namespace engine {

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

Image SdlImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    ++decodes_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("picture not decoded: %s", IMG_GetError());
        return {};
    }
    return takeSurfaceAsImage(loaded);
}

}  // namespace engine
