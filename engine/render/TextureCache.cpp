#include "engine/render/TextureCache.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeaderImageDecoder.h"
#include "engine/services/Platform.h"

namespace engine {

namespace {
// The bytes of a picture file; nothing (with a log line) when it is missing.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    if (!Platform::files().exists(path)) {
        log("picture missing: %s", path.c_str());
        return std::nullopt;
    }
    return Platform::files().readBytes(path);
}

// The picture of a file's bytes, decoded here; empty (with a log line) when they are no picture.
Image decodeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Image image = Graphics::imageDecoder().decode(bytes);
    if (image.isEmpty()) log("picture not decodable: %s (%zu bytes)", path.c_str(), bytes.size());
    return image;
}

Image decodeFile(const std::string& path) {
    auto bytes = readFile(path);
    return bytes ? decodeBytes(path, *bytes) : Image{};
}

// A texture of the header's size whose pixels decode on the decode pool;
// null when the installed decoder must run here or the header gives no size.
RefPtr<Texture> startDecode(const std::string& path, std::vector<std::uint8_t>& bytes) {
    ImageDecoder& decoder = Graphics::imageDecoder();
    if (!decoder.decodesOnAnyThread()) return nullptr;
    auto header = HeaderImageDecoder::readHeader(bytes);
    if (!header) return nullptr;
    auto texture = Texture::create(Image::sizeOnly(header->width, header->height), path);
    texture->setPendingPixels(Graphics::pictureDecodes().decode(decoder, path, std::move(bytes)));
    return texture;
}
}  // namespace

RefPtr<Texture> TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;

    ++loads_;
    RefPtr<Texture> texture;
    if (auto bytes = readFile(path)) {
        texture = startDecode(path, *bytes);
        if (!texture) {
            Image image = decodeBytes(path, *bytes);
            if (!image.isEmpty()) texture = Texture::create(std::move(image), path);
        }
    }
    // The file is read again when a renderer needs the pixels it let go.
    if (texture) texture->setPixelSource([path] { return decodeFile(path); });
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
