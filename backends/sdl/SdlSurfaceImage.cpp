#include "backends/sdl/SdlSurfaceImage.h"

namespace engine {
namespace {

// The rows of an RGBA32 surface as a picture, copied once (no zeroed buffer first).
Image copyRows(SDL_Surface* rgba) {
    Image image = Image::sizeOnly(rgba->w, rgba->h);
    if (image.isEmpty()) return {};
    const size_t rowBytes = size_t(rgba->w) * 4;
    image.pixels.reserve(rowBytes * size_t(rgba->h));
    SDL_LockSurface(rgba);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const std::uint8_t* row = rows + size_t(y) * size_t(rgba->pitch);
        image.pixels.insert(image.pixels.end(), row, row + rowBytes);
    }
    SDL_UnlockSurface(rgba);
    return image;
}

}  // namespace

Image takeSurfaceAsImage(SDL_Surface* surface) {
    if (!surface) return {};
    // A decoder's RGBA picture (most PNG files) is taken as it is; any other
    // format, or a colour key to turn into alpha, is converted first.
    const bool asItIs = surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(surface);
    SDL_Surface* rgba = asItIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != surface) SDL_FreeSurface(surface);
    if (!rgba) return {};
    Image image = copyRows(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
