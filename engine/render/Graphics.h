#pragma once
// The drawing services: picture decoder, font rasterizer, and the caches of
// textures and bitmap fonts. One slot each, filled by the host at start (the
// SDL backend installs SDL_image and SDL_ttf). Until then the slots hold the
// header-only decoder and the estimating rasterizer, so logic tests lay out
// real sizes without any library.
#include <memory>

#include "engine/render/BitmapFontCache.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PictureDecodePool.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Graphics {
public:
    static ImageDecoder& imageDecoder();
    static FontRasterizer& fontRasterizer();
    static TextureCache& textureCache();
    static BitmapFontCache& bitmapFonts();
    // The worker threads that decode the texture cache's picture files.
    static PictureDecodePool& pictureDecodes();

    // Installing a decoder empties the texture cache (its textures were made
    // by the old one) and first stops the decode pool, which uses the old
    // one. Labels made before a rasterizer change keep their pictures.
    static void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
    static void setFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer);

    // Back to the defaults with empty caches and no decode threads (tests).
    static void reset();
};

}  // namespace engine
