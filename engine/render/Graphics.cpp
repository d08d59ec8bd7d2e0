#include "engine/render/Graphics.h"

#include "engine/render/EstimatedFontRasterizer.h"
#include "engine/render/HeaderImageDecoder.h"

namespace engine {
namespace {

struct Slots {
    std::unique_ptr<ImageDecoder> decoder;
    std::unique_ptr<FontRasterizer> rasterizer;
    TextureCache textures;
    BitmapFontCache fonts;
    PictureDecodePool decodes;  // last: stopped first, while the decoder it uses still exists
};

Slots& slots() {
    static Slots s;
    return s;
}

}  // namespace

ImageDecoder& Graphics::imageDecoder() {
    auto& d = slots().decoder;
    if (!d) d = std::make_unique<HeaderImageDecoder>();
    return *d;
}

FontRasterizer& Graphics::fontRasterizer() {
    auto& r = slots().rasterizer;
    if (!r) r = std::make_unique<EstimatedFontRasterizer>();
    return *r;
}

TextureCache& Graphics::textureCache() { return slots().textures; }
BitmapFontCache& Graphics::bitmapFonts() { return slots().fonts; }
PictureDecodePool& Graphics::pictureDecodes() { return slots().decodes; }

void Graphics::setImageDecoder(std::unique_ptr<ImageDecoder> decoder) {
    slots().decodes.stop();
    slots().textures.clear();
    slots().decoder = std::move(decoder);
    // Its threads are made now, before a host loads libraries in the background
    // (making a thread waits for any library load in progress).
    if (slots().decoder && slots().decoder->decodesOnAnyThread()) slots().decodes.start();
}

void Graphics::setFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer) {
    slots().rasterizer = std::move(rasterizer);
}

void Graphics::reset() {
    slots().decodes.stop();
    slots().textures.clear();
    slots().fonts.clear();
    slots().decoder.reset();
    slots().rasterizer.reset();
}

}  // namespace engine
