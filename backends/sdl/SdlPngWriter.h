#pragma once
// Writes an RGBA image as a PNG file (SDL_image). Used for screenshots and
// by tools that make pictures.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class SdlPngWriter {
public:
    // False (with a log line) when the image has no pixels or the file cannot be written.
    static bool write(const Image& image, const std::string& path);
};

}  // namespace engine
