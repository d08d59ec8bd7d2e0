#include "engine/render/Texture.h"

namespace engine {

RefPtr<Texture> Texture::create(Image image, std::string name) {
    return RefPtr<Texture>(new Texture(std::move(image), std::move(name)));
}

}  // namespace engine
