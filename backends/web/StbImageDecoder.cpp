/*
 * Decodes a picture held in memory through stb_image and copies the result into an Image that owns
 * its pixels; failure gives an empty Image.
 */
#include "backends/web/StbImageDecoder.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {

Image StbImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so larger inputs are turned away before the cast.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return {};
    ++decodes_;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the file has.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return {};  // the texture cache logs the file that did not decode
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    std::memcpy(image.pixels.data(), pixels, image.pixels.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
