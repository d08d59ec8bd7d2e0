/*
 * Wraps an image's own pixels in a temporary SDL surface, which SDL_image encodes to the path.
 */
#include "backends/sdl/SdlPngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace engine {

bool SdlPngWriter::write(const Image& image, const std::string& path) {
    if (!image.hasPixels()) {
        log("PNG not written (no pixels): %s", path.c_str());
        return false;
    }
    // Borrows the pixels without copying, so the image must outlive the surface. Rows are tightly
    // packed: 640 pixels wide gives a pitch of 2560 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                              image.width, image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("PNG not written (%s): %s", SDL_GetError(), path.c_str());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("PNG not written (%s): %s", IMG_GetError(), path.c_str());
    // Reached after a failed save too; the borrowed pixels stay with the image.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
