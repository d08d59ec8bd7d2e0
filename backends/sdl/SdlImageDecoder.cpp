#include "backends/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "backends/sdl/SdlSurfaceImage.h"

namespace engine {

SdlImageDecoder::SdlImageDecoder() : ownThread_(SDL_ThreadID()) { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

Image SdlImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    ++decodes_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    Image image = takeSurfaceAsImage(loaded);
    // SDL keeps an error's text in thread-local storage that only its own
    // threads free when they end: a worker thread frees it after each decode.
    if (SDL_ThreadID() != ownThread_) SDL_TLSCleanup();
    return image;
}

}  // namespace engine
