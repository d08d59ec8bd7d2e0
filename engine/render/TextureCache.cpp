#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/services/Platform.h"

namespace engine {

namespace {
// The picture of a file, decoded; empty (with a log line) when it is missing or no picture.
Image decodeFile(const std::string& path) {
    if (!Platform::files().exists(path)) {
        log("picture missing: %s", path.c_str());
        return {};
    }
    std::vector<std::uint8_t> bytes = Platform::files().readBytes(path);
    Image image = Graphics::imageDecoder().decode(bytes);
    if (image.isEmpty()) log("picture not decodable: %s (%zu bytes)", path.c_str(), bytes.size());
    return image;
}
}  // namespace

RefPtr<Texture> TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;

    ++loads_;
    RefPtr<Texture> texture;
    Image image = decodeFile(path);
    if (!image.isEmpty()) {
        texture = Texture::create(std::move(image), path);
        // The file is read again when a renderer needs the pixels it let go.
        texture->setPixelSource([path] { return decodeFile(path); });
    }
    textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::forEachTexture(const std::function<void(const Texture&)>& visit) const {
    for (const auto& [path, texture] : textures_)
        if (texture) visit(*texture);
}

void TextureCache::remove(const std::string& path) { textures_.erase(path); }

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second && it->second->referenceCount() == 1)  // a failed path stays: it is logged once
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
