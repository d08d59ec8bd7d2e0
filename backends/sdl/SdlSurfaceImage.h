#pragma once
// Copies an SDL surface of any pixel format into an RGBA image.
#include <SDL.h>

#include "engine/render/Image.h"

namespace engine {

// Takes ownership of `surface` and frees it; an empty image when there is
// none or the conversion fails.
Image takeSurfaceAsImage(SDL_Surface* surface);

}  // namespace engine
