#include "backends/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Image image = Image::blank(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
