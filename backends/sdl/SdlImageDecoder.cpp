#include "backends/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

#include "backends/sdl/SdlSurfaceImage.h"
#include "engine/render/HeaderImageDecoder.h"

namespace engine {

SdlImageDecoder::SdlImageDecoder() : ownThread_(SDL_ThreadID()) { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

Image SdlImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    // The header first: only PNG and JPEG, of a size we draw and (PNG) with
    // chunks inside the file, reach the library, and each only its own loader.
    const auto header = HeaderImageDecoder::readHeader(bytes);
    if (!header || bytes.size() > std::size_t(INT32_MAX)) return {};
    const bool png = header->format == HeaderImageDecoder::Header::Format::Png;
    if (png && !HeaderImageDecoder::pngChunksFit(bytes)) return {};
    ++decodes_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = nullptr;
    if (rw) {
        loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
    Image image = takeSurfaceAsImage(loaded);
    if (image.width != header->width || image.height != header->height) image = {};
    // SDL keeps an error's text in thread-local storage that only its own
    // threads free when they end: a worker thread frees it after each decode.
    if (SDL_ThreadID() != ownThread_) SDL_TLSCleanup();
    return image;
}

}  // namespace engine
