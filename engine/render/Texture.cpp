#include "engine/render/Texture.h"

#include "engine/base/Log.h"

namespace engine {

RefPtr<Texture> Texture::create(Image image, std::string name) {
    return RefPtr<Texture>(new Texture(std::move(image), std::move(name)));
}

void Texture::releasePixels() const {
    if (!source_ || image_.pixels.empty()) return;
    std::vector<std::uint8_t>().swap(image_.pixels);
}

bool Texture::restorePixels() const {
    if (image_.hasPixels()) return true;
    if (!source_) return false;
    Image again = source_();
    if (!again.hasPixels() || again.width != image_.width || again.height != image_.height) {
        log("picture %s could not be read again", name_.c_str());
        return false;
    }
    image_.pixels = std::move(again.pixels);
    return true;
}

}  // namespace engine
